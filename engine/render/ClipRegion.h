// ClipRegion: the drawable area left by nested clip regions, as disjoint pixel rectangles with an alpha factor.
#pragma once

#include <vector>

#include "engine/base/Math.h"

namespace engine {

enum class ClipKind : uint8_t;

/// A whole-pixel rectangle: [x, x + w) by [y, y + h).
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool Empty() const { return w <= 0 || h <= 0; }
    constexpr bool operator==(const PixelRect&) const = default;
    /// The pixels a float rectangle covers: each edge rounded to the nearest pixel boundary; empty if not finite.
    static PixelRect FromRect(Rect rect);
    static PixelRect Intersect(PixelRect a, PixelRect b);
};

/// One piece of the drawable area: draw inside `rect` with alpha multiplied by `alpha`.
struct ClipPiece {
    PixelRect rect;
    float alpha = 1;
    constexpr bool operator==(const ClipPiece&) const = default;
};

/// A stack of clip regions over a surface. Each push narrows the drawable area to what passes every open region:
/// RECT keeps the inside of its rectangle, INVERSE_CUTOUT the outside, SOFT_MASK the outside with a fade that
/// rises from 0 at the rectangle's edge to 1 at `softness` pixels out (in `kSoftMaskSteps` even steps).
class ClipStack {
public:
    static constexpr int kSoftMaskSteps = 8;

    explicit ClipStack(PixelRect surface = {});
    /// Starts over with the whole surface drawable.
    void Reset(PixelRect surface);
    void Push(Rect rect, ClipKind kind, float softness);
    /// Ends the innermost region; returns false (and changes nothing) when none is open.
    bool Pop();
    /// Open regions.
    size_t Depth() const { return _stack.size() - 1; }
    /// The drawable area now: disjoint pieces, none empty; no pieces means nothing may be drawn.
    const std::vector<ClipPiece>& Pieces() const { return _stack.back(); }
    /// True while the drawable area is the whole surface at full alpha (the fast path).
    bool Unclipped() const;

private:
    PixelRect _surface;
    std::vector<std::vector<ClipPiece>> _stack;
};

} // namespace engine
