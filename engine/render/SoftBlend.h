// SoftBlend: alpha blending on the CPU into 32-bit pixel rows (fills and image copies), for software rendering.
#pragma once

#include <cstdint>

#include "engine/render/ClipRegion.h"

namespace engine {

/// Pixels of four bytes in blue, green, red, alpha order (32-bit ARGB words on a little-endian machine), straight
/// alpha, rows `pitch` bytes apart. Not owned.
struct PixelRows {
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

/// A colour or a colour multiplier, 0..255 per channel.
struct Rgba8 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

/// Blends `color` over the pixels of `area` that lie inside `clip` and `target`: each colour channel becomes
/// (c * a + d * (255 - a)) / 255 and alpha a + d * (255 - a) / 255, rounded to the nearest.
void BlendFill(PixelRows target, PixelRect area, PixelRect clip, Rgba8 color);

/// Blends `image` (read only) with its top-left corner at (`x`, `y`) over the pixels inside `clip` and `target`,
/// each of its channels first multiplied by `mod` / 255; the blend is BlendFill's with the pixel's own alpha.
void BlendImage(PixelRows target, int x, int y, const PixelRows& image, PixelRect clip, Rgba8 mod);

} // namespace engine
