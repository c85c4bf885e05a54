// A one-pass reader for reply texts that writes the full parser's own document layout.
#pragma once

#include <simdjson.h>

#include <cstddef>
#include <cstdint>

namespace net_small_read {

/// Texts up to this many bytes are tried here first: up to about this size one pass costs less than the full
/// parser's two, whose fixed cost per document it spares (a reply of a few mails still reads faster here);
/// beyond it the full parser's block-wise first pass wins. Texts without padding behind them are copied to the
/// stack first.
inline constexpr size_t MaxSize = 1024;
/// Readable bytes a padded text has after its end (their values do not matter).
inline constexpr size_t Padding = 64;
/// Deeper nesting is left to the full parser.
inline constexpr size_t MaxDepth = 64;

/// Reads `text` into `document` exactly as the full parser would lay it out (the same words and string
/// bytes), so every view reads it the same way. False when the text holds anything this pass leaves to the
/// full parser: any error, escapes of code points, integers beyond the 64-bit ranges, "-0", deep nesting, a
/// text beyond MaxSize, a processor without 256-bit vectors; the document's contents are then undefined.
/// `document` must have capacity for `size` bytes. `padded`: Padding readable bytes follow the text; without
/// them nothing past `text + size` is read.
bool Read(simdjson::dom::document& document, const uint8_t* text, size_t size, bool padded = false);

} // namespace net_small_read
