// Md5: the 128-bit content hash of files and bytes, fed in pieces, as 32 lower-case hexadecimal digits.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Incremental MD5 (OpenSSL EVP). Used for content checks only, never for security.
class Md5 {
public:
    Md5();
    ~Md5();
    Md5(Md5&&) noexcept;
    Md5& operator=(Md5&&) noexcept;

    void Update(const void* data, size_t size);
    void Update(std::string_view bytes) { Update(bytes.data(), bytes.size()); }
    /// The digest as 32 lower-case hexadecimal digits; the hash starts over afterwards.
    std::string FinishHex();

    /// The digest of `bytes`.
    static std::string HexOf(std::string_view bytes);
    /// The digest of a file's content; no value when it cannot be read.
    static std::optional<std::string> HexOfFile(const std::filesystem::path& file);

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace engine
