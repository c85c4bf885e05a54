// Crypt: the client's byte stream cipher of JSON messages and record bodies, and the AES login-token cipher.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Process-wide key settings, loaded once at start-up from the key file and never changed afterwards.
class Crypt {
public:
    /// Sets the key schedule (multiplier, addend, initial running key) and switches the cipher on.
    static void setKeys(int32_t C1, int32_t C2, int32_t key);
    /// Switches the cipher off on purpose: messages and records go as they are (tests and raw peers only).
    static void SetPassThrough();
    /// Forgets the keys: the cipher is neither on nor chosen off, so no session may start (see configured()).
    static void ClearKeys();
    /// Sets the login-token key (32 bytes) and IV (16 bytes). Throws std::invalid_argument for other sizes.
    static void setAESKeys(std::string_view key, std::string_view iv);
    /// Whether the stream cipher is on (keys set).
    static bool enabled();
    /// Whether keys were set or pass-through was chosen; false at start and after ClearKeys.
    static bool configured();

    /// Enciphers in place; a no-op while the cipher is not on. Every call restarts from the initial key.
    static void encrypt(std::span<uint8_t> bytes);
    static void decrypt(std::span<uint8_t> bytes);
    /// The ways deciphering runs, for tests that hold each to the byte-wise form on any machine: one byte after
    /// the other, 16 bytes at a time (any processor of this kind), 64 at a time (wide registers, odd multiplier).
    enum class DecipherPass { Bytes, Narrow, Wide };
    /// Deciphers by the given pass; false, with the bytes left as they are, where the cipher is not on or this
    /// processor or multiplier cannot take the pass.
    static bool decryptBy(DecipherPass pass, std::span<uint8_t> bytes);
    /// Copying forms: a new array of the same length (the input's own value when the cipher is off).
    static std::vector<uint8_t> encrypt(std::vector<uint8_t> bytes);
    static std::vector<uint8_t> decrypt(std::vector<uint8_t> bytes);

    /// Enciphers one message handed over in pieces, in order: the pieces come out as encrypt() of them joined
    /// would. The keys are taken when it is made.
    class Encipherer {
    public:
        Encipherer();
        void encrypt(std::span<uint8_t> bytes);

    private:
        bool _on;
        uint32_t _c1, _c2;
        uint32_t _key;  // the running key (bits 0..15)
    };

    /// Deciphers messages one after another as decrypt() does; what the wide pass makes from the multipliers
    /// alone is made once for the keys in use instead of for every message. The keys are read on each call.
    class Decipherer {
    public:
        void decrypt(std::span<uint8_t> bytes);

        /// What the wide pass makes from the multiplier and the addend, for the keys it was made for (each array
        /// on a cache line of its own, so a read of one never spans two).
        struct Lanes {
            alignas(64) uint16_t scale[32];
            alignas(64) uint16_t oddKeyScale[32];
            alignas(64) uint16_t pairScale[32];
            alignas(64) uint16_t oddScale[32];
            alignas(64) uint16_t addend[32];
            alignas(64) uint16_t oddAddend[32];
            uint32_t c1 = 0, c2 = 0;
            uint16_t power32 = 0;  // d^32, d = c1^2: from one block's first key to the next's
            bool made = false;
        };

    private:
        Lanes _lanes;
    };

    /// AES-256-CBC (zero padding) of the text's UTF-8 bytes, as padded Base64. Throws std::logic_error
    /// when no login-token key has been set.
    static std::string EncryptAES(std::string_view text);
};
