// TtfTextMeasurer: text metrics from the fonts the SDL renderer draws with.
#pragma once

#include "engine/render/FontLibrary.h"
#include "engine/ui/TextMeasure.h"

namespace engine {

/// Measures with SDL_ttf at the same whole pixel size the renderer draws at, so layouts fit the drawn text.
/// Without a usable font it answers as FallbackTextMeasurer does.
class TtfTextMeasurer final : public ITextMeasurer {
public:
    /// `fonts` is not owned and must outlive the measurer.
    explicit TtfTextMeasurer(FontLibrary& fonts) : _fonts(fonts) {}
    Vector2 Measure(std::string_view utf8, float fontSize, bool bold) const override;
    float LineHeight(float fontSize, bool bold) const override;

private:
    FontLibrary& _fonts;
    FallbackTextMeasurer _fallback;
};

} // namespace engine
