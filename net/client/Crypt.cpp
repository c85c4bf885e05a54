// The stream cipher XORs each byte with bits 8..15 of a running key that advances by the cipher-text byte.
#include "net/client/Crypt.h"

#include <array>
#include <atomic>
#include <mutex>
#include <stdexcept>

#include "engine/crypto/AesCbcZeroPadding.h"
#include "engine/crypto/Base64.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define CRYPT_WIDE_DECIPHER 1
#endif

namespace {

// Written once before the first connection, read by every socket thread: relaxed atomics cost nothing.
std::atomic<int32_t> gC1{1};
std::atomic<int32_t> gC2{0};
std::atomic<int32_t> gKey{0};
// 0: no keys yet, 1: on, 2: off on purpose.
std::atomic<int> gCipherMode{0};

std::mutex gAesMutex;
std::string gAesKey;
std::string gAesIv;

struct Keys {
    uint32_t c1, c2, key;
};

Keys Load() {
    return {static_cast<uint32_t>(gC1.load(std::memory_order_relaxed)),
            static_cast<uint32_t>(gC2.load(std::memory_order_relaxed)),
            static_cast<uint32_t>(gKey.load(std::memory_order_relaxed))};
}

// Enciphering feeds each output byte back into the key: one byte after the other, so the time per byte is the
// latency of the chain from one key to the next. The key is kept in the top 16 bits of a word (only its bits
// 0..15 ever matter, and they follow the same recurrence mod 2^16 there), so its bits 8..15 are a plain shift
// away, with nothing above them to mask. The next key is c1*k + c2 + c1*out: the first two terms depend on k
// alone and are formed beside the byte's own XOR, the empty asm keeps the compiler from folding them back into
// c1*(k + out) + c2, so the chain is shift, XOR, multiply, add.
// `k` is the running key in its top 16 bits; returns it after the bytes.
uint32_t Encipher(std::span<uint8_t> bytes, const Keys& keys, uint32_t k) {
    const uint32_t c1 = keys.c1, c1High = keys.c1 << 16, c2High = keys.c2 << 16;
    for (uint8_t& b : bytes) {
        const uint32_t out = (k >> 24) ^ b;
        b = static_cast<uint8_t>(out);
        uint32_t next = c1 * k + c2High;
#if defined(__GNUC__)
        asm("" : "+r"(next));
#endif
        k = next + c1High * out;
    }
    return k;
}

void DecipherBytes(uint8_t* b, size_t n, uint32_t k, const Keys& keys) {
    for (size_t i = 0; i < n; ++i) {
        const uint8_t in = b[i];
        b[i] = static_cast<uint8_t>(in ^ (k >> 8));
        k = keys.c1 * (k + in) + keys.c2;
    }
}

#if defined(__SSE2__)
// Deciphering advances the key by the cipher text, which is known up front: k[j+1] = c1*k[j] + (c1*in[j] + c2)
// is a linear recurrence, so the keys of 8 bytes are c1^j * k[0] plus a prefix sum computed in three doubling
// steps, and only the key of the next block is carried from block to block. Only bits 8..15 of a key are used,
// and bits 0..15 follow the same recurrence mod 2^16: 16-bit lanes suffice.
void Decipher(std::span<uint8_t> bytes, const Keys& keys) {
    uint8_t* b = bytes.data();
    const size_t n = bytes.size();
    uint16_t powers[9];  // c1^0 .. c1^8 mod 2^16
    powers[0] = 1;
    for (int j = 1; j <= 8; ++j) powers[j] = static_cast<uint16_t>(powers[j - 1] * keys.c1);
    const __m128i c = _mm_set1_epi16(static_cast<short>(powers[1]));
    const __m128i c2 = _mm_set1_epi16(static_cast<short>(keys.c2));
    const __m128i cc = _mm_set1_epi16(static_cast<short>(powers[2]));
    const __m128i c4 = _mm_set1_epi16(static_cast<short>(powers[4]));
    const __m128i scale = _mm_loadu_si128(reinterpret_cast<const __m128i*>(powers));
    const uint32_t c8 = powers[8];
    const __m128i zero = _mm_setzero_si128();
    uint16_t k = static_cast<uint16_t>(keys.key);
    // The keys of one block of 8 lanes from its first key; returns the deciphered lanes, advances `k`.
    auto block = [&](__m128i in) {
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(in, c), c2);  // c1*in[j] + c2
        t = _mm_add_epi16(t, _mm_mullo_epi16(_mm_slli_si128(t, 2), c));
        t = _mm_add_epi16(t, _mm_mullo_epi16(_mm_slli_si128(t, 4), cc));
        t = _mm_add_epi16(t, _mm_mullo_epi16(_mm_slli_si128(t, 8), c4));  // t[j] = k[j+1] - c1^(j+1)*k[0]
        const __m128i key = _mm_add_epi16(_mm_mullo_epi16(scale, _mm_set1_epi16(static_cast<short>(k))),
                                          _mm_slli_si128(t, 2));
        k = static_cast<uint16_t>(c8 * k + static_cast<uint32_t>(_mm_extract_epi16(t, 7)));
        return _mm_xor_si128(in, _mm_srli_epi16(key, 8));
    };
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i lo = block(_mm_unpacklo_epi8(in, zero));
        const __m128i hi = block(_mm_unpackhi_epi8(in, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(b + i), _mm_packus_epi16(lo, hi));
    }
    DecipherBytes(b + i, n - i, k, keys);
}
#else
void Decipher(std::span<uint8_t> bytes, const Keys& keys) { DecipherBytes(bytes.data(), bytes.size(), keys.key, keys); }
#endif

#if defined(CRYPT_WIDE_DECIPHER)
// The same recurrence over 32 lanes at once, on processors with 512-bit registers, for an odd multiplier (one
// with an inverse mod 2^16): with y[j] = c1^-j * k[j] the recurrence k[j+1] = c1*k[j] + c1*in[j] + c2 becomes
// y[j+1] = y[j] + v[j], v[j] = c1^-j * in[j] + c1^-(j+1) * c2, so a block's keys are c1^j times k0 plus a plain
// prefix sum of v: five doubling steps of adds whose shifts cross the whole register, and three multiplies a
// block. The first key of each block stays in a register (every lane); the last block is read and written
// under a mask.
// Lane j of shift s takes lane j - 2^s (the lanes below 2^s are filled by the mask).
constexpr auto ShiftIndex = [] {
    std::array<std::array<uint16_t, 32>, 5> index{};
    for (int s = 0; s < 5; ++s)
        for (int j = 0; j < 32; ++j) index[s][j] = static_cast<uint16_t>(j >= (1 << s) ? j - (1 << s) : 0);
    return index;
}();

__attribute__((target("avx512bw,avx512vl"))) void LoadShifts(__m512i (&shifts)[5], __mmask32 (&kept)[5]) {
    for (int s = 0; s < 5; ++s) {
        shifts[s] = _mm512_loadu_si512(ShiftIndex[s].data());
        kept[s] = static_cast<__mmask32>(~((1u << (1 << s)) - 1));  // lanes that receive a shifted lane
    }
}

// The lanes that depend on the multipliers alone: a reply of a few dozen bytes spends as long making them as
// deciphering, so a Decipherer keeps them for the keys in use.
using WideLanes = Crypt::Decipherer::Lanes;

__attribute__((target("avx512bw,avx512vl"))) void MakeWideLanes(WideLanes& lanes, const Keys& keys) {
    __m512i shifts[5];
    __mmask32 kept[5];
    LoadShifts(shifts, kept);
    const auto c1 = static_cast<uint16_t>(keys.c1);
    uint16_t inverse = c1;  // Newton's steps double the correct low bits: 3, 6, 12, 24
    for (int i = 0; i < 3; ++i) inverse = static_cast<uint16_t>(inverse * (2 - c1 * inverse));
    uint16_t power32 = c1;
    for (int i = 0; i < 5; ++i) power32 = static_cast<uint16_t>(power32 * power32);
    // c1^j and c1^-j in lane j: prefix products of (1, x, x, ...).
    const __m512i ones = _mm512_set1_epi16(1);
    __m512i powers[2] = {_mm512_mask_blend_epi16(1, _mm512_set1_epi16(static_cast<short>(c1)), ones),
                         _mm512_mask_blend_epi16(1, _mm512_set1_epi16(static_cast<short>(inverse)), ones)};
    for (int s = 0; s < 5; ++s)
        for (__m512i& p : powers) p = _mm512_mullo_epi16(p, _mm512_mask_permutexvar_epi16(ones, kept[s], shifts[s], p));
    _mm512_storeu_si512(lanes.scale, powers[0]);
    _mm512_storeu_si512(lanes.inverseScale, powers[1]);
    _mm512_storeu_si512(lanes.addend,
                       _mm512_mullo_epi16(powers[1], _mm512_set1_epi16(static_cast<short>(inverse * keys.c2))));
    lanes.power32 = power32;
    lanes.c1 = keys.c1;
    lanes.c2 = keys.c2;
    lanes.made = true;
}

__attribute__((target("avx512bw,avx512vl"))) void DecipherWide(std::span<uint8_t> bytes, const Keys& keys,
                                                               WideLanes& lanes) {
    uint8_t* b = bytes.data();
    const size_t n = bytes.size();
    if (!lanes.made || lanes.c1 != keys.c1 || lanes.c2 != keys.c2) MakeWideLanes(lanes, keys);
    __m512i shifts[5];
    __mmask32 kept[5];
    LoadShifts(shifts, kept);
    const __m512i scale = _mm512_loadu_si512(lanes.scale);
    const __m512i inverseScale = _mm512_loadu_si512(lanes.inverseScale);
    const __m512i addend = _mm512_loadu_si512(lanes.addend);
    const __m512i c32 = _mm512_set1_epi16(static_cast<short>(lanes.power32));
    const __m512i last = _mm512_set1_epi16(31);
    __m512i k = _mm512_set1_epi16(static_cast<short>(keys.key));
    for (size_t i = 0; i < n; i += 32) {
        const __mmask32 live = n - i >= 32 ? ~__mmask32(0) : static_cast<__mmask32>((1u << (n - i)) - 1);
        const __m512i in = _mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(live, b + i));
        const __m512i v = _mm512_add_epi16(_mm512_mullo_epi16(in, inverseScale), addend);
        __m512i sum = v;
        for (int s = 0; s < 5; ++s)
            sum = _mm512_add_epi16(sum, _mm512_maskz_permutexvar_epi16(kept[s], shifts[s], sum));
        // k[j] = c1^j * (k0 + the sum of v before j); the next block's first key is c1^32 * (k0 + the whole sum).
        const __m512i key = _mm512_mullo_epi16(scale, _mm512_add_epi16(k, _mm512_sub_epi16(sum, v)));
        k = _mm512_mullo_epi16(c32, _mm512_add_epi16(k, _mm512_permutexvar_epi16(last, sum)));
        const __m512i out = _mm512_xor_si512(in, _mm512_srli_epi16(key, 8));
        _mm512_mask_cvtepi16_storeu_epi8(b + i, live, out);
    }
}

bool HasWideRegisters() {
    static const bool has = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
    return has;
}
#endif

template <bool Encrypt>
void Run(std::span<uint8_t> bytes, [[maybe_unused]] WideLanes* kept = nullptr) {
    if (gCipherMode.load(std::memory_order_acquire) != 1) return;
    const Keys keys = Load();
    if constexpr (Encrypt) {
        Encipher(bytes, keys, keys.key << 16);
    } else {
#if defined(CRYPT_WIDE_DECIPHER)
        // Below about 40 bytes the wide pass's set-up costs more than the narrow pass's byte-wise tail.
        if ((keys.c1 & 1) && bytes.size() >= 40 && HasWideRegisters()) {
            WideLanes once;
            return DecipherWide(bytes, keys, kept ? *kept : once);
        }
#endif
        Decipher(bytes, keys);
    }
}

} // namespace

void Crypt::setKeys(int32_t C1, int32_t C2, int32_t key) {
    gC1.store(C1, std::memory_order_relaxed);
    gC2.store(C2, std::memory_order_relaxed);
    gKey.store(key, std::memory_order_relaxed);
    gCipherMode.store(1, std::memory_order_release);
}

void Crypt::SetPassThrough() { gCipherMode.store(2, std::memory_order_release); }
void Crypt::ClearKeys() { gCipherMode.store(0, std::memory_order_release); }

void Crypt::setAESKeys(std::string_view key, std::string_view iv) {
    if (key.size() != engine::AesCbcZeroPadding::KeySize) throw std::invalid_argument("login-token key must be 32 bytes");
    if (iv.size() != engine::AesCbcZeroPadding::IvSize) throw std::invalid_argument("login-token IV must be 16 bytes");
    std::lock_guard lock(gAesMutex);
    gAesKey = key;
    gAesIv = iv;
}

Crypt::Encipherer::Encipherer()
    : _on(gCipherMode.load(std::memory_order_acquire) == 1),
      _c1(static_cast<uint32_t>(gC1.load(std::memory_order_relaxed))),
      _c2(static_cast<uint32_t>(gC2.load(std::memory_order_relaxed))),
      _key(static_cast<uint32_t>(gKey.load(std::memory_order_relaxed)) << 16) {}

void Crypt::Encipherer::encrypt(std::span<uint8_t> bytes) {
    if (_on) _key = Encipher(bytes, Keys{_c1, _c2, 0}, _key);
}

bool Crypt::enabled() { return gCipherMode.load(std::memory_order_acquire) == 1; }
bool Crypt::configured() { return gCipherMode.load(std::memory_order_acquire) != 0; }

void Crypt::encrypt(std::span<uint8_t> bytes) { Run<true>(bytes); }
void Crypt::decrypt(std::span<uint8_t> bytes) { Run<false>(bytes); }
void Crypt::Decipherer::decrypt(std::span<uint8_t> bytes) { Run<false>(bytes, &_lanes); }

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
