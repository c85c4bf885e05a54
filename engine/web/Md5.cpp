// Md5 over OpenSSL's EVP digest interface.
#include "engine/web/Md5.h"

#include <openssl/evp.h>

#include <fstream>
#include <vector>

namespace engine {

// Computes MD5 digests by feeding bytes into an OpenSSL context that this struct owns and frees.
// The context is initialised on construction and again after each digest, so it can take bytes at
// any time between.
struct Md5::State {
    EVP_MD_CTX* ctx = nullptr;
    State() : ctx(EVP_MD_CTX_new()) { EVP_DigestInit_ex(ctx, EVP_md5(), nullptr); }
    ~State() { EVP_MD_CTX_free(ctx); }
};

Md5::Md5() : _state(std::make_unique<State>()) {}
Md5::~Md5() = default;
Md5::Md5(Md5&&) noexcept = default;
Md5& Md5::operator=(Md5&&) noexcept = default;

void Md5::Update(const void* data, size_t size) {
    if (size) EVP_DigestUpdate(_state->ctx, data, size);
}

std::string Md5::FinishHex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(_state->ctx, digest, &length);
    EVP_DigestInit_ex(_state->ctx, EVP_md5(), nullptr);
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High four bits first: byte 0xA7 gives 'a', then '7'.
        hex.push_back(digits[digest[i] >> 4]);
        hex.push_back(digits[digest[i] & 15]);
    }
    return hex;
}

std::string Md5::HexOf(std::string_view bytes) {
    Md5 md5;
    md5.Update(bytes);
    return md5.FinishHex();
}

std::optional<std::string> Md5::HexOfFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    Md5 md5;
    std::vector<char> buffer(1 << 16);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last read usually comes up short, so only `gcount()` bytes are hashed; a count of 0
        // is skipped by Update.
        md5.Update(buffer.data(), static_cast<size_t>(in.gcount()));
    }
    // Reaching the end sets eof and fail but not bad, so only a real read error gives no value.
    if (in.bad()) return std::nullopt;
    return md5.FinishHex();
}

} // namespace engine
