// FontLibrary: the TrueType fonts of the renderer and the text measurer, opened once per pixel size.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

struct _TTF_Font;

namespace engine {

/// Font files; the defaults are Debian's fonts-nanum, which cover Hangul.
struct FontSettings {
    std::string regularPath = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
    /// Bold runs use this file; when it cannot be opened they use the regular file with synthetic bold.
    std::string boldPath = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";
};

/// Owns every opened font; main thread only. Sizes are whole pixels, clamped to 1..kMaxPixelSize.
class FontLibrary {
public:
    static constexpr int kMaxPixelSize = 512;

    explicit FontLibrary(FontSettings settings = {});
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// The whole pixel size a run of `fontSize` is drawn and measured at.
    static int PixelSize(float fontSize);
    /// The font for a size and weight, or nullptr when no font file opens (logged once).
    _TTF_Font* Font(float fontSize, bool bold);
    /// True when the regular font file opens.
    bool Available();
    const FontSettings& Settings() const { return _settings; }

private:
    _TTF_Font* Open(const std::string& path, int size);

    FontSettings _settings;
    std::map<std::pair<int, bool>, _TTF_Font*> _fonts;
    bool _ttfReady = false;
    bool _reportedRegular = false;
    bool _reportedBold = false;
};

} // namespace engine
