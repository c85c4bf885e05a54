// SoftTriangle: textured triangles blended on the CPU into 32-bit pixel rows, pixel for pixel as SDL2's software
// renderer rasterises them, but a row span at a time instead of a division per pixel.
#pragma once

#include <cstdint>

#include "engine/render/SoftBlend.h"

namespace engine {

/// Texture pixels of four bytes in red, green, blue, alpha order, rows `width` * 4 bytes apart. Not owned.
struct RgbaTexture {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};

/// One corner of a triangle: screen pixels, 0..1 texture coordinates from the texture's top-left, colour.
struct TriangleCorner {
    float x = 0, y = 0;
    float u = 0, v = 0;
    Rgba8 color;
};

/// Blends `texture` mapped onto the triangle a, b, c over the pixels of `target` inside `clip`: the same pixels,
/// texels and blend (texel times the colour, then over what is below) as SDL2's software renderer gives the same
/// triangle with a blended texture. Returns false, drawing nothing, for what it leaves to SDL: corners of different
/// colours, texels outside the texture, corners beyond the coordinate range SDL's integer arithmetic holds.
bool BlendTriangle(PixelRows target, PixelRect clip, const RgbaTexture& texture, const TriangleCorner& a,
                   const TriangleCorner& b, const TriangleCorner& c);

} // namespace engine
