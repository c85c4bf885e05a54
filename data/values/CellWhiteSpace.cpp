// UTF-8 white-space detection, removal and trimming for the bracket language.
#include "data/values/CellWhiteSpace.h"

std::size_t WhiteSpaceLengthAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u; };
    const unsigned b0 = byte(0);
    if (b0 == 0x20 || (b0 >= 0x09 && b0 <= 0x0D)) return 1;
    if (b0 == 0xC2) {
        const unsigned b1 = byte(1);
        return (b1 == 0x85 || b1 == 0xA0) ? 2 : 0;
    }
    if (b0 == 0xE1) return (byte(1) == 0x9A && byte(2) == 0x80) ? 3 : 0;
    if (b0 == 0xE2) {
        const unsigned b1 = byte(1), b2 = byte(2);
        if (b1 == 0x80 && ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF)) return 3;
        if (b1 == 0x81 && b2 == 0x9F) return 3;
        return 0;
    }
    if (b0 == 0xE3) return (byte(1) == 0x80 && byte(2) == 0x80) ? 3 : 0;
    return 0;
}

std::string RemoveCellWhiteSpace(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t skip = CanStartCellWhiteSpace(static_cast<unsigned char>(text[i])) ? WhiteSpaceLengthAt(text, i) : 0;
        if (skip > 0) {
            i += skip;
        } else {
            result.push_back(text[i]);
            ++i;
        }
    }
    return result;
}

std::string_view TrimCellWhiteSpace(std::string_view text) {
    if (text.empty()) return text;
    // Most cells neither start nor end with white space. A trailing white-space character ends in ASCII white
    // space or a continuation byte, so a last byte below 0x80 that is not white space rules it out exactly.
    const auto first = static_cast<unsigned char>(text.front());
    const auto last = static_cast<unsigned char>(text.back());
    if (!CanStartCellWhiteSpace(first) && last < 0x80 && !CanStartCellWhiteSpace(last)) return text;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t skip = WhiteSpaceLengthAt(text, begin);
        if (skip == 0) break;
        begin += skip;
    }
    // Trailing white space is found by scanning forward, since UTF-8 is only decodable from a character start.
    std::size_t end = begin;
    for (std::size_t i = begin; i < text.size();) {
        const std::size_t skip = WhiteSpaceLengthAt(text, i);
        if (skip > 0) {
            i += skip;
        } else {
            ++i;
            end = i;
        }
    }
    return text.substr(begin, end - begin);
}
