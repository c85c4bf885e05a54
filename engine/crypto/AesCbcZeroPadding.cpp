// AES-256-CBC with zero padding: OpenSSL's own padding is switched off and the last block zero-filled here.
#include "engine/crypto/AesCbcZeroPadding.h"

#include <openssl/evp.h>

#include <memory>

namespace engine {
namespace {

// Both directions run through one helper: it checks the key and IV sizes, copies the input into a
// zero-filled buffer of whole blocks, and takes an OpenSSL context through init, update and final.
// The direction flag is all that Encrypt and Decrypt add. Wrong sizes and failed cipher calls
// throw CryptoError.
struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

std::vector<uint8_t> Run(bool encrypt, std::span<const uint8_t> key, std::span<const uint8_t> iv,
                         std::span<const uint8_t> input) {
    if (key.size() != AesCbcZeroPadding::KeySize) throw CryptoError("AES-256 needs a 32-byte key");
    if (iv.size() != AesCbcZeroPadding::IvSize) throw CryptoError("AES-CBC needs a 16-byte IV");
    if (input.empty()) return {};
    if (!encrypt && input.size() % AesCbcZeroPadding::BlockSize != 0)
        throw CryptoError("AES-CBC cipher text is not a whole number of blocks");

    std::vector<uint8_t> padded(input.begin(), input.end());
    // Rounds the length up to whole blocks: 17 bytes become (17 + 15) / 16 * 16 = 32, while 16
    // stay 16. Cipher text has already been checked as whole, so decryption adds nothing here.
    padded.resize((input.size() + AesCbcZeroPadding::BlockSize - 1) / AesCbcZeroPadding::BlockSize *
                  AesCbcZeroPadding::BlockSize, 0);

    std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw CryptoError("cannot create a cipher context");
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        throw CryptoError("cannot initialise AES-256-CBC");
    // With padding left on, OpenSSL would add bytes of its own when encrypting and look for them
    // when decrypting.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);

    std::vector<uint8_t> out(padded.size() + AesCbcZeroPadding::BlockSize);
    int written = 0;
    int tail = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, padded.data(), static_cast<int>(padded.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1)
        throw CryptoError("AES-256-CBC failed");
    out.resize(static_cast<size_t>(written + tail));
    return out;
}

} // namespace

std::vector<uint8_t> AesCbcZeroPadding::Encrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                                std::span<const uint8_t> plain) {
    return Run(true, key, iv, plain);
}

std::vector<uint8_t> AesCbcZeroPadding::Decrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                                std::span<const uint8_t> cipher) {
    return Run(false, key, iv, cipher);
}

} // namespace engine
