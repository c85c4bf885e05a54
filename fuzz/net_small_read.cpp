// Fuzz target: the small-text reader against the full parser on the same text. What it takes must be laid out
// word for word and byte for byte as the full parser lays it out; it must take nothing the full parser refuses.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tests/support/SmallReadComparison.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > net_small_read::MaxSize) return 0;
    std::string why;
    if (small_read_comparison::Compare(std::string_view(reinterpret_cast<const char*>(data), size), why) ==
        small_read_comparison::Outcome::Differs) {
        std::fprintf(stderr, "%s\n", why.c_str());
        std::abort();
    }
    return 0;
}
