// Rectangle crops of textures.
#include "core/atlas/Texture2DExtensions.h"

#include <algorithm>
#include <cstdint>

namespace {

/// The start and clipped length of one axis. Sums are taken in 64 bits: a far-off rectangle must clip, not wrap.
void ClipAxis(int start, int length, int sourceLength, int& origin, int64_t& clipped) {
    origin = std::max(start, 0);
    clipped = length;
    if (int64_t{start} + length > sourceLength) clipped = int64_t{sourceLength} - origin;
    else if (start < 0) clipped = int64_t{length} + start;
}

} // namespace

std::optional<engine::Texture2D> Texture2DExtensions::CropTexture(const engine::Texture2D& source, int left, int top,
                                                                  int width, int height) {
    int x0 = 0, y0 = 0;
    int64_t w = 0, h = 0;
    ClipAxis(left, width, source.Width(), x0, w);
    ClipAxis(top, height, source.Height(), y0, h);
    if (w <= 0 || h <= 0) return std::nullopt;

    engine::Texture2D cropped(static_cast<int>(w), static_cast<int>(h));
    for (int i = 0; i < cropped.Height(); ++i)
        for (int j = 0; j < cropped.Width(); ++j) cropped.SetPixel(j, i, source.GetPixel(x0 + j, y0 + i));
    return cropped;
}
