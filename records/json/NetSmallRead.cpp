// The layout written here: one 64-bit word per value with its kind in the top byte; a number's word is
// followed by its 64 bits; a container's opening word holds its element count (bits 32-55) and the index
// after its closing word, the closing word the index of its opening one; a string's word holds the offset of
// its 32-bit length in the string buffer, followed there by its bytes and a NUL. The first word ('r') holds
// the index after the last, which closes the document.
#include "records/json/NetSmallRead.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace net_small_read {
namespace {

constexpr uint64_t Word(char kind) { return uint64_t(static_cast<uint8_t>(kind)) << 56; }
constexpr uint64_t MaxCount = 0xFFFFFF;

inline bool Space(uint8_t c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
inline bool Digit(uint8_t c) { return static_cast<uint8_t>(c - '0') < 10; }
inline bool Continuation(uint8_t c) { return (c & 0xC0) == 0x80; }

// Eight bytes with no quote, backslash, control byte or byte above 0x7F: the common run inside a string.
inline bool PlainWord(uint64_t w) {
    constexpr uint64_t Ones = 0x0101010101010101ull, Highs = 0x8080808080808080ull;
    const uint64_t quote = w ^ (Ones * '"'), backslash = w ^ (Ones * '\\');
    const uint64_t zeroQuote = (quote - Ones) & ~quote;
    const uint64_t zeroBackslash = (backslash - Ones) & ~backslash;
    const uint64_t control = w - Ones * 0x20;  // sets a high bit where a byte is below 0x20 (or borrows)
    return ((zeroQuote | zeroBackslash | control | w) & Highs) == 0;
}

// What a byte is inside a string: 0 plain ASCII, 1 the closing quote, 2 a backslash, 3 a control byte, 4 the
// lead of a multi-byte sequence (or no UTF-8 byte at all).
struct StringBytes {
    uint8_t kind[256];
    constexpr StringBytes() : kind() {
        for (int c = 0; c < 256; ++c) kind[c] = c < 0x20 ? 3 : c == '"' ? 1 : c == '\\' ? 2 : c >= 0x80 ? 4 : 0;
    }
};
constexpr StringBytes InString;

struct Open {
    uint32_t start;
    uint32_t count;
    bool object;
};

/// The length of the well-formed UTF-8 sequence at `p` (a lead byte above 0x7F), or 0: overlong forms,
/// surrogates and code points past U+10FFFF are not well-formed.
inline size_t Utf8Length(const uint8_t* p, const uint8_t* end) {
    const uint8_t c = p[0];
    const size_t left = static_cast<size_t>(end - p);
    if (c >= 0xE0 && c <= 0xEF) {  // the most common: Korean text
        if (left < 3 || !Continuation(p[1]) || !Continuation(p[2])) return 0;
        if (c == 0xE0 && p[1] < 0xA0) return 0;
        if (c == 0xED && p[1] > 0x9F) return 0;
        return 3;
    }
    if (c >= 0xC2 && c <= 0xDF) return left >= 2 && Continuation(p[1]) ? 2 : 0;
    if (c >= 0xF0 && c <= 0xF4) {
        if (left < 4 || !Continuation(p[1]) || !Continuation(p[2]) || !Continuation(p[3])) return 0;
        if (c == 0xF0 && p[1] < 0x90) return 0;
        if (c == 0xF4 && p[1] > 0x8F) return 0;
        return 4;
    }
    return 0;
}

/// Copies the string whose opening quote `p` is just past into the string buffer at `strings + used`; the
/// position after its closing quote, or null.
inline const uint8_t* String(const uint8_t* p, const uint8_t* end, uint8_t* strings, size_t& used, uint64_t& word) {
    uint8_t* const head = strings + used;
    uint8_t* out = head + sizeof(uint32_t);
    for (;;) {
#if defined(__SSE2__)
        // Sixteen bytes at a time, copied whole: the buffer has room past any string for what lands after it.
        const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'), space = _mm_set1_epi8(0x20);
        while (end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
            // Bytes from 0x80 compare below 0x20 as signed bytes: one test finds control and non-ASCII bytes.
            const __m128i special =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)), _mm_cmplt_epi8(v, space));
            const auto mask = static_cast<unsigned>(_mm_movemask_epi8(special));
            if (mask == 0) {
                p += 16;
                out += 16;
                continue;
            }
            const auto plain = static_cast<unsigned>(__builtin_ctz(mask));
            p += plain;
            out += plain;
            break;
        }
#endif
        while (end - p >= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            if (!PlainWord(w)) break;
            std::memcpy(out, &w, 8);
            out += 8;
            p += 8;
        }
        // Byte by byte up to the end of the string or the next eight plain bytes' chance.
        for (;;) {
            if (p == end) return nullptr;
            const uint8_t c = *p;
            const uint8_t kind = InString.kind[c];
            if (kind == 0) {
                *out++ = c;
                ++p;
                continue;
            }
            if (kind == 1) {
                const auto length = static_cast<uint32_t>(out - head - sizeof(uint32_t));
                std::memcpy(head, &length, sizeof length);
                *out = 0;
                word = Word('"') | used;
                used = static_cast<size_t>(out + 1 - strings);
                return p + 1;
            }
            if (kind == 2) {
                if (end - p < 2) return nullptr;
                uint8_t decoded;
                switch (p[1]) {
                    case '"': decoded = '"'; break;
                    case '\\': decoded = '\\'; break;
                    case '/': decoded = '/'; break;
                    case 'b': decoded = '\b'; break;
                    case 'f': decoded = '\f'; break;
                    case 'n': decoded = '\n'; break;
                    case 'r': decoded = '\r'; break;
                    case 't': decoded = '\t'; break;
                    default: return nullptr;  // \u and anything else: the full parser decides
                }
                *out++ = decoded;
                p += 2;
                break;
            }
            if (kind == 3) return nullptr;
            // A run of multi-byte sequences (a word of Korean text) in one loop.
            do {
                const size_t n = Utf8Length(p, end);
                if (n == 0) return nullptr;
                std::memcpy(out, p, 4 <= end - p ? 4 : n);  // a whole word where there is room: the rest is written over
                out += n;
                p += n;
            } while (p < end && *p >= 0x80);
            break;
        }
    }
}

/// Writes the number at `p` (its first byte, a '-' or anything else) at `tape`; the position after it, or null.
inline const uint8_t* Number(const uint8_t* p, const uint8_t* end, uint64_t* tape) {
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
        while (p < end && Digit(*p)) value = value * 10 + (*p++ - '0');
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

bool ReadDocument(uint64_t* const tape, uint8_t* const strings, const uint8_t* p, const uint8_t* const end) {
    size_t t = 1;
    size_t used = 0;
    Open stack[MaxDepth];
    size_t depth = 0;

#define SKIP_SPACE()                            \
    do {                                        \
        while (p < end && Space(*p)) ++p;       \
        if (p == end) return false;             \
    } while (0)

value:
    SKIP_SPACE();
    switch (*p) {
        case '{':
            if (depth == MaxDepth) return false;
            stack[depth++] = {static_cast<uint32_t>(t), 0, true};
            ++t;
            ++p;
            SKIP_SPACE();
            if (*p == '}') goto close;
            goto key;
        case '[':
            if (depth == MaxDepth) return false;
            stack[depth++] = {static_cast<uint32_t>(t), 0, false};
            ++t;
            ++p;
            SKIP_SPACE();
            if (*p == ']') goto close;
            ++stack[depth - 1].count;
            goto value;
        case '"':
            p = String(p + 1, end, strings, used, tape[t]);
            if (!p) return false;
            ++t;
            break;
        case 't':
        case 'f':
        case 'n': {
            const std::string_view word = *p == 't' ? "true" : *p == 'f' ? "false" : "null";
            if (static_cast<size_t>(end - p) < word.size() || std::memcmp(p, word.data(), word.size()) != 0) return false;
            tape[t++] = Word(static_cast<char>(*p));
            p += word.size();
            break;
        }
        default:
            p = Number(p, end, tape + t);
            if (!p) return false;
            t += 2;
    }

after:
    if (depth == 0) {
        while (p < end && Space(*p)) ++p;
        if (p != end) return false;
        tape[0] = Word('r') | (t + 1);
        tape[t] = Word('r');
        return true;
    }
    SKIP_SPACE();
    if (*p == ',') {
        ++p;
        SKIP_SPACE();
        if (stack[depth - 1].object) goto key;
        ++stack[depth - 1].count;
        goto value;
    }
    if (*p != (stack[depth - 1].object ? '}' : ']')) return false;

close: {
    // p is at the closing bracket of the innermost container.
    const Open open = stack[--depth];
    const uint64_t count = open.count < MaxCount ? open.count : MaxCount;
    tape[open.start] = Word(open.object ? '{' : '[') | (count << 32) | (t + 1);
    tape[t++] = Word(open.object ? '}' : ']') | open.start;
    ++p;
    goto after;
}

key:
    // p is at the next member's first byte, after any space.
    if (*p != '"') return false;
    ++stack[depth - 1].count;
    p = String(p + 1, end, strings, used, tape[t]);
    if (!p) return false;
    ++t;
    SKIP_SPACE();
    if (*p != ':') return false;
    ++p;
    goto value;
#undef SKIP_SPACE
}

} // namespace

bool Read(simdjson::dom::document& document, const uint8_t* text, size_t size) {
    return ReadDocument(document.tape.get(), document.string_buf.get(), text, text + size);
}

} // namespace net_small_read
