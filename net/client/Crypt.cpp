// The stream cipher XORs each byte with bits 8..15 of a running key that advances by the cipher-text byte.
#include "net/client/Crypt.h"

#include <atomic>
#include <mutex>
#include <stdexcept>

#include "engine/crypto/AesCbcZeroPadding.h"
#include "engine/crypto/Base64.h"

namespace {

// Written once before the first connection, read by every socket thread: relaxed atomics cost nothing.
std::atomic<int32_t> gC1{1};
std::atomic<int32_t> gC2{0};
std::atomic<int32_t> gKey{0};

std::mutex gAesMutex;
std::string gAesKey;
std::string gAesIv;

template <bool Encipher>
void Run(std::span<uint8_t> bytes) {
    const auto c1 = static_cast<uint32_t>(gC1.load(std::memory_order_relaxed));
    if (c1 == 1) return;
    const auto c2 = static_cast<uint32_t>(gC2.load(std::memory_order_relaxed));
    auto k = static_cast<uint32_t>(gKey.load(std::memory_order_relaxed));
    for (uint8_t& b : bytes) {
        const uint8_t in = b;
        const uint8_t out = static_cast<uint8_t>(in ^ ((k >> 8) & 0xFF));
        b = out;
        const uint32_t c = Encipher ? out : in;
        k = c1 * (k + c) + c2;
    }
}

} // namespace

void Crypt::setKeys(int32_t C1, int32_t C2, int32_t key) {
    gC1.store(C1, std::memory_order_relaxed);
    gC2.store(C2, std::memory_order_relaxed);
    gKey.store(key, std::memory_order_relaxed);
}

void Crypt::setAESKeys(std::string_view key, std::string_view iv) {
    if (key.size() != engine::AesCbcZeroPadding::KeySize) throw std::invalid_argument("login-token key must be 32 bytes");
    if (iv.size() != engine::AesCbcZeroPadding::IvSize) throw std::invalid_argument("login-token IV must be 16 bytes");
    std::lock_guard lock(gAesMutex);
    gAesKey = key;
    gAesIv = iv;
}

bool Crypt::enabled() { return gC1.load(std::memory_order_relaxed) != 1; }

void Crypt::encrypt(std::span<uint8_t> bytes) { Run<true>(bytes); }
void Crypt::decrypt(std::span<uint8_t> bytes) { Run<false>(bytes); }

std::vector<uint8_t> Crypt::encrypt(std::vector<uint8_t> bytes) {
    Run<true>(bytes);
    return bytes;
}

std::vector<uint8_t> Crypt::decrypt(std::vector<uint8_t> bytes) {
    Run<false>(bytes);
    return bytes;
}

std::string Crypt::EncryptAES(std::string_view text) {
    std::string key;
    std::string iv;
    {
        std::lock_guard lock(gAesMutex);
        key = gAesKey;
        iv = gAesIv;
    }
    if (key.empty()) throw std::logic_error("the login-token key is not set");
    auto bytes = [](std::string_view s) {
        return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    };
    return engine::Base64::Encode(engine::AesCbcZeroPadding::Encrypt(bytes(key), bytes(iv), bytes(text)));
}
