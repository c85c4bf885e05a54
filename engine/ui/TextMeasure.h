// Text metrics: the measurer interface the UI lays text out with, and the deterministic fallback used headless.
#pragma once

#include <string_view>

#include "engine/base/Math.h"

namespace engine {

/// Measures single-line runs of UTF-8 text. A renderer with real fonts installs its own.
class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    /// Width and height in pixels of one line of `utf8` at `fontSize` pixels; line breaks are not interpreted.
    virtual Vector2 Measure(std::string_view utf8, float fontSize, bool bold) const = 0;
    /// Distance between the baselines of two lines at `fontSize`.
    virtual float LineHeight(float fontSize, bool bold) const = 0;
};

/// Fixed advance per code point class, so layouts are the same on every machine:
/// space 0.3, other ASCII 0.55, wide scripts (Hangul, CJK, full-width) 1.0, combining marks 0, the rest 0.6 of the
/// font size; bold adds 5 %. Line height 1.2 of the font size. Invalid UTF-8 bytes count as one replacement each.
class FallbackTextMeasurer final : public ITextMeasurer {
public:
    Vector2 Measure(std::string_view utf8, float fontSize, bool bold) const override;
    float LineHeight(float fontSize, bool bold) const override;
    /// Advance of one code point at `fontSize`, before bold.
    static float Advance(char32_t codePoint, float fontSize);
};

/// The measurer the UI uses: the one installed in the current Application, else its FallbackTextMeasurer.
ITextMeasurer& CurrentTextMeasurer();
/// Installs `measurer` (not owned; nullptr goes back to the fallback). Layouts measured before keep their sizes
/// until they are rebuilt.
void SetTextMeasurer(ITextMeasurer* measurer);

} // namespace engine
