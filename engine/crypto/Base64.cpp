// Base64 by table: three bytes to four characters and back, strict about padding and alphabet.
#include "engine/crypto/Base64.h"

#include <array>

namespace engine {
namespace {

// Encoding packs three bytes into a 24-bit number and reads it out as four 6-bit indexes into this
// alphabet; decoding goes the other way through a reverse table built from it at compile time.
// Decode checks each character as it goes and returns an Error at the first fault, so no partial
// result gets out.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeReverse() {
    std::array<int8_t, 256> table{};
    // -1 marks characters outside the alphabet, so Decode can tell them from index 0, the letter
    // A.
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return table;
}
constexpr auto kReverse = MakeReverse();

} // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One or two bytes are left, and the missing ones count as zero bits: a lone 0x4D gives v
        // = 0x4D0000, indexes 19 and 16, and the text "TQ==".
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (rest == 2) v |= uint32_t(bytes[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

Result<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) return Error{"Base64 text of " + std::to_string(text.size()) + " characters is not whole groups"};
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int pad = 0;
        uint32_t v = 0;
        for (size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            if (c == '=') {
                // Padding only in the last group, only in its last two places, and never followed by data.
                if (!last || j < 2) return Error{"Base64 padding inside the text"};
                ++pad;
                // Padding still shifts in six zero bits, so the data bytes keep their places:
                // "TQ==" ends as 0x4D0000 and yields one byte.
                v <<= 6;
                continue;
            }
            if (pad > 0) return Error{"Base64 data after padding"};
            const int8_t d = kReverse[static_cast<uint8_t>(c)];
            if (d < 0) return Error{"not a Base64 character at " + std::to_string(i + j)};
            v = (v << 6) | uint32_t(d);
        }
        out.push_back(uint8_t(v >> 16));
        if (pad < 2) out.push_back(uint8_t(v >> 8));
        if (pad < 1) out.push_back(uint8_t(v));
    }
    return out;
}

} // namespace engine
