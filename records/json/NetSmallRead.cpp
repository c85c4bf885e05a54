// The layout written here: one 64-bit word per value with its kind in the top byte; a number's word is
// followed by its 64 bits; a container's opening word holds its element count (bits 32-55) and the index
// after its closing word, the closing word the index of its opening one; a string's word holds the offset of
// its 32-bit length in the string buffer, followed there by its bytes and a NUL. The first word ('r') holds
// the index after the last, which closes the document.
//
// The pass looks at the text 64 bytes at a time and may read up to 64 bytes past its end (the padding, or a
// copy's), and writes up to 32 bytes past a string's end into the string buffer: the document sizes that
// buffer with room behind its worst case for what lands after it.
#include "records/json/NetSmallRead.h"

#include "records/json/NetReply.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace net_small_read {

#if defined(__x86_64__)
namespace {

// The reader's functions use 256-bit vectors; Read checks the processor has them before calling in.
#define WIDE __attribute__((target("avx2,bmi,bmi2")))

constexpr uint64_t Word(char kind) { return uint64_t(static_cast<uint8_t>(kind)) << 56; }
constexpr uint64_t MaxCount = 0xFFFFFF;
constexpr size_t Block = 32;
static_assert(Padding >= 2 * Block, "a window read at the text's last byte must lie inside the padding");
static_assert(NetReplyReader::Padding >= Padding, "the reply reader's padded texts are read in place");

inline bool Space(uint8_t c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
inline bool Digit(uint8_t c) { return static_cast<uint8_t>(c - '0') < 10; }

// What each escape's second byte stands for; 0 where the escape is not a simple one (\u is the full
// parser's: it decides what a lone surrogate means).
struct Escapes {
    uint8_t byte[256];
    constexpr Escapes() : byte() {
        const char pairs[][2] = {{'"', '"'}, {'\\', '\\'}, {'/', '/'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'}};
        for (const auto& pair : pairs) byte[static_cast<uint8_t>(pair[0])] = static_cast<uint8_t>(pair[1]);
    }
};
constexpr Escapes Unescaped;

// ---- UTF-8 ----

/// Whether the `length` bytes at `bytes` are well-formed UTF-8: the full parser's own check of a whole text.
inline bool ValidUtf8(const uint8_t* bytes, size_t length) {
    return simdjson::validate_utf8(reinterpret_cast<const char*>(bytes), length);
}

// ValidUtf8 for a few bytes (a name, a line of chat: a few code points, fewer steps than the full check's
// set-up), as a walk through the states of a UTF-8 decoder, a byte a step. Each state is a 6-bit offset, and a
// byte's entry holds at each state's offset the state it leads to from there: a step is one shift, and the
// table read needs nothing from the step before, so the walk costs about a cycle a byte.
namespace utf8 {
enum State : uint8_t {
    Accept = 0,        // between code points
    Error = 6,         // for good
    Last = 12,         // one continuation byte to go
    TwoMore = 18,      // two to go
    TwoAfterE0 = 24,   // two to go, the first A0..BF (no overlong form)
    TwoAfterED = 30,   // two to go, the first 80..9F (no surrogate)
    ThreeMore = 36,    // three to go
    ThreeAfterF0 = 42, // three to go, the first 90..BF (no overlong form)
    ThreeAfterF4 = 48, // three to go, the first 80..8F (nothing beyond U+10FFFF)
};

constexpr uint8_t Next(State state, unsigned byte) {
    const auto within = [byte](unsigned low, unsigned high) { return byte >= low && byte <= high; };
    switch (state) {
        case Accept:
            if (byte < 0x80) return Accept;
            if (within(0xC2, 0xDF)) return Last;
            if (byte == 0xE0) return TwoAfterE0;
            if (byte == 0xED) return TwoAfterED;
            if (within(0xE1, 0xEF)) return TwoMore;
            if (byte == 0xF0) return ThreeAfterF0;
            if (within(0xF1, 0xF3)) return ThreeMore;
            if (byte == 0xF4) return ThreeAfterF4;
            return Error;
        case Last: return within(0x80, 0xBF) ? Accept : Error;
        case TwoMore: return within(0x80, 0xBF) ? Last : Error;
        case TwoAfterE0: return within(0xA0, 0xBF) ? Last : Error;
        case TwoAfterED: return within(0x80, 0x9F) ? Last : Error;
        case ThreeMore: return within(0x80, 0xBF) ? TwoMore : Error;
        case ThreeAfterF0: return within(0x90, 0xBF) ? TwoMore : Error;
        case ThreeAfterF4: return within(0x80, 0x8F) ? TwoMore : Error;
        case Error: break;
    }
    return Error;
}

struct Steps {
    uint64_t byte[256];
    constexpr Steps() : byte() {
        constexpr State states[] = {Accept, Error, Last, TwoMore, TwoAfterE0, TwoAfterED, ThreeMore, ThreeAfterF0, ThreeAfterF4};
        for (unsigned b = 0; b < 256; ++b)
            for (const State state : states) byte[b] |= uint64_t(Next(state, b)) << state;
    }
};
constexpr Steps Table;
} // namespace utf8

/// Whether the bytes from `first` up to `last`, and the rest of the sequence there, are well-formed UTF-8;
/// `first` starts a sequence or is no part of one.
WIDE bool ValidUtf8From(const uint8_t* first, const uint8_t* last, const uint8_t* end) {
    // A window may end inside a sequence (the rest of a long string read past it): the check goes on to its end.
    while (last < end && (*last & 0xC0) == 0x80) ++last;
    // The walk costs about a cycle a byte; the full check has a fixed cost, and then costs less a byte.
    constexpr ptrdiff_t Walked = 96;
    if (last - first > Walked) return ValidUtf8(first, static_cast<size_t>(last - first));
    const auto step = [](uint64_t state, uint8_t byte) { return utf8::Table.byte[byte] >> (state & 63); };
    uint64_t state = utf8::Accept;
    const uint8_t* p = first;
    for (; last - p >= 4; p += 4) state = step(step(step(step(state, p[0]), p[1]), p[2]), p[3]);
    for (; p < last; ++p) state = step(state, *p);
    return (state & 63) == utf8::Accept;
}

// ---- Values ----

/// Ends the string whose `length` bytes were copied after `head`: its length before them, a NUL after; the
/// string's word, and the next string's head.
WIDE inline uint8_t* Finish(uint8_t* strings, uint8_t* head, uint32_t length, uint64_t& word) {
    uint8_t* const bytes = head + sizeof(uint32_t);
    std::memcpy(head, &length, sizeof length);
    bytes[length] = 0;
    word = Word('"') | static_cast<uint64_t>(head - strings);
    return bytes + length + 1;
}

/// Where a string read ends: the position after its closing quote (null if it is none of this pass's), and
/// the next string's head in the string buffer. Handed back in registers, so the caller's head stays in one.
struct Copied {
    const uint8_t* p;
    uint8_t* out;
};

/// Copies the string whose opening quote `p` is just past into the string buffer at `head`, a block at a
/// time, with its escapes decoded.
WIDE __attribute__((noinline)) Copied LongString(const uint8_t* p, const uint8_t* end, uint8_t* strings, uint8_t* head,
                                                 uint64_t& word) {
    uint8_t* out = head + sizeof(uint32_t);
    const __m256i quote = _mm256_set1_epi8('"'), backslash = _mm256_set1_epi8('\\'), control = _mm256_set1_epi8(0x1F);
    uint32_t high = 0;  // where the bytes copied had their top bit set: the string then needs its UTF-8 checked
    for (;;) {
        if (p >= end) return {nullptr, head};
        // A block copied whole, then the part up to the first quote, backslash or control byte kept.
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), v);
        const __m256i stops = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(v, quote), _mm256_cmpeq_epi8(v, backslash)),
                                              _mm256_cmpeq_epi8(_mm256_min_epu8(v, control), v));
        const auto stop = static_cast<uint32_t>(_mm256_movemask_epi8(stops));
        const auto tops = static_cast<uint32_t>(_mm256_movemask_epi8(v));
        if (stop == 0) {
            high |= tops;
            p += Block;
            out += Block;
            continue;
        }
        const uint32_t plain = _tzcnt_u32(stop);
        high |= _bzhi_u32(tops, plain);
        p += plain;
        out += plain;
        if (p >= end) return {nullptr, head};
        if (*p == '"') {
            const auto length = static_cast<uint32_t>(out - (head + sizeof(uint32_t)));
            if (high != 0 && !ValidUtf8(head + sizeof(uint32_t), length)) return {nullptr, head};
            return {p + 1, Finish(strings, head, length, word)};
        }
        if (*p != '\\') return {nullptr, head};  // a control byte
        const uint8_t decoded = Unescaped.byte[p[1]];
        if (decoded == 0) return {nullptr, head};
        *out++ = decoded;
        p += 2;
    }
}

/// What the 64 bytes from `base` hold, a bit a byte: the position of the next string's closing quote is then
/// a shift and a count away, where a block read at each string would put the read's latency between one
/// token and the next.
struct Window {
    const uint8_t* base = nullptr;
    uint64_t quotes = 0;
    uint64_t stops = 0;  // quotes, backslashes and control bytes
    uint64_t digits = 0;  // '0' to '9'
    /// The first and past the last byte with its top bit set in any window so far (null: none), whose UTF-8
    /// is checked once the text is read: outside strings such a byte stops the pass anyway, a window holds
    /// every string read from it, and the strings read past a window check their own.
    const uint8_t* firstHigh = nullptr;
    const uint8_t* highEnd = nullptr;
};

WIDE inline uint64_t Bits(__m256i v) { return static_cast<uint32_t>(_mm256_movemask_epi8(v)); }

/// Describes the 64 bytes from `p`, which must lie inside the text; bytes past its end mark nothing.
WIDE inline void Describe(Window& window, const uint8_t* p, const uint8_t* end) {
    const __m256i quote = _mm256_set1_epi8('"'), backslash = _mm256_set1_epi8('\\'), control = _mm256_set1_epi8(0x1F);
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + Block));
    const __m256i lowQuotes = _mm256_cmpeq_epi8(low, quote), highQuotes = _mm256_cmpeq_epi8(high, quote);
    const __m256i lowStops = _mm256_or_si256(_mm256_or_si256(lowQuotes, _mm256_cmpeq_epi8(low, backslash)),
                                             _mm256_cmpeq_epi8(_mm256_min_epu8(low, control), low));
    const __m256i highStops = _mm256_or_si256(_mm256_or_si256(highQuotes, _mm256_cmpeq_epi8(high, backslash)),
                                              _mm256_cmpeq_epi8(_mm256_min_epu8(high, control), high));
    const __m256i zero = _mm256_set1_epi8('0'), nine = _mm256_set1_epi8(9);
    const __m256i lowDigits = _mm256_sub_epi8(low, zero), highDigits = _mm256_sub_epi8(high, zero);
    window.base = p;
    const auto left = static_cast<size_t>(end - p);
    const uint64_t inside = left < 2 * Block ? _bzhi_u64(~uint64_t(0), static_cast<uint32_t>(left)) : ~uint64_t(0);
    window.quotes = (Bits(lowQuotes) | Bits(highQuotes) << 32) & inside;
    window.stops = (Bits(lowStops) | Bits(highStops) << 32) & inside;
    window.digits = (Bits(_mm256_cmpeq_epi8(_mm256_min_epu8(lowDigits, nine), lowDigits)) |
                     Bits(_mm256_cmpeq_epi8(_mm256_min_epu8(highDigits, nine), highDigits)) << 32) & inside;
    if (const uint64_t tops = (Bits(low) | Bits(high) << 32) & inside; tops != 0) {
        if (!window.firstHigh) window.firstHigh = p + _tzcnt_u64(tops);
        window.highEnd = p + 64 - __builtin_clzll(tops);  // windows only move on, and so does this
    }
}

/// The string whose opening quote `p` is just past, as LongString reads it: from the window when the window
/// holds it whole and it has no escape. `out` is the string's head, moved on past it.
WIDE inline const uint8_t* String(const uint8_t* p, const uint8_t* end, uint8_t* strings, uint8_t*& out, uint64_t& word,
                                  Window& window) {
    auto offset = static_cast<size_t>(p - window.base);
    if (offset >= 2 * Block) {
        if (p >= end) return nullptr;
        Describe(window, p, end);
        offset = 0;
    }
    auto length = static_cast<uint32_t>(_tzcnt_u64(window.stops >> offset));  // 64 when no stop follows in the window
    // The stop is a quote, the string's close; with no stop the count wraps to p itself, which is no quote.
    if (((window.quotes >> ((offset + length) & 63)) & 1) == 0) {
        if (offset == 0 || length != 64 || p >= end) {
            const Copied copied = LongString(p, end, strings, out, word);
            out = copied.out;
            return copied.p;
        }
        Describe(window, p, end);  // the string may close in the next window
        offset = 0;
        length = static_cast<uint32_t>(_tzcnt_u64(window.stops));
        if (((window.quotes >> (length & 63)) & 1) == 0) {
            const Copied copied = LongString(p, end, strings, out, word);
            out = copied.out;
            return copied.p;
        }
    }
    uint8_t* const bytes = out + sizeof(uint32_t);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(bytes), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
    if (length > Block)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(bytes + Block), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + Block)));
    out = Finish(strings, out, length, word);
    return p + length + 1;
}

/// Marks the bytes of `w` that are no digit: a digit is 0x30..0x39, its high half 3, and still 3 with 6 added
/// (a carry out of a byte only comes from a byte that is no digit, and lands beyond the first such byte).
inline uint64_t NonDigits(uint64_t w) {
    return ((w & 0xF0F0F0F0F0F0F0F0ull) ^ 0x3030303030303030ull) |
           (((w + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) ^ 0x3030303030303030ull);
}

/// The value of the first `count` (1..7) bytes of `w`, digits: three multiplies add them up in pairs.
inline uint64_t Digits(uint64_t w, unsigned count) {
    w = (w << (8 * (8 - count))) & 0x0F0F0F0F0F0F0F0Full;
    w = (w * 2561) >> 8 & 0x00FF00FF00FF00FFull;
    w = (w * 6553601) >> 16 & 0x0000FFFF0000FFFFull;
    return (w * 42949672960001ull) >> 32;
}

/// Writes the number at `p` (its first byte, a '-' or anything else) at `tape`; the position after it, or null.
/// Every form of number; Number takes the common ones itself.
__attribute__((noinline)) const uint8_t* AnyNumber(const uint8_t* p, const uint8_t* end, uint64_t* tape) {
    if (p >= end) return nullptr;
    const uint8_t* const start = p;
    const bool negative = *p == '-';
    if (negative) ++p;
    if (p == end || !Digit(*p)) return nullptr;
    uint64_t value = 0;
    const uint8_t* const digits = p;
    if (*p == '0') {
        ++p;
        if (p < end && Digit(*p)) return nullptr;  // a leading zero
    } else {
        // Up to eight digits at once from the eight bytes here (the padding has room for them): a mask of the
        // bytes that are no digit finds the first, then three multiplies add the digits up in pairs.
        uint64_t w;
        std::memcpy(&w, p, sizeof w);
        const uint64_t nonDigits = NonDigits(w);
        const unsigned count = nonDigits == 0 ? 8 : static_cast<unsigned>(__builtin_ctzll(nonDigits)) / 8;
        if (count < 8 && p + count <= end) {
            value = Digits(w, count);
            p += count;
        } else {
            while (p < end && Digit(*p)) value = value * 10 + (*p++ - '0');
        }
    }
    if (p == end || (*p != '.' && *p != 'e' && *p != 'E')) {
        if (p - digits > 19) return nullptr;  // may not fit 64 bits: the full parser reads it
        if (negative) {
            if (value == 0 || value > (uint64_t(1) << 63)) return nullptr;  // "-0" and the too negative
            tape[0] = Word('l');
            tape[1] = 0 - value;  // two's complement: the int64 it is
        } else {
            tape[0] = value <= uint64_t(INT64_MAX) ? Word('l') : Word('u');
            tape[1] = value;
        }
        return p;
    }
    if (*p == '.') {
        ++p;
        if (p == end || !Digit(*p)) return nullptr;
        while (p < end && Digit(*p)) ++p;
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-')) ++p;
        if (p == end || !Digit(*p)) return nullptr;
        while (p < end && Digit(*p)) ++p;
    }
    double d = 0;
    const auto [last, error] = std::from_chars(reinterpret_cast<const char*>(start), reinterpret_cast<const char*>(p), d);
    if (error != std::errc() || last != reinterpret_cast<const char*>(p) || !std::isfinite(d)) return nullptr;
    // A value that rounds to zero or below the normal range from non-zero digits: where such values end up is
    // the full parser's call.
    if (d == 0 || std::fpclassify(d) == FP_SUBNORMAL) {
        for (const uint8_t* q = start; q < p && *q != 'e' && *q != 'E'; ++q)
            if (*q >= '1' && *q <= '9') return nullptr;
    }
    tape[0] = Word('d');
    std::memcpy(&tape[1], &d, sizeof d);
    return p;
}

/// Number for an integer of up to seven digits, in the text, with no fraction or exponent: the reply's counts,
/// ids and codes. Anything else, errors included, is AnyNumber's.
WIDE inline const uint8_t* Number(const uint8_t* p, const uint8_t* end, uint64_t* tape, const Window& window) {
    if (p >= end) return nullptr;
    const uint8_t* const start = p;
    const bool negative = *p == '-';
    p += negative;
    uint64_t w;
    std::memcpy(&w, p, sizeof w);  // inside the padding
    // The digits counted from the window where it holds this byte: the next token then waits on a shift and a
    // count, not on a read of the bytes and the arithmetic on them. Digits that run to the window's end count
    // 64, and all eight bytes digits 8: both are AnyNumber's.
    const auto offset = static_cast<size_t>(p - window.base);
    const unsigned count = offset < 2 * Block ? static_cast<unsigned>(_tzcnt_u64(~window.digits >> offset))
                                              : static_cast<unsigned>(_tzcnt_u64(NonDigits(w))) / 8;
    const uint8_t* const after = p + count;
    // A leading zero, a digit past the text's end, or what follows the digits may make it another number.
    if (count - 1 >= 7 || after > end || (*p == '0' && count > 1) || *after == '.' || (*after | 0x20) == 'e')
        return AnyNumber(start, end, tape);
    const uint64_t value = Digits(w, count);
    if (negative && value == 0) return nullptr;  // "-0"
    tape[0] = Word('l');
    tape[1] = negative ? 0 - value : value;
    return after;
}

inline uint16_t Load16(const uint8_t* p) {
    uint16_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

constexpr uint16_t Text16(const char (&text)[3]) { return uint16_t(uint8_t(text[0]) | uint8_t(text[1]) << 8); }

inline uint32_t Load32(const uint8_t* p) {
    uint32_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

constexpr uint32_t Text32(const char (&text)[5]) {
    return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 | uint32_t(uint8_t(text[2])) << 16 |
           uint32_t(uint8_t(text[3])) << 24;
}

/// Writes the word of the "true", "false" or "null" at `p` (its first byte one of theirs); the position
/// after it, or null. Its last bytes may be the padding's: then it is no atom of the text.
inline const uint8_t* Atom(const uint8_t* p, const uint8_t* end, uint64_t& word) {
    const uint8_t first = *p;
    const size_t size = first == 'f' ? 5 : 4;
    const uint32_t rest = first == 't' ? Text32("true") : first == 'f' ? Text32("alse") : Text32("null");
    if (Load32(p + size - 4) != rest) return nullptr;
    word = Word(static_cast<char>(first));
    p += size;
    return p <= end ? p : nullptr;
}

// An open container in one word, so pushing and counting are single instructions: the index of its opening
// word (bits 0-31), its element count so far (bits 32-62), and whether it is an object (bit 63).
using Open = uint64_t;
constexpr Open Element = uint64_t(1) << 32;
constexpr Open Object = uint64_t(1) << 63;
inline bool IsObject(Open open) { return static_cast<int64_t>(open) < 0; }

// The text between `text` and `end` must be followed by Padding readable bytes. Every value ends inside the
// text or right at its end; the byte after a value, a separator or a key may be the padding's, and each kind
// of value checks it starts inside the text before it reads on (a window, eight digits, an atom's bytes), so
// no read goes further past the end than a window.
WIDE bool ReadDocument(uint64_t* const tape, uint8_t* const strings, const uint8_t* p, const uint8_t* const end) {
    size_t t = 1;
    uint8_t* out = strings;  // the next string's head
    // The innermost open container is kept apart from those around it, so counting its elements stays in
    // registers.
    Open open = 0;
    Open outer[MaxDepth];
    size_t depth = 0;
    Window window;
    Describe(window, p, end);

    // Replies come without space between tokens: a byte above ' ' is never space.
#define SKIP_SPACE()                                       \
    do {                                                   \
        if (p >= end) return false;                        \
        if (*p <= ' ') {                                   \
            while (p < end && Space(*p)) ++p;              \
            if (p == end) return false;                    \
        }                                                  \
    } while (0)

value:
    // A value's first byte may be the padding's: each kind checks it lies inside the text before it reads on.
    if (*p <= ' ') SKIP_SPACE();
    if (*p == '"') {
        p = String(p + 1, end, strings, out, tape[t], window);
        if (!p) return false;
        ++t;
        goto after;
    }
    if (Digit(*p) || *p == '-') {
        p = Number(p, end, tape + t, window);
        if (!p) return false;
        t += 2;
        goto after;
    }
    switch (*p) {
        case '{':
            if (depth == MaxDepth) return false;
            outer[depth++] = open;
            open = Object | t;
            ++t;
            ++p;
            if (*p == '"') goto quotedKey;
            SKIP_SPACE();
            if (*p == '}') goto close;
            goto key;
        case '[':
            if (depth == MaxDepth) return false;
            outer[depth++] = open;
            open = t;
            ++t;
            ++p;
            SKIP_SPACE();
            if (*p == ']') goto close;
            open += Element;
            goto value;
        case 't':
        case 'f':
        case 'n':
            p = Atom(p, end, tape[t++]);
            if (!p) return false;
            break;
        default: return false;
    }

after:
    // Every value ends inside the text or right at its end, where the padding may be read.
    if (depth == 0) {
        while (p < end && Space(*p)) ++p;
        if (p != end) return false;
        if (window.firstHigh && !ValidUtf8From(window.firstHigh, window.highEnd, end)) return false;
        tape[0] = Word('r') | (t + 1);
        tape[t] = Word('r');
        return true;
    }
    if (IsObject(open)) goto member;
    if (*p == ',') {
        ++p;
        open += Element;
        goto value;
    }
    if (*p <= ' ') {
        SKIP_SPACE();
        if (*p == ',') {
            ++p;
            open += Element;
            goto value;
        }
    }
    if (*p != ']') return false;
    goto close;

member:
    // p is after a member's value. The separator and the next key's quote, the most common pair, are
    // compared as one.
    if (Load16(p) == Text16(",\"")) {
        ++p;
        goto quotedKey;
    }
    if (*p <= ' ') SKIP_SPACE();
    if (*p == ',') {
        ++p;
        if (*p <= ' ') SKIP_SPACE();
        goto key;
    }
    if (*p != '}') return false;

close: {
    // p is at the closing bracket of the innermost container, which must lie inside the text.
    if (p >= end) return false;
    const uint64_t start = static_cast<uint32_t>(open), count = std::min((open & ~Object) >> 32, MaxCount);
    tape[start] = Word(IsObject(open) ? '{' : '[') | (count << 32) | (t + 1);
    tape[t++] = Word(IsObject(open) ? '}' : ']') | start;
    open = outer[--depth];
    ++p;
    goto after;
}

key:
    // p is at the next member's first byte, inside the text, after any space.
    if (*p != '"') return false;
quotedKey:
    open += Element;
    p = String(p + 1, end, strings, out, tape[t], window);
    if (!p) return false;
    ++t;
    // A string ends inside the text or right at its end, where the padding may be read. A string value
    // right after the colon, the most common, is read here.
    if (Load16(p) == Text16(":\"")) {
        p = String(p + 2, end, strings, out, tape[t], window);
        if (!p) return false;
        ++t;
        goto member;
    }
    if (*p == ':' && Digit(p[1])) {
        p = Number(p + 1, end, tape + t, window);
        if (!p) return false;
        t += 2;
        goto member;
    }
    if (*p != ':') {
        SKIP_SPACE();
        if (*p != ':') return false;
    }
    ++p;
    goto value;
#undef SKIP_SPACE
}

#undef WIDE

bool Wide() {
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
    return has;
}

} // namespace
#endif

bool Read(simdjson::dom::document& document, const uint8_t* text, size_t size, bool padded) {
#if defined(__x86_64__)
    if (size == 0 || size > MaxSize || !Wide()) return false;
    if (padded) return ReadDocument(document.tape.get(), document.string_buf.get(), text, text + size);
    uint8_t copy[MaxSize + Padding];
    std::memcpy(copy, text, size);
    std::memset(copy + size, 0, Padding);
    return ReadDocument(document.tape.get(), document.string_buf.get(), copy, copy + size);
#else
    (void)document;
    (void)text;
    (void)size;
    (void)padded;
    return false;
#endif
}

} // namespace net_small_read
