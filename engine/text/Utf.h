// UTF-8 <-> UTF-16 conversion and code-point walking; malformed input becomes U+FFFD, never an error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// The replacement character written for every malformed sequence.
inline constexpr char32_t kReplacementChar = 0xFFFD;

/// Decodes the code point at `pos` and advances `pos` past it; a malformed byte yields U+FFFD and advances by one.
char32_t ReadCodePoint(std::string_view text, size_t& pos);
/// Appends the UTF-8 form of `cp` (a surrogate or out-of-range value is written as U+FFFD).
void AppendUtf8(std::string& out, char32_t cp);
/// Appends the UTF-16 form of `cp`.
void AppendUtf16(std::u16string& out, char32_t cp);

std::u16string Utf8ToUtf16(std::string_view text);
/// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
/// Number of UTF-16 code units the text takes (the length game texts are measured in).
size_t Utf16Length(std::string_view text);
/// Number of code points.
size_t CodePointCount(std::string_view text);

} // namespace engine
