// AES-256 in CBC mode with zero-byte padding, over OpenSSL EVP.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace engine {

/// Raised for a key or IV of the wrong size, or when the cipher library fails.
class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// AES-256-CBC whose last block is filled with zero bytes (none added to whole blocks; empty gives empty).
/// Stateless: every call builds its own cipher context, so calls may run on any thread.
class AesCbcZeroPadding {
public:
    static constexpr size_t KeySize = 32;
    static constexpr size_t IvSize = 16;
    static constexpr size_t BlockSize = 16;

    /// Encrypts `plain`; the result's length is `plain`'s rounded up to whole blocks.
    static std::vector<uint8_t> Encrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                        std::span<const uint8_t> plain);
    /// Decrypts whole blocks; trailing zero bytes of the padding stay (zero padding cannot tell them apart).
    static std::vector<uint8_t> Decrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                        std::span<const uint8_t> cipher);
};

} // namespace engine
