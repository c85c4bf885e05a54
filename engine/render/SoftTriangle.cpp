// Textured triangles on the CPU. The rasterisation follows SDL2's software renderer step by step (corners truncated
// to whole pixels in fixed point with one fractional bit, edge functions sampled at pixel centres with its top-left
// bias, texels from barycentric weights by integer division, the blend of its generic blitter), so the pixels are
// the same; the speed comes from finding each row's covered span from the edge functions at once and stepping the
// texel divisions along it by quotient and remainder instead of dividing at every pixel.
#include "engine/render/SoftTriangle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace engine {

namespace {

// Corners, in fixed point with one fractional bit, stay within this of each other so that every edge product fits
// the 32-bit integers the reference arithmetic uses.
constexpr int64_t kMaxSpan = 32000;
constexpr float kMaxCoordinate = 1 << 20;

struct Point {
    int64_t x = 0, y = 0;
};

int64_t Cross(Point a, Point b, int64_t cx, int64_t cy) { return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x); }

// Which edges own the pixels on them: the top and left ones of the triangle's winding.
bool TopLeft(Point a, Point b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

int64_t FloorDiv(int64_t n, int64_t d) { // d > 0
    int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

int64_t CeilDiv(int64_t n, int64_t d) { return -FloorDiv(-n, d); } // d > 0

// x / 255 truncated, exact for 0 <= x <= 65535.
inline uint32_t Div255(uint32_t x) { return (x * 0x8081u) >> 23; }

// A texel coordinate along a span: the numerator steps by `step` a pixel, the coordinate is numerator / area.
struct Stepper {
    int64_t quotient = 0, remainder = 0, stepQuotient = 0, stepRemainder = 0, area = 1;
    Stepper(int64_t numerator, int64_t step, int64_t a) : area(a) {
        quotient = numerator / a;
        remainder = numerator % a;
        stepQuotient = FloorDiv(step, a);
        stepRemainder = step - stepQuotient * a;
    }
    void Next() {
        quotient += stepQuotient;
        remainder += stepRemainder;
        if (remainder >= area) {
            remainder -= area;
            ++quotient;
        }
    }
};

// One texel (red, green, blue, alpha bytes) times `color` blended over one target pixel (blue, green, red, alpha).
template <bool Plain>
inline void BlendTexel(uint8_t* p, const uint8_t* t, Rgba8 color, bool modulateColor, bool modulateAlpha) {
    if constexpr (Plain) {
        uint32_t texel;
        std::memcpy(&texel, t, 4);
        const uint32_t alpha = texel >> 24;
        if (alpha == 0) return;
        if (alpha == 255) {
            // Red and blue change places; green and alpha stay.
            const uint32_t out = (texel & 0xFF00FF00u) | ((texel & 0xFFu) << 16) | ((texel >> 16) & 0xFFu);
            std::memcpy(p, &out, 4);
            return;
        }
    }
    uint32_t sr = t[0], sg = t[1], sb = t[2], sa = t[3];
    if constexpr (!Plain) {
        if (modulateColor) sr = Div255(sr * color.r), sg = Div255(sg * color.g), sb = Div255(sb * color.b);
        if (modulateAlpha) sa = Div255(sa * color.a);
    }
    if (sa < 255) sr = Div255(sr * sa), sg = Div255(sg * sa), sb = Div255(sb * sa);
    const uint32_t keep = 255 - sa;
    p[0] = static_cast<uint8_t>(sb + Div255(keep * p[0]));
    p[1] = static_cast<uint8_t>(sg + Div255(keep * p[1]));
    p[2] = static_cast<uint8_t>(sr + Div255(keep * p[2]));
    p[3] = static_cast<uint8_t>(sa + Div255(keep * p[3]));
}

} // namespace

bool BlendTriangle(PixelRows target, PixelRect clip, const RgbaTexture& texture, const TriangleCorner& a,
                   const TriangleCorner& b, const TriangleCorner& c) {
    const TriangleCorner* corners[3] = {&a, &b, &c};
    const Rgba8 color = a.color;
    auto same = [](Rgba8 p, Rgba8 q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; };
    if (!same(color, b.color) || !same(color, c.color)) return false;
    if (!texture.pixels || texture.width <= 0 || texture.height <= 0) return false;
    Point d[3], s[3];
    for (int i = 0; i < 3; ++i) {
        const TriangleCorner& k = *corners[i];
        for (float v : {k.x, k.y, k.u, k.v})
            if (!(std::abs(v) < kMaxCoordinate)) return false; // also NaN
        if (std::abs(k.u * static_cast<float>(texture.width)) >= kMaxCoordinate ||
            std::abs(k.v * static_cast<float>(texture.height)) >= kMaxCoordinate)
            return false;
        s[i] = {static_cast<int>(k.u * static_cast<float>(texture.width)),
                static_cast<int>(k.v * static_cast<float>(texture.height))};
        d[i] = {static_cast<int64_t>(static_cast<int>(k.x)) * 2, static_cast<int64_t>(static_cast<int>(k.y)) * 2};
    }
    const int64_t minX = std::min({d[0].x, d[1].x, d[2].x}), maxX = std::max({d[0].x, d[1].x, d[2].x});
    const int64_t minY = std::min({d[0].y, d[1].y, d[2].y}), maxY = std::max({d[0].y, d[1].y, d[2].y});
    if (maxX - minX > kMaxSpan || maxY - minY > kMaxSpan) return false;
    int64_t area = Cross(d[0], d[1], d[2].x, d[2].y);
    if (area == 0) return true; // flat: nothing to draw
    // Texels are interpolated up to the largest coordinate included, so the largest is one less.
    {
        const int64_t sMaxX = std::max({s[0].x, s[1].x, s[2].x}), sMinX = std::min({s[0].x, s[1].x, s[2].x});
        const int64_t sMaxY = std::max({s[0].y, s[1].y, s[2].y}), sMinY = std::min({s[0].y, s[1].y, s[2].y});
        for (Point& p : s) {
            if (sMaxX > sMinX && p.x == sMaxX) --p.x;
            if (sMaxY > sMinY && p.y == sMaxY) --p.y;
        }
    }
    for (const Point& p : s)
        if (p.x < 0 || p.y < 0 || p.x >= texture.width || p.y >= texture.height) return false;

    // The bounding box in whole pixels, cut to the clip and the target.
    PixelRect box{static_cast<int>(minX >> 1), static_cast<int>(minY >> 1), static_cast<int>((maxX - minX) >> 1),
                  static_cast<int>((maxY - minY) >> 1)};
    box = PixelRect::Intersect(PixelRect::Intersect(box, clip), {0, 0, target.width, target.height});
    if (box.Empty()) return true;

    const bool clockwise = area > 0;
    area = std::abs(area);
    const int64_t sign = clockwise ? 1 : -1;
    // Edge functions: w0 across the edge 1-2, w1 across 2-0, w2 across 0-1, each stepping per pixel in x and y.
    const int64_t stepX[3] = {sign * 2 * (d[1].y - d[2].y), sign * 2 * (d[2].y - d[0].y), sign * 2 * (d[0].y - d[1].y)};
    const int64_t stepY[3] = {sign * 2 * (d[2].x - d[1].x), sign * 2 * (d[0].x - d[2].x), sign * 2 * (d[1].x - d[0].x)};
    const int64_t px = static_cast<int64_t>(box.x) * 2 + 1, py = static_cast<int64_t>(box.y) * 2 + 1;
    int64_t row[3] = {sign * Cross(d[1], d[2], px, py), sign * Cross(d[2], d[0], px, py),
                      sign * Cross(d[0], d[1], px, py)};
    const int64_t bias[3] = {TopLeft(d[1], d[2], clockwise) ? 0 : -1, TopLeft(d[2], d[0], clockwise) ? 0 : -1,
                             TopLeft(d[0], d[1], clockwise) ? 0 : -1};
    const int64_t s2s0x = s[0].x - s[2].x, s2s1x = s[1].x - s[2].x;
    const int64_t s2s0y = s[0].y - s[2].y, s2s1y = s[1].y - s[2].y;
    // The texel numerators are w0 * s2s0 + w1 * s2s1 + s2 * area; past 32 bits the reference's last product wraps
    // and it reads outside the texture, where the true product draws the texels meant.
    const int64_t baseX = s[2].x * area, baseY = s[2].y * area;
    const int64_t texelStepX = stepX[0] * s2s0x + stepX[1] * s2s1x;
    const int64_t texelStepY = stepX[0] * s2s0y + stepX[1] * s2s1y;

    const bool modulateColor = color.r != 255 || color.g != 255 || color.b != 255;
    const bool modulateAlpha = color.a != 255;
    const bool plain = !modulateColor && !modulateAlpha;
    const size_t texturePitch = static_cast<size_t>(texture.width) * 4;
    auto blend = [&](uint8_t* p, const uint8_t* t) {
        if (plain) BlendTexel<true>(p, t, color, false, false);
        else BlendTexel<false>(p, t, color, modulateColor, modulateAlpha);
    };
    // A mapping that keeps texel columns to pixel columns and texel rows to pixel rows (a sprite or a tile not
    // turned) finds each pixel column's texel column once for the whole triangle and each row's texel row once.
    const bool axisAligned = texelStepY == 0 && stepY[0] * s2s0x + stepY[1] * s2s1x == 0;
    std::vector<int32_t> columns;
    if (axisAligned) {
        columns.resize(static_cast<size_t>(box.w));
        // Floor division all along: where the numerator is negative the pixel is outside the triangle, and
        // inside it floor and the reference's truncation agree.
        const int64_t n0 = row[0] * s2s0x + row[1] * s2s1x + baseX;
        int64_t q = FloorDiv(n0, area), r = n0 - q * area;
        const int64_t dq = FloorDiv(texelStepX, area), dr = texelStepX - dq * area;
        for (int x = 0; x < box.w; ++x) {
            columns[static_cast<size_t>(x)] = static_cast<int32_t>(q);
            q += dq, r += dr;
            if (r >= area) r -= area, ++q;
        }
    }
    for (int y = 0; y < box.h; ++y, row[0] += stepY[0], row[1] += stepY[1], row[2] += stepY[2]) {
        // The covered span: every edge function plus its bias at least 0.
        int64_t first = 0, last = box.w - 1;
        for (int e = 0; e < 3 && first <= last; ++e) {
            const int64_t start = row[e] + bias[e];
            if (stepX[e] > 0) first = std::max(first, CeilDiv(-start, stepX[e]));
            else if (stepX[e] < 0) last = std::min(last, FloorDiv(start, -stepX[e]));
            else if (start < 0) last = -1;
        }
        if (first > last) continue;
        const int64_t w0 = row[0] + first * stepX[0], w1 = row[1] + first * stepX[1];
        uint8_t* p = target.pixels + static_cast<size_t>(box.y + y) * static_cast<size_t>(target.pitch) +
                     static_cast<size_t>(box.x + first) * 4;
        if (axisAligned) {
            const uint8_t* texels =
                texture.pixels + static_cast<size_t>((w0 * s2s0y + w1 * s2s1y + baseY) / area) * texturePitch;
            const int32_t* column = columns.data();
            if (plain) {
                for (int64_t x = first; x <= last; ++x, p += 4)
                    BlendTexel<true>(p, texels + static_cast<size_t>(column[x]) * 4, color, false, false);
            } else {
                for (int64_t x = first; x <= last; ++x, p += 4)
                    BlendTexel<false>(p, texels + static_cast<size_t>(column[x]) * 4, color, modulateColor,
                                      modulateAlpha);
            }
            continue;
        }
        Stepper u(w0 * s2s0x + w1 * s2s1x + baseX, texelStepX, area);
        Stepper v(w0 * s2s0y + w1 * s2s1y + baseY, texelStepY, area);
        for (int64_t x = first; x <= last; ++x, p += 4, u.Next(), v.Next())
            blend(p, texture.pixels + static_cast<size_t>(v.quotient) * texturePitch + static_cast<size_t>(u.quotient) * 4);
    }
    return true;
}

} // namespace engine
