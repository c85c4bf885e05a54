// Number tokens of table cells and server texts: strict 32-bit decimal integers.
#pragma once

#include <cstdint>
#include <string_view>

/// Reads a 32-bit decimal integer with an optional leading sign ("+" or "-") and nothing else.
/// Returns false, leaving `out` unchanged, for an empty token, any other character or a value outside 32 bits.
bool TryParseInt32(std::string_view text, int32_t& out);
