// Town chat bubble lines, counted in code points.
#include "screens/town/TownChatText.h"

namespace {

/// Bytes of the UTF-8 sequence starting at `text[i]`: the lead byte's length when its continuation bytes follow,
/// else 1 (a stray byte is one character, so a broken text still ends up broken into lines).
size_t SequenceLength(std::string_view text, size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 1;
    if (lead >= 0xF0 && lead < 0xF8) length = 4;
    else if (lead >= 0xE0) length = lead < 0xF0 ? 3 : 1;
    else if (lead >= 0xC0) length = 2;
    if (i + length > text.size()) return 1;
    for (size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    return length;
}

} // namespace

std::string BreakTownChatLines(std::string_view text, size_t lineLength) {
    std::string out;
    out.reserve(text.size() + text.size() / 8 + 1);
    size_t onLine = 0;
    for (size_t i = 0; i < text.size();) {
        if (lineLength > 0 && onLine == lineLength) {
            out.push_back('\n');
            onLine = 0;
        }
        const size_t n = SequenceLength(text, i);
        out.append(text.substr(i, n));
        i += n;
        ++onLine;
    }
    return out;
}
