// Differential check of the small-text reader against the full parser: shared by its tests and its fuzz target.
#pragma once

#include <simdjson.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "records/json/NetSmallRead.h"

namespace small_read_comparison {

namespace dom = simdjson::dom;

// Left means the small reader declined the text, which counts as no difference whatever the full
// parser made of it. Taken means both built the same tape and strings. Differs, also returned when
// allocation fails, is the one outcome that sets `why`.
enum class Outcome { Left, Taken, Differs };

// The full parser's document and the small reader's for `text`; `why` says where they differ.
inline Outcome Compare(std::string_view text, std::string& why) {
    dom::parser parser;
    dom::document full;
    dom::element root;
    const simdjson::error_code error = parser.parse_into_document(full, text.data(), text.size()).get(root);

    dom::document small;
    // Asks for at least one byte, since simdjson frees the buffers at capacity 0.
    if (small.allocate(text.size() == 0 ? 1 : text.size()) != simdjson::SUCCESS) {
        why = "no memory";
        return Outcome::Differs;
    }
    if (!net_small_read::Read(small, reinterpret_cast<const uint8_t*>(text.data()), text.size()))
        return Outcome::Left;
    // Must precede the comparison: after a failed parse the full tape holds no finished document.
    if (error != simdjson::SUCCESS) {
        why = std::string("taken, but the full parser refuses it: ") + simdjson::error_message(error);
        return Outcome::Differs;
    }
    // The root word's low 56 bits hold the tape's word count: `[1]` gives 6 (root, open, tag,
    // value, close, root).
    const uint64_t words = full.tape[0] & 0xFFFFFFFFFFFFFFull;
    for (uint64_t i = 0; i < words; ++i) {
        if (small.tape[i] != full.tape[i]) {
            why = "word " + std::to_string(i) + " differs";
            return Outcome::Differs;
        }
        if ((full.tape[i] >> 56) == '"') {
            // The tape words already matched, so this offset fits both string buffers.
            const uint64_t at = full.tape[i] & 0xFFFFFFFFFFFFFFull;
            uint32_t length;
            std::memcpy(&length, &full.string_buf[at], sizeof length);
            // Covers the 4-byte length, the characters and the closing NUL: 7 bytes for "ab".
            if (std::memcmp(&small.string_buf[at], &full.string_buf[at], sizeof length + length + 1) != 0) {
                why = "string at word " + std::to_string(i) + " differs";
                return Outcome::Differs;
            }
        }
        const auto kind = static_cast<char>(full.tape[i] >> 56);
        if (kind == 'l' || kind == 'u' || kind == 'd') {
            // Stepping past the raw value keeps its top byte from being read as a tag.
            ++i;  // the number's own word
            if (small.tape[i] != full.tape[i]) {
                why = "number at word " + std::to_string(i - 1) + " differs";
                return Outcome::Differs;
            }
        }
    }
    return Outcome::Taken;
}

} // namespace small_read_comparison
