// The codec's JSON writer, byte for byte what nlohmann writes: it hands nlohmann's serializer every value whose
// text it does not write itself (floats, binary, strings that are not valid UTF-8).
#include "records/json/NetJson.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using ValueType = NetJson::value_t;

// Where the text goes next and where its room ends. Passed and returned by value, so both stay in registers
// through the writing: held in the writer, they would be read back from memory after every byte stored, since
// a byte store may change anything.
struct Pen {
    uint8_t* at;
    uint8_t* end;
};

// Keys, numbers and short strings are a few bytes each: copied inline, without a call.
[[gnu::always_inline]] inline void CopyShort(uint8_t* to, const char* from, size_t n) {
    if (n >= 8 && n <= 16) {
        uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + n - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + n - 8, &tail, 8);
    } else if (n >= 4 && n < 8) {
        uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + n - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + n - 4, &tail, 4);
    } else if (n < 4) {
        for (size_t i = 0; i < n; ++i) to[i] = static_cast<uint8_t>(from[i]);
    } else {
        std::memcpy(to, from, n);
    }
}

// Writes the text straight into the output vector, kept longer than what is written (zeros, cut off at the
// end): no byte is copied again once written, so a piece handed on is changed (enciphered) where it stays.
class TextWriter {
public:
    explicit TextWriter(std::vector<uint8_t>& out, NetTextPieces pieces = {})
        : _out(out), _pieces(pieces), _handed(out.size()) {
        // The room already reserved (up to a buffer's worth: no more zeros than a typical text needs), or a
        // little more.
        _out.resize(std::clamp(_out.capacity(), _handed + MinRoom, _handed + Capacity));
    }
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    /// The pen after what the vector held.
    Pen pen() { return {_out.data() + _handed, _out.data() + _out.size()}; }
    /// The pen with room for `n` more bytes at once.
    [[gnu::always_inline]] Pen room(Pen pen, size_t n) {
        if (static_cast<size_t>(pen.end - pen.at) < n) [[unlikely]] return grow(pen, n);
        return pen;
    }
    /// The longest string written in place before it is known to need no escapes.
    static constexpr size_t Capacity = 512;

    /// Hands on what is left and cuts the vector to the text.
    void finish(Pen pen) {
        handOn(pen);
        _out.resize(static_cast<size_t>(pen.at - _out.data()));
    }
    /// Hands the bytes written since the last piece on. Called after every member of an object but the last
    /// (which goes with the closing brace), however short: the enciphering of a piece is a long chain of
    /// dependent steps, and only work that comes soon after it in the program runs beside it, so the writing
    /// of the next member waits least behind a small piece.
    void piece(Pen pen) { handOn(pen); }

private:
    static constexpr size_t MinRoom = 64;

    void handOn(Pen pen) {
        const auto used = static_cast<size_t>(pen.at - _out.data());
        if (!_pieces.take || used == _handed) return;
        _pieces.take(_pieces.context, std::span<uint8_t>(_out.data() + _handed, used - _handed));
        _handed = used;
    }
    [[gnu::noinline]] Pen grow(Pen pen, size_t n) {
        const auto used = static_cast<size_t>(pen.at - _out.data());
        _out.resize(std::max(_out.size() * 2, used + n + MinRoom));
        return {_out.data() + used, _out.data() + _out.size()};
    }

    std::vector<uint8_t>& _out;
    NetTextPieces _pieces;
    size_t _handed;  ///< bytes of the vector already handed to `_pieces` (or there before)
};

[[gnu::always_inline]] inline Pen PutChar(char c, Pen pen, TextWriter& out) {
    pen = out.room(pen, 1);
    *pen.at++ = static_cast<uint8_t>(c);
    return pen;
}

[[gnu::always_inline]] inline Pen PutText(std::string_view text, Pen pen, TextWriter& out) {
    pen = out.room(pen, text.size());
    CopyShort(pen.at, text.data(), text.size());
    pen.at += text.size();
    return pen;
}

// The length of the well-formed UTF-8 sequence that starts `s` (Unicode table 3-7, the sequences nlohmann's
// decoder accepts), or 0 when it is not one.
size_t Utf8SequenceLength(const unsigned char* s, size_t n) {
    auto in = [&](size_t i, unsigned lo, unsigned hi) { return i < n && s[i] >= lo && s[i] <= hi; };
    const unsigned b = s[0];
    if (b >= 0xC2 && b <= 0xDF) return in(1, 0x80, 0xBF) ? 2 : 0;
    if (b == 0xE0) return in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
    if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
    if (b == 0xED) return in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF) ? 3 : 0;
    if (b == 0xF0) return in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    if (b >= 0xF1 && b <= 0xF3) return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    if (b == 0xF4) return in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    return 0;
}

constexpr bool NeedsEscape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

enum class StringKind { Plain, Escaped, Invalid };

// What each byte asks of the writer: 0 nothing, 1 an escape, 2 a UTF-8 check (a non-ASCII byte).
constexpr auto ByteClasses = [] {
    std::array<uint8_t, 256> classes{};
    for (unsigned c = 0; c < 256; ++c) classes[c] = c >= 0x80 ? 2 : NeedsEscape(static_cast<unsigned char>(c)) ? 1 : 0;
    return classes;
}();

// Whether a string is written as it is, needs escapes, or is not valid UTF-8 (which nlohmann then writes with
// replacement characters).
// Whether 8 bytes are all ASCII that needs no escape, tested a word at a time: no byte at or above 0x80, none
// below 0x20 and none equal to '"' or '\\' (each test is exact for the word as a whole).
bool PlainAscii8(const unsigned char* s) {
    constexpr uint64_t Ones = 0x0101010101010101ull, Highs = 0x8080808080808080ull;
    uint64_t w;
    std::memcpy(&w, s, 8);
    const uint64_t quote = w ^ (Ones * '"'), backslash = w ^ (Ones * '\\');
    const uint64_t suspicious = (w | ((w - Ones * 0x20) & ~w) | ((quote - Ones) & ~quote) | ((backslash - Ones) & ~backslash));
    return (suspicious & Highs) == 0;
}

StringKind Classify(const unsigned char* s, size_t n) {
    uint8_t seen = 0;
    size_t i = 0;
    while (i < n) {
        if (n - i >= 8 && PlainAscii8(s + i)) {
            i += 8;
            continue;
        }
        const uint8_t cls = ByteClasses[s[i]];
        if (cls == 2) {
            const size_t length = Utf8SequenceLength(s + i, n - i);
            if (length == 0) return StringKind::Invalid;
            i += length;
            continue;
        }
        seen |= cls;
        ++i;
    }
    return seen ? StringKind::Escaped : StringKind::Plain;
}

uint64_t Load8(const unsigned char* s) {
    uint64_t w;
    std::memcpy(&w, s, 8);
    return w;
}

uint32_t Load4(const unsigned char* s) {
    uint32_t w;
    std::memcpy(&w, s, 4);
    return w;
}

// Copies the `n` bytes of `s` to `to` a word at a time and says whether they are all ASCII that needs no
// escape: the common key or value, written in one pass. Short tails are read as overlapping words (bytes
// before the tail count twice, which does not change the answer).
[[gnu::always_inline]] inline bool CopyPlainAscii(const unsigned char* s, size_t n, uint8_t* to) {
#if defined(__SSE2__)
    if (n >= 16) {
        // Sixteen bytes at a time, the tail as the last sixteen. A signed compare below 0x20 also catches every
        // byte at or above 0x80.
        const __m128i space = _mm_set1_epi8(0x20), quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\');
        __m128i suspicious = _mm_setzero_si128();
        const auto take = [&](size_t at) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at), x);
            suspicious = _mm_or_si128(suspicious, _mm_or_si128(_mm_cmplt_epi8(x, space),
                                                               _mm_or_si128(_mm_cmpeq_epi8(x, quote), _mm_cmpeq_epi8(x, backslash))));
        };
        size_t i = 0;
        for (; i + 16 <= n; i += 16) take(i);
        if (i < n) take(n - 16);
        return _mm_movemask_epi8(suspicious) == 0;
    }
#endif
    constexpr uint64_t Filler = 0x6161616161616161ull;  // "aaaaaaaa": plain
    bool plain = true;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const uint64_t w = Load8(s + i);
        std::memcpy(to + i, &w, 8);
        plain &= PlainAscii8(reinterpret_cast<const unsigned char*>(&w));
    }
    if (i == n) return plain;
    uint64_t w = Filler;
    if (n >= 8) {
        w = Load8(s + n - 8);
        std::memcpy(to + n - 8, &w, 8);
    } else if (n >= 4) {
        const uint32_t head = Load4(s), tail = Load4(s + n - 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + n - 4, &tail, 4);
        w = (uint64_t(head) << 32) | tail;
    } else {
        for (size_t k = 0; k < n; ++k) {
            to[k] = s[k];
            w = (w << 8) | s[k];
        }
    }
    return plain && PlainAscii8(reinterpret_cast<const unsigned char*>(&w));
}

// A string written, or not (not valid UTF-8: nothing written), and the pen after it.
struct Quoted {
    Pen pen;
    bool written;
};

// The quoted string with nlohmann's escapes (ensure_ascii off), unless it is not valid UTF-8.
Quoted PutQuotedChecked(std::string_view text, Pen pen, TextWriter& out);

// The common case inline, where it is written: a plain ASCII string, in place, quotes and all; anything else
// is written again by PutQuotedChecked, over it.
[[gnu::always_inline]] inline Quoted PutQuoted(std::string_view text, Pen pen, TextWriter& out) {
    const size_t n = text.size();
    if (n + 2 <= TextWriter::Capacity) {
        pen = out.room(pen, n + 2);
        uint8_t* to = pen.at;
        to[0] = '"';
        if (CopyPlainAscii(reinterpret_cast<const unsigned char*>(text.data()), n, to + 1)) {
            to[n + 1] = '"';
            pen.at += n + 2;
            return {pen, true};
        }
    }
    return PutQuotedChecked(text, pen, out);
}

[[gnu::noinline]] Quoted PutQuotedChecked(std::string_view text, Pen pen, TextWriter& out) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    const StringKind kind = Classify(s, n);
    if (kind == StringKind::Invalid) return {pen, false};
    pen = PutChar('"', pen, out);
    if (kind == StringKind::Plain) {
        pen = PutText(text, pen, out);
    } else {
        static constexpr char Hex[] = "0123456789abcdef";
        size_t plain = 0;  // start of the bytes not yet written
        for (size_t i = 0; i < n; ++i) {
            const unsigned char c = s[i];
            if (!NeedsEscape(c)) continue;
            pen = PutText(text.substr(plain, i - plain), pen, out);
            plain = i + 1;
            switch (c) {
                case '"': pen = PutText("\\\"", pen, out); break;
                case '\\': pen = PutText("\\\\", pen, out); break;
                case 0x08: pen = PutText("\\b", pen, out); break;
                case 0x09: pen = PutText("\\t", pen, out); break;
                case 0x0A: pen = PutText("\\n", pen, out); break;
                case 0x0C: pen = PutText("\\f", pen, out); break;
                case 0x0D: pen = PutText("\\r", pen, out); break;
                default: {
                    const char escape[6] = {'\\', 'u', '0', '0', Hex[c >> 4], Hex[c & 0xF]};
                    pen = PutText(std::string_view(escape, 6), pen, out);
                }
            }
        }
        pen = PutText(text.substr(plain), pen, out);
    }
    return {PutChar('"', pen, out), true};
}

// A string as nlohmann writes it: `whole`'s own text (replacement characters) when it is not valid UTF-8.
[[gnu::always_inline]] inline Pen PutString(std::string_view text, const NetJson& whole, Pen pen, TextWriter& out) {
    const Quoted quoted = PutQuoted(text, pen, out);
    if (quoted.written) [[likely]] return quoted.pen;
    return PutText(NetJsonText(whole), quoted.pen, out);
}

// The two digits of each number below 100.
constexpr auto DigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Inline where a value is written: the numbers of a request (counts, codes, flags) are mostly one or two digits,
// written straight; the rest as the library writes them.
template <typename Integer>
[[gnu::always_inline]] inline Pen PutInteger(Integer value, Pen pen, TextWriter& out) {
    constexpr size_t MostDigits = 20;  // and a sign
    pen = out.room(pen, MostDigits + 1);
    char* to = reinterpret_cast<char*>(pen.at);
    if (value >= 0 && value < 10) {
        to[0] = static_cast<char>('0' + value);
        pen.at += 1;
    } else if (value >= 0 && value < 100) {
        std::memcpy(to, &DigitPairs[2 * static_cast<size_t>(value)], 2);
        pen.at += 2;
    } else {
        pen.at += std::to_chars(to, to + MostDigits + 1, value).ptr - to;
    }
    return pen;
}

Pen Put(const NetJson& value, Pen pen, TextWriter& out);

// Every value but an object or an array.
[[gnu::always_inline]] inline Pen PutScalar(const NetJson& value, Pen pen, TextWriter& out) {
    switch (value.type()) {
        case ValueType::string: return PutString(*value.get_ptr<const NetJson::string_t*>(), value, pen, out);
        case ValueType::boolean: return PutText(*value.get_ptr<const NetJson::boolean_t*>() ? "true" : "false", pen, out);
        case ValueType::null: return PutText("null", pen, out);
        case ValueType::number_integer: return PutInteger(*value.get_ptr<const NetJson::number_integer_t*>(), pen, out);
        case ValueType::number_unsigned: return PutInteger(*value.get_ptr<const NetJson::number_unsigned_t*>(), pen, out);
        case ValueType::object:
        case ValueType::array:
        case ValueType::number_float:
        case ValueType::binary:
        case ValueType::discarded: break;
    }
    return PutText(NetJsonText(value), pen, out);
}

// A member's value or an item: the strings and numbers a body is mostly made of are written here, without a
// call and a new frame for each; only what nests goes round through Put.
[[gnu::always_inline]] inline Pen PutValue(const NetJson& value, Pen pen, TextWriter& out) {
    return value.is_structured() ? Put(value, pen, out) : PutScalar(value, pen, out);
}

Pen Put(const NetJson& value, Pen pen, TextWriter& out) {
    if (value.is_object()) {
        pen = PutChar('{', pen, out);
        const NetJson::object_t& members = *value.get_ptr<const NetJson::object_t*>();
        for (auto it = members.begin(); it != members.end(); ++it) {
            if (it != members.begin()) {
                // The member before, now that another follows: the last one goes with the closing brace.
                out.piece(pen);
                pen = PutChar(',', pen, out);
            }
            const Quoted key = PutQuoted(it->first, pen, out);
            pen = key.written ? key.pen : PutText(NetJsonText(NetJson(it->first)), key.pen, out);
            pen = PutChar(':', pen, out);
            pen = PutValue(it->second, pen, out);
        }
        return PutChar('}', pen, out);
    }
    if (value.is_array()) {
        pen = PutChar('[', pen, out);
        bool first = true;
        for (const NetJson& item : *value.get_ptr<const NetJson::array_t*>()) {
            if (!first) pen = PutChar(',', pen, out);
            first = false;
            pen = PutValue(item, pen, out);
        }
        return PutChar(']', pen, out);
    }
    return PutScalar(value, pen, out);
}

} // namespace

void NetJsonAppendText(const NetJson& value, std::vector<uint8_t>& out) {
    TextWriter writer(out);
    writer.finish(Put(value, writer.pen(), writer));
}

void NetJsonAppendText(const NetJson& value, std::vector<uint8_t>& out, NetTextPieces pieces) {
    TextWriter writer(out, pieces);
    writer.finish(Put(value, writer.pen(), writer));
}
