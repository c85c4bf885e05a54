// CostumeRepack: packed rectangles to atlas regions, the row packing of part textures and the atlas copy.
#include "world/view/CostumeRepack.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "engine/assets/Texture2D.h"

namespace {

/// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundHalfToEven(float value) {
    // Working from the floor makes negative values follow the same rule: -2.5 has floor -3 and a
    // remainder of 0.5, and as -3 is odd the result is -2.
    const float floor = std::floor(value);
    const float diff = value - floor;
    auto result = static_cast<int64_t>(floor);
    if (diff > 0.5f || (diff == 0.5f && (result % 2) != 0)) ++result;
    return static_cast<int>(result);
}

// Gives the smallest power of two not below the value: 300 becomes 512, 512 stays, and anything up
// to 1 gives 1.
int NextPowerOfTwo(int value) {
    int p = 1;
    while (p < value) p *= 2;
    return p;
}

// Whole pixels in the atlas, with `top` counted from the upper edge. A width of 0 marks a texture
// that was not placed.
struct Placed {
    int left = 0, top = 0, width = 0, height = 0;
};

/// Rows of textures, tallest first, inside `maxSize` square; false when they do not fit.
bool PlaceRows(std::span<const engine::Vector2> sizes, float scale, int padding, int maxSize, std::vector<Placed>& out,
               int& usedWidth, int& usedHeight) {
    // Pack hands in the same vector on every attempt, so results of a failed one are wiped here.
    // Entries stay in input order, whatever order the textures are placed in.
    out.assign(sizes.size(), {});
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Shrinking truncates but never makes a real texture vanish: 3 pixels at scale 0.25 become 1,
    // not 0. Only a size of zero or less gives 0.
    auto scaled = [&](float v) { return v <= 0 ? 0 : std::max(1, static_cast<int>(v * scale)); };
    // Equal heights keep their input order, so the same input always gives the same layout.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return scaled(sizes[a].y) > scaled(sizes[b].y); });
    int x = 0, y = 0, rowHeight = 0;
    usedWidth = usedHeight = 0;
    for (size_t i : order) {
        const int w = scaled(sizes[i].x), h = scaled(sizes[i].y);
        if (w == 0 || h == 0) continue;
        if (w > maxSize || h > maxSize) return false;
        // Padding lies between textures, not at the atlas edges. With maxSize 100 and padding 2, a
        // texture 60 wide puts x at 62; one 50 wide would end at 112 and so starts a new row, 2
        // pixels below the tallest of the last.
        if (x > 0 && x + w > maxSize) {
            y += rowHeight + padding;
            x = 0;
            rowHeight = 0;
        }
        if (y + h > maxSize) return false;
        out[i] = {x, y, w, h};
        usedWidth = std::max(usedWidth, x + w);
        usedHeight = std::max(usedHeight, y + h);
        rowHeight = std::max(rowHeight, h);
        x += w + padding;
    }
    return true;
}

} // namespace

engine::AtlasRegion CostumeRepack::RegionFromPackedRect(const engine::Rect& uv, int pageWidth, int pageHeight,
                                                        const engine::AtlasRegion& reference) {
    const auto W = static_cast<float>(pageWidth);
    const auto H = static_cast<float>(pageHeight);
    engine::Rect r{uv.x * W, uv.y * H, uv.width * W, uv.height * H};
    // Flips the rectangle to count from the top, before truncation. On a 512 x 256 page, the
    // rectangle (0.25, 0.5, 0.25, 0.125) covers 128 x 32 pixels at x 128, and its y becomes 256 -
    // 128 - 32 = 96.
    r.y = H - r.y - r.height;

    engine::AtlasRegion region;
    region.x = static_cast<int>(r.x);
    region.y = static_cast<int>(r.y);
    // A rotated region stores its size as it was before the turn, so 128 x 32 pixels on the page
    // become width 32 and height 128. The texture coordinates below are not exchanged; they
    // describe the page.
    if (reference.rotate) {
        region.width = static_cast<int>(r.height);
        region.height = static_cast<int>(r.width);
    } else {
        region.width = static_cast<int>(r.width);
        region.height = static_cast<int>(r.height);
    }
    // A reference without a size has nothing to scale from: the new region is untrimmed.
    const auto width = static_cast<float>(region.width);
    const auto height = static_cast<float>(region.height);
    // Each axis is scaled by its own ratio. With a reference width of 40, original width 50 and
    // offset 5, a new width of 20 gives original width 25 and offset 2, as 2.5 goes to the even
    // neighbour. The division needs the zero test.
    if (reference.width != 0) {
        const auto refWidth = static_cast<float>(reference.width);
        region.originalWidth = RoundHalfToEven(static_cast<float>(reference.originalWidth) / refWidth * width);
        region.offsetX = static_cast<float>(RoundHalfToEven(reference.offsetX * width / refWidth));
    } else {
        region.originalWidth = region.width;
    }
    if (reference.height != 0) {
        const auto refHeight = static_cast<float>(reference.height);
        region.originalHeight = RoundHalfToEven(static_cast<float>(reference.originalHeight) / refHeight * height);
        region.offsetY = static_cast<float>(RoundHalfToEven(reference.offsetY * height / refHeight));
    } else {
        region.originalHeight = region.height;
    }
    // Left and right are the rectangle's sides; its top (yMax from the bottom) is this engine's v, counted from
    // the top.
    region.u = uv.x;
    region.u2 = uv.x + uv.width;
    region.v = 1 - (uv.y + uv.height);
    region.v2 = 1 - uv.y;
    region.id = reference.id;
    region.name = reference.name;
    region.rotate = reference.rotate;
    region.index = -1;
    return region;
}

CostumeRepack::Packing CostumeRepack::Pack(std::span<const engine::Vector2> sizes, int padding, int maxSize) {
    Packing packing;
    std::vector<Placed> placed;
    int usedWidth = 0, usedHeight = 0;
    float scale = 1;
    // Each retry halves the scale and places everything anew from the original sizes, so
    // truncation does not build up. The lower limit ends the loop even if the textures still do
    // not fit; those left unplaced then get an empty rectangle.
    while (!PlaceRows(sizes, scale, padding, maxSize, placed, usedWidth, usedHeight) && scale > 1.0f / 1024)
        scale *= 0.5f;
    packing.scale = scale;
    // The cap matters when maxSize is not a power of two: 1100 used pixels round up to 2048, but a
    // maxSize of 2000 keeps the page at 2000. It still holds everything, since no placement passes
    // maxSize.
    packing.width = std::min(maxSize, NextPowerOfTwo(std::max(1, usedWidth)));
    packing.height = std::min(maxSize, NextPowerOfTwo(std::max(1, usedHeight)));
    const auto W = static_cast<float>(packing.width);
    const auto H = static_cast<float>(packing.height);
    for (const Placed& p : placed) {
        // An empty rectangle is added instead of skipping the texture, because Blit pairs
        // rectangles and textures by index.
        if (p.width == 0) {
            packing.rects.push_back({});
            continue;
        }
        // Turns the top-based position into one counted from the bottom: on a page 256 high, top
        // 96 and height 32 give 128, stored as 0.5. RegionFromPackedRect and Blit flip it back.
        const auto bottom = static_cast<float>(packing.height - p.top - p.height);
        packing.rects.push_back({static_cast<float>(p.left) / W, bottom / H, static_cast<float>(p.width) / W,
                                 static_cast<float>(p.height) / H});
    }
    return packing;
}

std::shared_ptr<engine::Texture2D> CostumeRepack::Blit(
    const Packing& packing, std::span<const std::shared_ptr<const engine::Texture2D>> textures) {
    const int W = packing.width, H = packing.height;
    // Padding, unused space and the rectangles of skipped textures stay transparent black.
    std::vector<uint8_t> rgba(static_cast<size_t>(W) * static_cast<size_t>(H) * 4, 0);
    for (size_t i = 0; i < textures.size() && i < packing.rects.size(); ++i) {
        const engine::Texture2D* source = textures[i].get();
        const engine::Rect& rect = packing.rects[i];
        if (!source || source->Width() <= 0 || source->Height() <= 0 || rect.width <= 0) continue;
        // Rounding recovers the whole pixels that Pack divided by the page size. Truncating could
        // lose a pixel when the float product lands just below the integer.
        const int left = static_cast<int>(std::lround(rect.x * static_cast<float>(W)));
        const int width = static_cast<int>(std::lround(rect.width * static_cast<float>(W)));
        const int height = static_cast<int>(std::lround(rect.height * static_cast<float>(H)));
        const int top = H - static_cast<int>(std::lround(rect.y * static_cast<float>(H))) - height;
        const auto src = source->Rgba();
        for (int row = 0; row < height; ++row) {
            const int dy = top + row;
            if (dy < 0 || dy >= H) continue;
            // Integer division picks the source row: 64 rows shrunk to 32 map row 5 to 10 and the
            // last row, 31, to 62. As `row` stays below `height`, the result stays below the
            // source height. Columns work the same way.
            const int sy = row * source->Height() / height;
            for (int col = 0; col < width; ++col) {
                const int dx = left + col;
                if (dx < 0 || dx >= W) continue;
                const int sx = col * source->Width() / width;
                const size_t s = (static_cast<size_t>(sy) * static_cast<size_t>(source->Width()) + static_cast<size_t>(sx)) * 4;
                const size_t d = (static_cast<size_t>(dy) * static_cast<size_t>(W) + static_cast<size_t>(dx)) * 4;
                std::copy_n(src.begin() + static_cast<std::ptrdiff_t>(s), 4, rgba.begin() + static_cast<std::ptrdiff_t>(d));
            }
        }
    }
    auto texture = engine::Texture2D::FromRgba(W, H, std::move(rgba));
    // Null when the texture could not be made from the pixels, so callers must check the result.
    return texture ? std::make_shared<engine::Texture2D>(std::move(*texture)) : nullptr;
}
