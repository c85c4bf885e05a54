// Clip-region arithmetic: rectangle intersection and subtraction over disjoint pieces.
#include "engine/render/ClipRegion.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/DrawList.h"

namespace engine {

namespace {

// Keeps rounded coordinates far from int overflow even for absurd input.
constexpr double kLimit = 1 << 24;

int RoundEdge(double v) { return static_cast<int>(std::floor(std::clamp(v, -kLimit, kLimit) + 0.5)); }

// Appends a - b (up to four bands) to `out`, each with `alpha`.
void Subtract(PixelRect a, PixelRect b, float alpha, std::vector<ClipPiece>& out) {
    PixelRect i = PixelRect::Intersect(a, b);
    if (i.Empty()) {
        out.push_back({a, alpha});
        return;
    }
    auto add = [&](PixelRect r) {
        if (!r.Empty()) out.push_back({r, alpha});
    };
    add({a.x, a.y, a.w, i.y - a.y});                         // above
    add({a.x, i.y + i.h, a.w, a.y + a.h - (i.y + i.h)});     // below
    add({a.x, i.y, i.x - a.x, i.h});                         // left
    add({i.x + i.w, i.y, a.x + a.w - (i.x + i.w), i.h});     // right
}

PixelRect Grow(PixelRect r, int by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

} // namespace

PixelRect PixelRect::FromRect(Rect rect) {
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) ||
        !std::isfinite(rect.height) || rect.width <= 0 || rect.height <= 0)
        return {};
    int x0 = RoundEdge(rect.x);
    int y0 = RoundEdge(rect.y);
    int x1 = RoundEdge(static_cast<double>(rect.x) + rect.width);
    int y1 = RoundEdge(static_cast<double>(rect.y) + rect.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect PixelRect::Intersect(PixelRect a, PixelRect b) {
    int x0 = std::max(a.x, b.x);
    int y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w);
    int y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

ClipStack::ClipStack(PixelRect surface) { Reset(surface); }

void ClipStack::Reset(PixelRect surface) {
    _surface = surface;
    _stack.clear();
    _stack.push_back({});
    if (!surface.Empty()) _stack.back().push_back({surface, 1});
}

bool ClipStack::Unclipped() const {
    const auto& top = _stack.back();
    return top.size() == 1 && top[0].rect == _surface && top[0].alpha == 1;
}

void ClipStack::Push(Rect rect, ClipKind kind, float softness) {
    const std::vector<ClipPiece>& current = _stack.back();
    std::vector<ClipPiece> next;
    PixelRect r = PixelRect::FromRect(rect);
    switch (kind) {
    case ClipKind::RECT:
        for (const ClipPiece& p : current) {
            PixelRect i = PixelRect::Intersect(p.rect, r);
            if (!i.Empty()) next.push_back({i, p.alpha});
        }
        break;
    case ClipKind::SOFT_MASK: {
        int soft = std::isfinite(softness) && softness > 0 ? RoundEdge(std::min<double>(softness, 4096)) : 0;
        if (soft > 0 && !r.Empty()) {
            // Ring k lies between the rectangle grown by edge(k) and by edge(k + 1) and shows at the alpha of its
            // middle; the area past the last ring shows fully. Chebyshev distance keeps every ring a rectangle.
            int steps = std::min(kSoftMaskSteps, soft);
            auto edge = [&](int k) { return soft * k / steps; };
            for (const ClipPiece& p : current) {
                Subtract(p.rect, Grow(r, soft), p.alpha, next);
                for (int k = 0; k < steps; ++k) {
                    PixelRect outer = PixelRect::Intersect(p.rect, Grow(r, edge(k + 1)));
                    if (outer.Empty()) continue;
                    float alpha = p.alpha * (static_cast<float>(k) + 0.5f) / static_cast<float>(steps);
                    Subtract(outer, Grow(r, edge(k)), alpha, next);
                }
            }
            break;
        }
        [[fallthrough]];
    }
    case ClipKind::INVERSE_CUTOUT:
        for (const ClipPiece& p : current) {
            if (r.Empty()) next.push_back(p);
            else Subtract(p.rect, r, p.alpha, next);
        }
        break;
    default:
        // An unknown kind from outside data limits nothing rather than hiding everything.
        next = current;
        break;
    }
    _stack.push_back(std::move(next));
}

bool ClipStack::Pop() {
    if (_stack.size() <= 1) return false;
    _stack.pop_back();
    return true;
}

} // namespace engine
