// UTF-8 decoding for the file readers and writers: one code point at a time, malformed input reported.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine::filetext {

/// Decodes the code point at `at` and moves `at` past it; nullopt (and `at` past the bad byte) on malformed,
/// overlong or surrogate encodings.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& at);

} // namespace engine::filetext
