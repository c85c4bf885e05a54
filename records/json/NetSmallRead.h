// A one-pass reader for small reply texts that writes the full parser's own document layout.
#pragma once

#include <simdjson.h>

#include <cstddef>
#include <cstdint>

namespace net_small_read {

/// Texts up to this many bytes are tried here first: below it one scalar pass costs less than the full
/// parser's fixed cost per document; above it the full parser's block-wise passes win.
inline constexpr size_t MaxSize = 96;
/// Deeper nesting is left to the full parser.
inline constexpr size_t MaxDepth = 64;

/// Reads `text` into `document` exactly as the full parser would lay it out (the same words and string
/// bytes), so every view reads it the same way. False when the text holds anything this pass leaves to the
/// full parser: any error, escapes of code points, integers beyond the 64-bit ranges, "-0", deep nesting;
/// the document's contents are then undefined. `document` must have capacity for `size` bytes; nothing past
/// `text + size` is read.
bool Read(simdjson::dom::document& document, const uint8_t* text, size_t size);

} // namespace net_small_read
