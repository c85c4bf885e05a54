// CostumePartArt: a fill colour per costume folder, stripes per category folder and an outline.
#include "core/atlas/CostumePartArt.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Depends on the bytes alone, whereas std::hash may differ between libraries. The cast stops a
// signed char from sign-extending and changing the result for non-ASCII text.
uint32_t Hash(std::string_view text) {
    uint32_t h = 2166136261u;
    for (char c : text) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

/// The piece `back` places before the last one of a slash path ("a/b/c/d", 1 -> "c"); empty when there is none.
std::string_view Piece(std::string_view path, size_t back) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t slash; (slash = path.find('/', start)) != std::string_view::npos; start = slash + 1)
        pieces.push_back(path.substr(start, slash - start));
    pieces.push_back(path.substr(start));
    return back < pieces.size() ? pieces[pieces.size() - 1 - back] : std::string_view{};
}

} // namespace

engine::Texture2D CostumePartArt::Make(std::string_view spritePath, int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // For "a/chest/red/x.png" the colour comes from "red" and the stripes from "chest". The file
    // name plays no part, and a path too short for a piece hashes the empty text.
    const uint32_t look = Hash(Piece(spritePath, 1));
    const uint32_t kind = Hash(Piece(spritePath, 2));
    // Seven bits of the hash give 70..197 per channel, so the darkened outline still shows against
    // the fill.
    const auto r = static_cast<uint8_t>(70 + (look & 0x7F));
    const auto g = static_cast<uint8_t>(70 + ((look >> 8) & 0x7F));
    const auto b = static_cast<uint8_t>(70 + ((look >> 16) & 0x7F));
    // One of 4, 6, 8, 10 or 12.
    const int spacing = 4 + static_cast<int>(kind % 5) * 2;
    const int border = std::max(1, std::min(width, height) / 12);
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            const bool edge = x < border || y < border || x >= width - border || y >= height - border;
            // x + y is constant along a diagonal, and halving it makes each stripe two diagonals
            // wide. With spacing 4 the pattern repeats every 8 steps of x + y.
            const bool stripe = ((x + y) / 2) % spacing == 0;
            const float shade = edge ? 0.35f : stripe ? 0.75f : 1.0f;
            p[0] = static_cast<uint8_t>(static_cast<float>(r) * shade);
            p[1] = static_cast<uint8_t>(static_cast<float>(g) * shade);
            p[2] = static_cast<uint8_t>(static_cast<float>(b) * shade);
            p[3] = 255;
        }
    }
    auto texture = engine::Texture2D::FromRgba(width, height, std::move(rgba));
    // If the buffer is refused, the caller still gets a texture of the requested size.
    return texture ? std::move(*texture) : engine::Texture2D(width, height);
}
