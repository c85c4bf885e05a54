// SeededRandomSource: Lemire's multiply-and-reject mapping of 32-bit draws onto a range, without bias.
#include "world/math/RandomSource.h"

// Scales a 32-bit draw by the span and takes the high half of the 64-bit product as the offset
// from the minimum, redrawing when the low half falls in the biased part.
int32_t SeededRandomSource::Range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    uint64_t product = uint64_t{static_cast<uint32_t>(_engine())} * span;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < span) {
        // This is 2^32 mod span: for a span of 6 it is 4, so low halves 0 .. 3 are drawn again.
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = uint64_t{static_cast<uint32_t>(_engine())} * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int32_t>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(product >> 32));
}
