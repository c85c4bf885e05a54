// White space of cell and server texts: every Unicode white-space character, in UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

/// Whether a white-space character can start with byte `b`; most bytes are settled by this alone.
constexpr bool CanStartCellWhiteSpace(unsigned char b) {
    return b == 0x20 || (b >= 0x09 && b <= 0x0D) || b == 0xC2 || (b >= 0xE1 && b <= 0xE3);
}

/// CanStartCellWhiteSpace as one flag per byte value, for scans that test every byte of a text.
inline constexpr std::array<unsigned char, 256> kCellWhiteSpaceLead = [] {
    std::array<unsigned char, 256> lead{};
    for (unsigned b = 0; b < 256; ++b) lead[b] = CanStartCellWhiteSpace(static_cast<unsigned char>(b)) ? 1 : 0;
    return lead;
}();

/// Byte length of the white-space character starting at `text[at]`, or 0 when none starts there.
/// White space is ASCII tab to carriage return and space, U+0085, U+00A0, U+1680, U+2000 to U+200A,
/// U+2028, U+2029, U+202F, U+205F and U+3000; other bytes, malformed UTF-8 included, are text.
std::size_t WhiteSpaceLengthAt(std::string_view text, std::size_t at);

/// The text with every white-space character removed.
std::string RemoveCellWhiteSpace(std::string_view text);

/// The text without leading and trailing white space.
std::string_view TrimCellWhiteSpace(std::string_view text);
