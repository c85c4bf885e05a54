// Fallback text metrics and the UTF-8 decoder shared by the UI text code.
#include "engine/ui/TextMeasure.h"

namespace engine {

namespace {
ITextMeasurer* g_installed = nullptr;

bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool IsCombining(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0xFE20 && c <= 0xFE2F) || c == 0x200B || c == 0x200C || c == 0x200D || c == 0xFEFF;
}
} // namespace

char32_t DecodeUtf8(std::string_view s, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; minimum = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; minimum = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; minimum = 0x10000; }
    else { ++pos; return 0xFFFD; }
    if (pos + static_cast<size_t>(extra) >= s.size()) { ++pos; return 0xFFFD; }
    for (int i = 1; i <= extra; ++i) {
        unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) { ++pos; return 0xFFFD; }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++pos; return 0xFFFD; }
    pos += static_cast<size_t>(extra) + 1;
    return cp;
}

float FallbackTextMeasurer::Advance(char32_t c, float fontSize) {
    if (c == ' ') return 0.3f * fontSize;
    if (c == '\t') return 1.2f * fontSize;
    if (c < 0x20 || c == 0x7F) return 0;
    if (c < 0x80) return 0.55f * fontSize;
    if (IsCombining(c)) return 0;
    if (IsWide(c)) return fontSize;
    return 0.6f * fontSize;
}

Vector2 FallbackTextMeasurer::Measure(std::string_view utf8, float fontSize, bool bold) const {
    float width = 0;
    size_t pos = 0;
    while (pos < utf8.size()) width += Advance(DecodeUtf8(utf8, pos), fontSize);
    if (bold) width *= 1.05f;
    return {width, LineHeight(fontSize, bold)};
}

float FallbackTextMeasurer::LineHeight(float fontSize, bool) const { return 1.2f * fontSize; }

ITextMeasurer& CurrentTextMeasurer() {
    static FallbackTextMeasurer fallback;
    return g_installed ? *g_installed : fallback;
}

void SetTextMeasurer(ITextMeasurer* measurer) { g_installed = measurer; }

} // namespace engine
