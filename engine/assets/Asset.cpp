// Asset kinds by file extension.
#include "engine/assets/Asset.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace engine {

namespace {
// Derives an asset kind from the ending of a file name, ignoring case, by trying a fixed table in
// order, so "Item.XML" gives DataAsset and a name without a match gives Unknown.
bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    if (suffix.size() > text.size()) return false;
    // The size check above keeps this start position inside the text. The casts are needed because
    // tolower is undefined for negative char values.
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}
} // namespace

AssetKind AssetKindOf(std::string_view fileName) {
    // A ".png" maps to Texture here; no extension yields Sprite, so a caller that wants one has to
    // convert the kind itself.
    static constexpr std::array<std::pair<std::string_view, AssetKind>, 10> kinds{{
        {".xml", AssetKind::DataAsset},
        {".json", AssetKind::Template},
        {".atlas", AssetKind::Atlas},
        {".png", AssetKind::Texture},
        {".wav", AssetKind::AudioClip},
        {".mp3", AssetKind::AudioClip},
        {".ogg", AssetKind::AudioClip},
        {".txt", AssetKind::Text},
        {".skel", AssetKind::Skeleton},
        {".scene", AssetKind::Scene},
    }};
    for (const auto& [ext, kind] : kinds)
        if (EndsWithNoCase(fileName, ext)) return kind;
    return AssetKind::Unknown;
}

} // namespace engine
