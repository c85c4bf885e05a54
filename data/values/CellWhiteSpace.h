// White space of cell and server texts: every Unicode white-space character, in UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// Byte length of the white-space character starting at `text[at]`, or 0 when none starts there.
/// White space is ASCII tab to carriage return and space, U+0085, U+00A0, U+1680, U+2000 to U+200A,
/// U+2028, U+2029, U+202F, U+205F and U+3000; other bytes, malformed UTF-8 included, are text.
std::size_t WhiteSpaceLengthAt(std::string_view text, std::size_t at);

/// The text with every white-space character removed.
std::string RemoveCellWhiteSpace(std::string_view text);

/// The text without leading and trailing white space.
std::string_view TrimCellWhiteSpace(std::string_view text);
