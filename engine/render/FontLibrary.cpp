// Opening and caching SDL_ttf fonts.
#include "engine/render/FontLibrary.h"

#include <SDL_ttf.h>

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

// Opens SDL_ttf fonts on demand and keeps each result, good or failed, in a map keyed by whole
// pixel size and weight. A lookup rounds the size first, so 15.6 and 16.2 share one font. Callers
// only borrow the returned pointer: the destructor closes the cached fonts, and does so before it
// shuts SDL_ttf down.
FontLibrary::FontLibrary(FontSettings settings) : _settings(std::move(settings)) {
    _ttfReady = TTF_Init() == 0;
    if (!_ttfReady) Log::Error(std::string("font library: TTF_Init failed: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : _fonts)
        if (font) TTF_CloseFont(font);
    if (_ttfReady) TTF_Quit();
}

int FontLibrary::PixelSize(float fontSize) {
    // NaN and infinity count as size 1 too; the test has to come before lround, which has no
    // defined result for them.
    if (!std::isfinite(fontSize) || fontSize < 1) return 1;
    if (fontSize > kMaxPixelSize) return kMaxPixelSize;
    return static_cast<int>(std::lround(fontSize));
}

_TTF_Font* FontLibrary::Open(const std::string& path, int size) {
    if (!_ttfReady || path.empty()) return nullptr;
    return TTF_OpenFont(path.c_str(), size);
}

_TTF_Font* FontLibrary::Font(float fontSize, bool bold) {
    int size = PixelSize(fontSize);
    auto key = std::make_pair(size, bold);
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
    TTF_Font* font = nullptr;
    if (bold) {
        font = Open(_settings.boldPath, size);
        if (!font) {
            if (!_reportedBold) {
                _reportedBold = true;
                Log::Warning("font library: bold font '" + _settings.boldPath +
                             "' does not open; bold text uses the regular font made bold");
            }
            font = Open(_settings.regularPath, size);
            // The style is set on a separately opened copy cached under the bold key, so the
            // regular font of that size stays plain.
            if (font) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        }
    } else {
        font = Open(_settings.regularPath, size);
    }
    if (!font && !_reportedRegular) {
        _reportedRegular = true;
        Log::Error("font library: font '" + _settings.regularPath + "' does not open (" + TTF_GetError() +
                   "); text is not drawn");
    }
    // A failure is cached too, so a missing file costs one attempt per size, not one per frame.
    _fonts[key] = font;
    return font;
}

bool FontLibrary::Available() { return Font(16, false) != nullptr; }

} // namespace engine
