// Fallback text metrics.
#include "engine/ui/TextMeasure.h"

#include "engine/loop/Application.h"
#include "engine/text/Utf.h"

namespace engine {

namespace {
/// The measurer of one run, kept by the Application.
struct Measurers {
    ITextMeasurer* installed = nullptr;
    FallbackTextMeasurer fallback;
};

// Both ends of each range belong to it. Advance asks this only for code points from 0x80 on that
// are not combining.
bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Besides combining marks this takes in the zero-width space, non-joiner and joiner and U+FEFF, so
// none of them widens a line.
bool IsCombining(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0xFE20 && c <= 0xFE2F) || c == 0x200B || c == 0x200C || c == 0x200D || c == 0xFEFF;
}
} // namespace

float FallbackTextMeasurer::Advance(char32_t c, float fontSize) {
    if (c == ' ') return 0.3f * fontSize;
    // Must come before the control check, which would give the tab no width.
    if (c == '\t') return 1.2f * fontSize;
    if (c < 0x20 || c == 0x7F) return 0;
    if (c < 0x80) return 0.55f * fontSize;
    if (IsCombining(c)) return 0;
    if (IsWide(c)) return fontSize;
    return 0.6f * fontSize;
}

// Adds up advances without kerning: "ab " at size 20 is 11 + 11 + 6 = 28 wide, or 29.4 in bold,
// and 24 high. Empty text has no width but keeps the full line height.
Vector2 FallbackTextMeasurer::Measure(std::string_view utf8, float fontSize, bool bold) const {
    float width = 0;
    size_t pos = 0;
    while (pos < utf8.size()) width += Advance(ReadCodePoint(utf8, pos), fontSize);
    if (bold) width *= 1.05f;
    return {width, LineHeight(fontSize, bold)};
}

float FallbackTextMeasurer::LineHeight(float fontSize, bool) const { return 1.2f * fontSize; }

ITextMeasurer& CurrentTextMeasurer() {
    Measurers& m = ApplicationStore<Measurers>();
    return m.installed ? *m.installed : m.fallback;
}

void SetTextMeasurer(ITextMeasurer* measurer) { ApplicationStore<Measurers>().installed = measurer; }

} // namespace engine
