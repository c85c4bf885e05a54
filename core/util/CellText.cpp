// Strict decimal integer reading for cell tokens.
#include "core/util/CellText.h"

bool TryParseInt32(std::string_view text, int32_t& out) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) return false;
    // Accumulate the magnitude in 64 bits; stop as soon as it leaves the 32-bit range so long digit runs cannot wrap.
    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) return false;
    }
    out = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}
