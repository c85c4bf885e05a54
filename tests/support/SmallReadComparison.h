// Differential check of the small-text reader against the full parser: shared by its tests and its fuzz target.
#pragma once

#include <simdjson.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "records/json/NetSmallRead.h"

namespace small_read_comparison {

namespace dom = simdjson::dom;

// Left means the small reader declined the text, which counts as no difference whatever the full
// parser made of it. Taken means both built the same tape and strings. Differs, also returned when
// allocation fails, is the one outcome that sets `why`.
enum class Outcome { Left, Taken, Differs };

// Where `small` differs from the full parser's `full`, word for word and string byte for byte; empty if nowhere.
inline std::string Difference(const dom::document& full, const dom::document& small) {
    const uint64_t words = full.tape[0] & 0xFFFFFFFFFFFFFFull;
    for (uint64_t i = 0; i < words; ++i) {
        if (small.tape[i] != full.tape[i]) return "word " + std::to_string(i) + " differs";
        if ((full.tape[i] >> 56) == '"') {
            const uint64_t at = full.tape[i] & 0xFFFFFFFFFFFFFFull;
            uint32_t length;
            std::memcpy(&length, &full.string_buf[at], sizeof length);
            if (std::memcmp(&small.string_buf[at], &full.string_buf[at], sizeof length + length + 1) != 0)
                return "string at word " + std::to_string(i) + " differs";
        }
        const auto kind = static_cast<char>(full.tape[i] >> 56);
        if (kind == 'l' || kind == 'u' || kind == 'd') {
            ++i;  // the number's own word
            if (small.tape[i] != full.tape[i]) return "number at word " + std::to_string(i - 1) + " differs";
        }
    }
    return {};
}

// The last bytes before a page that cannot be read: a read that runs past them faults at once instead of
// reading whatever lies behind.
inline uint8_t* GuardedEnd() {
    static uint8_t* const end = [] {
        const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        const size_t size = (net_small_read::MaxSize + net_small_read::Padding + page - 1) / page * page;
        void* const base = mmap(nullptr, size + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED || mprotect(static_cast<uint8_t*>(base) + size, page, PROT_NONE) != 0) throw std::bad_alloc();
        return static_cast<uint8_t*>(base) + size;
    }();
    return end;
}

// The full parser's document and the small reader's for `text`, read from a copy and in place with padding
// behind it; `why` says where they differ.
inline Outcome Compare(std::string_view text, std::string& why) {
    dom::parser parser;
    dom::document full;
    dom::element root;
    const simdjson::error_code error = parser.parse_into_document(full, text.data(), text.size()).get(root);

    const auto read = [&](dom::document& small, const std::string_view bytes, bool padded) {
        if (small.allocate(text.size() == 0 ? 1 : text.size()) != simdjson::SUCCESS) throw std::bad_alloc();
        return net_small_read::Read(small, reinterpret_cast<const uint8_t*>(bytes.data()), text.size(), padded);
    };
    dom::document small;
    const bool taken = read(small, text, false);
    if (taken && error != simdjson::SUCCESS) {
        why = std::string("taken, but the full parser refuses it: ") + simdjson::error_message(error);
        return Outcome::Differs;
    }
    if (taken && !(why = Difference(full, small)).empty()) return Outcome::Differs;
    // Read in place, the text must read the same whatever its padding holds. Each padding here would carry a
    // read that runs past the end on (a string's close, containers' closes, digits, an atom's rest, space, an
    // escape, a multi-byte sequence), alone or after the rest of a number or an atom.
    struct Fill {
        std::string_view first;
        char rest;
    };
    for (const Fill fill : {Fill{"", '"'}, Fill{"", ']'}, Fill{"", '}'}, Fill{"", '0'}, Fill{"", 'e'}, Fill{"", ' '},
                            Fill{"", '\\'}, Fill{"", '\x80'}, Fill{"0000000", ']'}, Fill{"e", ']'}, Fill{"e", '}'}}) {
        if (text.size() > net_small_read::MaxSize) break;  // left anyway, and the guarded bytes hold no more
        uint8_t* const padded = GuardedEnd() - net_small_read::Padding - text.size();
        if (!text.empty()) std::memcpy(padded, text.data(), text.size());
        std::memset(padded + text.size(), fill.rest, net_small_read::Padding);
        std::memcpy(padded + text.size(), fill.first.data(), fill.first.size());
        const std::string named = std::string(fill.first) + fill.rest;
        dom::document inPlace;
        if (read(inPlace, std::string_view(reinterpret_cast<const char*>(padded), text.size()), true) != taken) {
            why = "read in place with padding of '" + named + "', it is " + (taken ? "left" : "taken");
            return Outcome::Differs;
        }
        if (taken && !(why = Difference(full, inPlace)).empty()) {
            why = "read in place with padding of '" + named + "': " + why;
            return Outcome::Differs;
        }
    }
    return taken ? Outcome::Taken : Outcome::Left;
}

} // namespace small_read_comparison
