// The stream cipher XORs each byte with bits 8..15 of a running key that advances by the cipher-text byte.
#include "net/client/Crypt.h"

#include <algorithm>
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
// latency of the chain from one key to the next. The next key is c1*k + c2 + c1*out: the first two terms depend
// on k alone and are formed beside the byte's own XOR, the empty asm keeps the compiler from folding them back
// into c1*(k + out) + c2, so the chain is XOR, multiply, add. On x86-64 the XOR takes bits 8..15 of the key
// straight from its register's second byte, with no shift or copy of the key before it (only bits 0..15 of
// the key ever matter; the bits above are left as they fall).
// `k` is the running key; returns it after the bytes.
uint32_t Encipher(std::span<uint8_t> bytes, const Keys& keys, uint32_t k) {
    const uint32_t c1 = keys.c1, c2 = keys.c2;
    for (uint8_t& b : bytes) {
        uint32_t out = b;
#if defined(__x86_64__) && defined(__GNUC__)
        asm("xorb %h1, %b0" : "+Q"(out) : "Q"(k));
#else
        out ^= (k >> 8) & 0xFF;
#endif
        b = static_cast<uint8_t>(out);
        uint32_t next = c1 * k + c2;
#if defined(__GNUC__)
        asm("" : "+r"(next));
#endif
        k = next + c1 * out;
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

[[maybe_unused]] uint16_t Low16(uint32_t x) { return static_cast<uint16_t>(x); }

// Deciphering advances the key by the cipher text, which is known up front, so the keys of a block of bytes are
// a linear function of its first key and its bytes: the wide passes below find them all at once and carry only
// the next block's first key from block to block. Only bits 8..15 of a key are used, and bits 0..15 follow the
// same recurrence mod 2^16: 16-bit lanes suffice.
//
// Both take the bytes two at a time, one pair to a 16-bit lane read straight from memory, the even byte in the
// low half: with K[m] the key of byte 2m, e its byte and o the next one,
//   K[m+1] = d*K[m] + w[m],   d = c1^2,   w[m] = d*e + c1*o + (c1+1)*c2,
// a recurrence as long as half the bytes, and the odd byte's key is c1*(K[m] + e) + c2 beside it.

#if defined(__SSE2__)
// Eight pairs at a time: the keys of a block are d^m * K[0] plus a weighted prefix sum of w in three doubling
// steps. Any multiplier, odd or even.
void Decipher(std::span<uint8_t> bytes, const Keys& keys) {
    uint8_t* b = bytes.data();
    const size_t n = bytes.size();
    const uint32_t c = Low16(keys.c1), d = Low16(c * c);
    uint16_t powers[9];  // d^0 .. d^8
    powers[0] = 1;
    for (int j = 1; j <= 8; ++j) powers[j] = Low16(powers[j - 1] * d);
    const __m128i cv = _mm_set1_epi16(static_cast<short>(c));
    const __m128i c2 = _mm_set1_epi16(static_cast<short>(keys.c2));
    const __m128i dv = _mm_set1_epi16(static_cast<short>(d));
    const __m128i d2 = _mm_set1_epi16(static_cast<short>(powers[2]));
    const __m128i d4 = _mm_set1_epi16(static_cast<short>(powers[4]));
    const __m128i d8 = _mm_set1_epi16(static_cast<short>(powers[8]));
    const __m128i pairAddend = _mm_set1_epi16(static_cast<short>((c + 1) * keys.c2));
    const __m128i scale = _mm_loadu_si128(reinterpret_cast<const __m128i*>(powers));
    const __m128i lowBytes = _mm_set1_epi16(0x00FF);
    if (n < 16) return DecipherBytes(b, n, keys.key, keys);
    __m128i k = _mm_set1_epi16(static_cast<short>(keys.key));  // the block's first key, in every lane
    __m128i evenKey, oddKey;
    auto block = [&](__m128i x) {
        const __m128i even = _mm_and_si128(x, lowBytes), odd = _mm_srli_epi16(x, 8);
        __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(even, dv), _mm_mullo_epi16(odd, cv)), pairAddend);
        t = _mm_add_epi16(t, _mm_mullo_epi16(_mm_slli_si128(t, 2), dv));
        t = _mm_add_epi16(t, _mm_mullo_epi16(_mm_slli_si128(t, 4), d2));
        t = _mm_add_epi16(t, _mm_mullo_epi16(_mm_slli_si128(t, 8), d4));  // t[m] = K[m+1] - d^(m+1) * K[0]
        evenKey = _mm_add_epi16(_mm_mullo_epi16(scale, k), _mm_slli_si128(t, 2));
        oddKey = _mm_add_epi16(_mm_mullo_epi16(_mm_add_epi16(evenKey, even), cv), c2);
        const __m128i last = _mm_shufflehi_epi16(t, 0xFF);
        k = _mm_add_epi16(_mm_mullo_epi16(d8, k), _mm_unpackhi_epi64(last, last));
        const __m128i key = _mm_or_si128(_mm_srli_epi16(evenKey, 8), _mm_andnot_si128(lowBytes, oddKey));
        return _mm_xor_si128(x, key);
    };
    // The last 16 bytes, read before any is written over: the bytes after the last whole block are deciphered
    // as the end of a block that starts inside that one, with the key it had there.
    const __m128i end = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + n - 16));
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(b + i), block(x));
    }
    const size_t rest = n - i;
    if (rest == 0) return;
    alignas(16) uint16_t blockKeys[2][8];  // of bytes i-16+2m and i-16+2m+1
    _mm_store_si128(reinterpret_cast<__m128i*>(blockKeys[0]), evenKey);
    _mm_store_si128(reinterpret_cast<__m128i*>(blockKeys[1]), oddKey);
    k = _mm_set1_epi16(static_cast<short>(blockKeys[rest & 1][rest / 2]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(b + n - 16), block(end));
}
#else
void Decipher(std::span<uint8_t> bytes, const Keys& keys) { DecipherBytes(bytes.data(), bytes.size(), keys.key, keys); }
#endif

using WideLanes = Crypt::Decipherer::Lanes;

#if defined(CRYPT_WIDE_DECIPHER)
// The same pairs 32 at a time (64 bytes), on processors with 512-bit registers, for an odd multiplier (one with
// an inverse mod 2^16): with y[m] = d^-m * K[m] the recurrence becomes y[m+1] = y[m] + v[m],
//   v[m] = d^-(m+1) * w[m] = d^-m * e + c1^-1 * d^-m * o + d^-(m+1) * (c1+1) * c2,
// so a block's keys are d^m times K[0] plus a plain prefix sum of v. v is read from the lane x = e + 256*o as
// d^-m * x + d^-m * (c1^-1 - 256) * o, so the even byte need not be cut out first. The sum runs within each
// 64-bit quarter by two shifts that stay in the quarter, then adds the low quarter's total to the high quarter
// of each 128-bit lane (a byte shuffle within the lane, the quickest of the steps), then across the lanes in two
// steps that add the running total of the lane 1 and 2 below (the only steps that move words between lanes:
// byte permutes, which are one operation where a word permute may be two).
//
// With t[m] = K[0] + the sum of v up to and including m, K[m] = d^m * (t[m] - v[m]) and K[m+1] = d^(m+1) * t[m].
// The odd byte's key is c1*(K[m] + e) + c2, and the next pair's is K[m+1] = c1*(odd key + o) + c2, so the odd
// key is c1^-1 * (K[m+1] - c2) - o = c1*d^m * t[m] - c1^-1*c2 - o: one multiply from the same sum, beside the
// even key's. The next block's first key is K[32] = d^32 * t[31]; it stays in a register (every lane). The last
// block is read and written under a mask.

// Within each 128-bit lane: the top word of the low quarter into every word of the high quarter (zero below).
alignas(64) constexpr auto HalfIndex = [] {
    std::array<uint8_t, 64> index{};
    for (int j = 0; j < 64; ++j) index[j] = j % 16 < 8 ? 0x80 : static_cast<uint8_t>(6 + (j & 1));
    return index;
}();

// Step s moves the top word of the lane 2^s below into each word of a lane (the lanes below are masked off).
alignas(64) constexpr auto LaneIndex = [] {
    std::array<std::array<uint8_t, 64>, 2> index{};
    for (int s = 0; s < 2; ++s)
        for (int j = 0; j < 64; ++j)
            index[s][j] = static_cast<uint8_t>(std::max(0, (j / 16 - (1 << s)) * 16 + 14) + (j & 1));
    return index;
}();

#define CRYPT_WIDE_TARGET __attribute__((target("avx512bw,avx512vl,avx512vbmi")))

// The lanes that depend on the multiplier and the addend alone, made once for the keys in use: a reply of a few
// dozen bytes would spend as long making them as deciphering. Out of line, so the pass itself keeps few
// registers to save.
CRYPT_WIDE_TARGET __attribute__((noinline)) void MakeWideLanes(WideLanes& lanes, const Keys& keys) {
    const uint32_t c = Low16(keys.c1);
    uint32_t inverse = c;  // Newton's steps double the correct low bits: 3, 6, 12, 24
    for (int i = 0; i < 3; ++i) inverse = Low16(inverse * (2 - c * inverse));
    const uint32_t d = Low16(c * c), dInverse = Low16(inverse * inverse);
    // d^m and d^-m in lane m: products of the lane's bits' powers d^(2^b), five multiplies each.
    const __m512i lane = _mm512_set_epi16(31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13,
                                          12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    const __m512i one = _mm512_set1_epi16(1);
    __m512i power = one, inversePower = one;
    uint32_t bitPower = d, bitInverse = dInverse;
    for (int bit = 0; bit < 5; ++bit) {
        const __mmask32 set = _mm512_test_epi16_mask(lane, _mm512_set1_epi16(static_cast<short>(1 << bit)));
        power = _mm512_mask_mullo_epi16(power, set, power, _mm512_set1_epi16(static_cast<short>(bitPower)));
        inversePower =
            _mm512_mask_mullo_epi16(inversePower, set, inversePower, _mm512_set1_epi16(static_cast<short>(bitInverse)));
        bitPower = Low16(bitPower * bitPower);
        bitInverse = Low16(bitInverse * bitInverse);
    }
    _mm512_storeu_si512(lanes.scale, power);
    _mm512_storeu_si512(lanes.oddKeyScale, _mm512_mullo_epi16(power, _mm512_set1_epi16(static_cast<short>(c))));
    _mm512_storeu_si512(lanes.pairScale, inversePower);
    _mm512_storeu_si512(lanes.oddScale,
                       _mm512_mullo_epi16(inversePower, _mm512_set1_epi16(static_cast<short>(inverse - 256))));
    _mm512_storeu_si512(lanes.addend, _mm512_mullo_epi16(inversePower, _mm512_set1_epi16(static_cast<short>(
                                                                          dInverse * (c + 1) * keys.c2))));
    _mm512_storeu_si512(lanes.oddAddend, _mm512_set1_epi16(static_cast<short>(0u - inverse * keys.c2)));
    lanes.power32 = static_cast<uint16_t>(bitPower);  // d^32
    lanes.c1 = keys.c1;
    lanes.c2 = keys.c2;
    lanes.made = true;
}

// The constants of one message's blocks.
struct WideBlocks {
    __m512i scale, oddKeyScale, pairScale, oddScale, addend, oddAddend, half, lane[2], power32, lowBytes, last;
};

// One block `x` from its first key `k` (every lane): the deciphered block; `k` becomes the next block's.
CRYPT_WIDE_TARGET __attribute__((always_inline)) inline __m512i WideBlock(__m512i x, __m512i& k, const WideBlocks& w) {
    const __m512i odd = _mm512_srli_epi16(x, 8);
    const __m512i v = _mm512_add_epi16(_mm512_add_epi16(_mm512_mullo_epi16(x, w.pairScale), w.addend),
                                       _mm512_mullo_epi16(odd, w.oddScale));
    __m512i t = _mm512_add_epi16(v, _mm512_maskz_slli_epi64(0xFF, v, 16));
    t = _mm512_add_epi16(t, _mm512_maskz_slli_epi64(0xFF, t, 32));
    t = _mm512_add_epi16(t, _mm512_shuffle_epi8(t, w.half));
    t = _mm512_add_epi16(t, _mm512_maskz_permutexvar_epi8(~__mmask64(0) << 16, w.lane[0], t));
    t = _mm512_add_epi16(t, _mm512_maskz_permutexvar_epi8(~__mmask64(0) << 32, w.lane[1], t));
    t = _mm512_add_epi16(k, t);
    const __m512i evenKey = _mm512_mullo_epi16(w.scale, _mm512_sub_epi16(t, v));
    const __m512i oddKey = _mm512_add_epi16(_mm512_mullo_epi16(w.oddKeyScale, t), _mm512_sub_epi16(w.oddAddend, odd));
    k = _mm512_mullo_epi16(w.power32, _mm512_maskz_permutexvar_epi8(~__mmask64(0), w.last, t));
    // Each byte XOR bits 8..15 of its key: the even key shifted down, the odd key's own high half.
    return _mm512_xor_si512(x, _mm512_ternarylogic_epi32(_mm512_srli_epi16(evenKey, 8), oddKey, w.lowBytes, 0xF4));
}

CRYPT_WIDE_TARGET void DecipherWide(std::span<uint8_t> bytes, uint32_t key, const WideLanes& lanes) {
    uint8_t* b = bytes.data();
    const size_t n = bytes.size();
    const WideBlocks w{_mm512_loadu_si512(lanes.scale),
                       _mm512_loadu_si512(lanes.oddKeyScale),
                       _mm512_loadu_si512(lanes.pairScale),
                       _mm512_loadu_si512(lanes.oddScale),
                       _mm512_loadu_si512(lanes.addend),
                       _mm512_loadu_si512(lanes.oddAddend),
                       _mm512_loadu_si512(HalfIndex.data()),
                       {_mm512_loadu_si512(LaneIndex[0].data()), _mm512_loadu_si512(LaneIndex[1].data())},
                       _mm512_set1_epi16(static_cast<short>(lanes.power32)),
                       _mm512_set1_epi16(0x00FF),
                       _mm512_set1_epi16(0x3F3E)};  // the two bytes of word 31
    __m512i k = _mm512_set1_epi16(static_cast<short>(key));
    // Whole blocks by plain loads and stores (a later read of them can take the stored bytes on the way), the
    // rest under a mask.
    size_t i = 0;
    for (; i + 64 <= n; i += 64) _mm512_storeu_si512(b + i, WideBlock(_mm512_loadu_si512(b + i), k, w));
    if (i == n) return;
    const __mmask64 live = ~__mmask64(0) >> (64 - (n - i));
    _mm512_mask_storeu_epi8(b + i, live, WideBlock(_mm512_maskz_loadu_epi8(live, b + i), k, w));
}

// Below this many bytes the narrow pass is as quick.
constexpr size_t WideFrom = 16;

bool HasWideRegisters() {
    static const bool has = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
                            __builtin_cpu_supports("avx512vbmi");
    return has;
}
#endif

// Whether the wide pass can take these keys on this processor.
bool WidePassFits([[maybe_unused]] const Keys& keys) {
#if defined(CRYPT_WIDE_DECIPHER)
    return (keys.c1 & 1) && HasWideRegisters();
#else
    return false;
#endif
}

// Deciphers by the wide pass where it fits, with the lanes kept for the keys in use (made on a change of keys),
// else by the narrow one.
void DecipherKept(std::span<uint8_t> bytes, const Keys& keys, [[maybe_unused]] WideLanes& lanes) {
#if defined(CRYPT_WIDE_DECIPHER)
    if (bytes.size() >= WideFrom) {
        // Lanes are made only for keys the wide pass fits.
        if (lanes.made && lanes.c1 == keys.c1 && lanes.c2 == keys.c2) return DecipherWide(bytes, keys.key, lanes);
        if (WidePassFits(keys)) {
            MakeWideLanes(lanes, keys);
            return DecipherWide(bytes, keys.key, lanes);
        }
    }
#endif
    Decipher(bytes, keys);
}

template <bool Encrypt>
void Run(std::span<uint8_t> bytes) {
    if (gCipherMode.load(std::memory_order_acquire) != 1) return;
    const Keys keys = Load();
    if constexpr (Encrypt) {
        Encipher(bytes, keys, keys.key);
    } else {
        WideLanes once;
        DecipherKept(bytes, keys, once);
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
      _key(static_cast<uint32_t>(gKey.load(std::memory_order_relaxed))) {}

void Crypt::Encipherer::encrypt(std::span<uint8_t> bytes) {
    if (_on) _key = Encipher(bytes, Keys{_c1, _c2, 0}, _key);
}

bool Crypt::enabled() { return gCipherMode.load(std::memory_order_acquire) == 1; }
bool Crypt::configured() { return gCipherMode.load(std::memory_order_acquire) != 0; }

void Crypt::encrypt(std::span<uint8_t> bytes) { Run<true>(bytes); }
void Crypt::decrypt(std::span<uint8_t> bytes) { Run<false>(bytes); }
void Crypt::Decipherer::decrypt(std::span<uint8_t> bytes) {
    if (gCipherMode.load(std::memory_order_acquire) == 1) DecipherKept(bytes, Load(), _lanes);
}

bool Crypt::decryptBy(DecipherPass pass, std::span<uint8_t> bytes) {
    if (gCipherMode.load(std::memory_order_acquire) != 1) return false;
    const Keys keys = Load();
    switch (pass) {
        case DecipherPass::Bytes: DecipherBytes(bytes.data(), bytes.size(), keys.key, keys); return true;
        case DecipherPass::Narrow: Decipher(bytes, keys); return true;
        case DecipherPass::Wide:
#if defined(CRYPT_WIDE_DECIPHER)
            if (!WidePassFits(keys)) return false;
            WideLanes lanes;
            MakeWideLanes(lanes, keys);
            DecipherWide(bytes, keys.key, lanes);
            return true;
#else
            return false;
#endif
    }
    return false;
}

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
