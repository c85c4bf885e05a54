// Opening and caching SDL_ttf fonts.
#include "engine/render/FontLibrary.h"

#include <SDL_ttf.h>

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

FontLibrary::FontLibrary(FontSettings settings) : settings_(std::move(settings)) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) Log::Error(std::string("font library: TTF_Init failed: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ttfReady_) TTF_Quit();
}

int FontLibrary::PixelSize(float fontSize) {
    if (!std::isfinite(fontSize) || fontSize < 1) return 1;
    if (fontSize > kMaxPixelSize) return kMaxPixelSize;
    return static_cast<int>(std::lround(fontSize));
}

_TTF_Font* FontLibrary::Open(const std::string& path, int size) {
    if (!ttfReady_ || path.empty()) return nullptr;
    return TTF_OpenFont(path.c_str(), size);
}

_TTF_Font* FontLibrary::Font(float fontSize, bool bold) {
    int size = PixelSize(fontSize);
    auto key = std::make_pair(size, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = nullptr;
    if (bold) {
        font = Open(settings_.boldPath, size);
        if (!font) {
            if (!reportedBold_) {
                reportedBold_ = true;
                Log::Warning("font library: bold font '" + settings_.boldPath +
                             "' does not open; bold text uses the regular font made bold");
            }
            font = Open(settings_.regularPath, size);
            if (font) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        }
    } else {
        font = Open(settings_.regularPath, size);
    }
    if (!font && !reportedRegular_) {
        reportedRegular_ = true;
        Log::Error("font library: font '" + settings_.regularPath + "' does not open (" + TTF_GetError() +
                   "); text is not drawn");
    }
    // A failure is cached too, so a missing file costs one attempt per size, not one per frame.
    fonts_[key] = font;
    return font;
}

bool FontLibrary::Available() { return Font(16, false) != nullptr; }

} // namespace engine
