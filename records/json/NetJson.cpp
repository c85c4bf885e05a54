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

// Writes the text straight into the output vector, kept longer than what is written (zeros, cut off at the
// end): no byte is copied again once written, so a piece handed on is changed (enciphered) where it stays.
class TextWriter {
public:
    explicit TextWriter(std::vector<uint8_t>& out, NetTextPieces pieces = {})
        : _out(out), _pieces(pieces), _used(out.size()), _handed(out.size()) {
        // The room already reserved (up to a buffer's worth: no more zeros than a typical text needs), or a
        // little more.
        _out.resize(std::clamp(_out.capacity(), _used + MinRoom, _used + Capacity));
        _room = _out.data();
        _size = _out.size();
    }
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    /// Room for `n` more bytes at once: where they go; commit() counts them.
    uint8_t* room(size_t n) {
        if (n > _size - _used) grow(n);
        return _room + _used;
    }
    void commit(size_t n) { _used += n; }
    /// The longest string written in place before it is known to need no escapes.
    static constexpr size_t Capacity = 512;

    void put(char c) {
        if (_used == _size) grow(1);
        _room[_used++] = static_cast<uint8_t>(c);
    }
    [[gnu::always_inline]] void put(std::string_view text) {
        copy(room(text.size()), text.data(), text.size());
        _used += text.size();
    }
    /// Hands on what is left and cuts the vector to the text.
    void finish() {
        handOn();
        _out.resize(_used);
    }
    /// Hands the bytes written since the last piece on. Called after every member of an object but the last
    /// (which goes with the closing brace), however short: the enciphering of a piece is a long chain of
    /// dependent steps, and only work that comes soon after it in the program runs beside it, so the writing
    /// of the next member waits least behind a small piece.
    void piece() { handOn(); }

private:
    static constexpr size_t MinRoom = 64;

    void handOn() {
        if (!_pieces.take || _used == _handed) return;
        _pieces.take(_pieces.context, std::span<uint8_t>(_room + _handed, _used - _handed));
        _handed = _used;
    }
    void grow(size_t n) {
        _out.resize(std::max(_size * 2, _used + n + MinRoom));
        _room = _out.data();
        _size = _out.size();
    }

    // Keys, numbers and short strings are a few bytes each: copied inline, without a call.
    static void copy(uint8_t* to, const char* from, size_t n) {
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

    std::vector<uint8_t>& _out;
    NetTextPieces _pieces;
    uint8_t* _room = nullptr;  ///< the vector's bytes
    size_t _size = 0;          ///< and their count, the text and the room after it
    size_t _used;              ///< bytes of the vector in use (what was there and the text so far)
    size_t _handed;            ///< bytes of the vector already handed to `_pieces` (or there before)
};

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

// The quoted string with nlohmann's escapes (ensure_ascii off); false, with nothing written, for a string that
// is not valid UTF-8.
bool PutQuotedChecked(std::string_view text, TextWriter& out);

// The common case inline, where it is written: a plain ASCII string, in place, quotes and all; anything else
// is written again by PutQuotedChecked, over it.
[[gnu::always_inline]] inline bool PutQuoted(std::string_view text, TextWriter& out) {
    const size_t n = text.size();
    if (n + 2 <= TextWriter::Capacity) {
        uint8_t* to = out.room(n + 2);
        to[0] = '"';
        if (CopyPlainAscii(reinterpret_cast<const unsigned char*>(text.data()), n, to + 1)) {
            to[n + 1] = '"';
            out.commit(n + 2);
            return true;
        }
    }
    return PutQuotedChecked(text, out);
}

[[gnu::noinline]] bool PutQuotedChecked(std::string_view text, TextWriter& out) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    const StringKind kind = Classify(s, n);
    if (kind == StringKind::Invalid) return false;
    out.put('"');
    if (kind == StringKind::Plain) {
        out.put(text);
    } else {
        static constexpr char Hex[] = "0123456789abcdef";
        size_t plain = 0;  // start of the bytes not yet written
        for (size_t i = 0; i < n; ++i) {
            const unsigned char c = s[i];
            if (!NeedsEscape(c)) continue;
            out.put(text.substr(plain, i - plain));
            plain = i + 1;
            switch (c) {
                case '"': out.put("\\\""); break;
                case '\\': out.put("\\\\"); break;
                case 0x08: out.put("\\b"); break;
                case 0x09: out.put("\\t"); break;
                case 0x0A: out.put("\\n"); break;
                case 0x0C: out.put("\\f"); break;
                case 0x0D: out.put("\\r"); break;
                default: {
                    const char escape[6] = {'\\', 'u', '0', '0', Hex[c >> 4], Hex[c & 0xF]};
                    out.put(std::string_view(escape, 6));
                }
            }
        }
        out.put(text.substr(plain));
    }
    out.put('"');
    return true;
}

template <typename Integer>
void PutInteger(Integer value, TextWriter& out) {
    constexpr size_t MostDigits = 20;  // and a sign
    char* to = reinterpret_cast<char*>(out.room(MostDigits + 1));
    out.commit(static_cast<size_t>(std::to_chars(to, to + MostDigits + 1, value).ptr - to));
}

void Put(const NetJson& value, TextWriter& out) {
    switch (value.type()) {
        case ValueType::object: {
            out.put('{');
            const NetJson::object_t& members = *value.get_ptr<const NetJson::object_t*>();
            for (auto it = members.begin(); it != members.end(); ++it) {
                if (it != members.begin()) {
                    // The member before, now that another follows: the last one goes with the closing brace.
                    out.piece();
                    out.put(',');
                }
                if (!PutQuoted(it->first, out)) out.put(NetJsonText(NetJson(it->first)));
                out.put(':');
                Put(it->second, out);
            }
            out.put('}');
            return;
        }
        case ValueType::array: {
            out.put('[');
            bool first = true;
            for (const NetJson& item : *value.get_ptr<const NetJson::array_t*>()) {
                if (!first) out.put(',');
                first = false;
                Put(item, out);
            }
            out.put(']');
            return;
        }
        case ValueType::string:
            if (!PutQuoted(*value.get_ptr<const NetJson::string_t*>(), out)) out.put(NetJsonText(value));
            return;
        case ValueType::boolean: out.put(*value.get_ptr<const NetJson::boolean_t*>() ? "true" : "false"); return;
        case ValueType::null: out.put("null"); return;
        case ValueType::number_integer: PutInteger(*value.get_ptr<const NetJson::number_integer_t*>(), out); return;
        case ValueType::number_unsigned: PutInteger(*value.get_ptr<const NetJson::number_unsigned_t*>(), out); return;
        case ValueType::number_float:
        case ValueType::binary:
        case ValueType::discarded: out.put(NetJsonText(value)); return;
    }
}

} // namespace

void NetJsonAppendText(const NetJson& value, std::vector<uint8_t>& out) {
    TextWriter writer(out);
    Put(value, writer);
    writer.finish();
}

void NetJsonAppendText(const NetJson& value, std::vector<uint8_t>& out, NetTextPieces pieces) {
    TextWriter writer(out, pieces);
    Put(value, writer);
    writer.finish();
}
