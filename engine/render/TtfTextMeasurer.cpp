// Text metrics through SDL_ttf.
#include "engine/render/TtfTextMeasurer.h"

#include <SDL_ttf.h>

#include <string>

namespace engine {

Vector2 TtfTextMeasurer::Measure(std::string_view utf8, float fontSize, bool bold) const {
    TTF_Font* font = _fonts.Font(fontSize, bold);
    if (!font) return _fallback.Measure(utf8, fontSize, bold);
    float height = static_cast<float>(TTF_FontHeight(font));
    if (utf8.empty()) return {0, height};
    // SDL_ttf stops at a NUL byte; a run never holds one on purpose, so measure up to it as it would draw.
    std::string text(utf8.substr(0, utf8.find('\0')));
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return _fallback.Measure(utf8, fontSize, bold);
    return {static_cast<float>(w), height};
}

float TtfTextMeasurer::LineHeight(float fontSize, bool bold) const {
    TTF_Font* font = _fonts.Font(fontSize, bold);
    if (!font) return _fallback.LineHeight(fontSize, bold);
    return static_cast<float>(TTF_FontLineSkip(font));
}

} // namespace engine
