// TutorialLayout: candidate places tried in order of preference, the first that clears what it must.
#include "screens/tutorial/TutorialLayout.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

using engine::Rect;
using Obstacles = std::initializer_list<const std::optional<Rect>*>;

Rect Grown(const Rect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

bool Inside(const Rect& outer, const Rect& r) {
    constexpr float slack = 0.5f; // rounding of placed rectangles
    return r.xMin() >= outer.xMin() - slack && r.yMin() >= outer.yMin() - slack && r.xMax() <= outer.xMax() + slack &&
           r.yMax() <= outer.yMax() + slack;
}

/// Clear of every obstacle present, keeping `gap` from each.
bool ClearOf(const Rect& r, Obstacles obstacles, float gap) {
    for (const std::optional<Rect>* o : obstacles)
        if (o->has_value() && Overlaps(r, Grown(**o, gap))) return false;
    return true;
}

/// The first candidate on the screen clear of every obstacle of a pass, trying the passes in order (each
/// asks less than the one before); the first candidate when none is.
Rect FirstClear(const Rect& screen, const std::vector<Rect>& candidates, std::initializer_list<Obstacles> passes,
                float gap) {
    for (const Obstacles& obstacles : passes)
        for (const Rect& r : candidates)
            if (Inside(screen, r) && ClearOf(r, obstacles, gap)) return r;
    return candidates.front();
}

} // namespace

bool Overlaps(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

TutorialLayout ArrangeTutorial(const TutorialLayoutInput& in) {
    TutorialLayout out;
    const float gap = in.gap;
    const Rect& screen = in.screen;

    if (in.box) {
        // Up or down only, as little as it can: where its step put it first, then flush with either edge of the
        // screen or of what it must not cover, nearest first.
        const Rect base = *in.box;
        std::vector<float> ys{base.y, screen.yMin() + gap, screen.yMax() - gap - base.height};
        for (const std::optional<Rect>* o : {&in.target, &in.fighters}) {
            if (!o->has_value()) continue;
            ys.push_back((*o)->yMax() + gap);
            ys.push_back((*o)->yMin() - gap - base.height);
        }
        std::stable_sort(ys.begin(), ys.end(),
                         [&](float a, float b) { return std::fabs(a - base.y) < std::fabs(b - base.y); });
        std::vector<Rect> places;
        for (float y : ys) places.push_back({base.x, y, base.width, base.height});
        out.box = FirstClear(screen, places, {{&in.target, &in.fighters}, {&in.target}}, 0);
    }

    // A top corner, else beside the box at an edge (so it stays by the speech it skips), else a bottom corner.
    const float w = in.skipSize.x, h = in.skipSize.y;
    std::vector<Rect> skips{{screen.xMax() - gap - w, screen.yMax() - gap - h, w, h},
                            {screen.xMin() + gap, screen.yMax() - gap - h, w, h}};
    if (out.box) {
        for (float x : {screen.xMax() - gap - w, screen.xMin() + gap}) {
            skips.push_back({x, out.box->yMin() - gap - h, w, h});
            skips.push_back({x, out.box->yMax() + gap, w, h});
        }
    }
    skips.push_back({screen.xMax() - gap - w, screen.yMin() + gap, w, h});
    skips.push_back({screen.xMin() + gap, screen.yMin() + gap, w, h});
    out.skip = FirstClear(screen, skips, {{&out.box, &in.target, &in.fighters}, {&out.box, &in.target}}, gap);

    if (in.target && in.markerSize) {
        const Rect& t = *in.target;
        const float mw = in.markerSize->x, mh = in.markerSize->y;
        const engine::Vector2 c = t.Center();
        const std::vector<Rect> marks{{t.xMax() + gap, c.y - mh / 2, mw, mh},
                                      {t.xMin() - gap - mw, c.y - mh / 2, mw, mh},
                                      {c.x - mw / 2, t.yMin() - gap - mh, mw, mh},
                                      {c.x - mw / 2, t.yMax() + gap, mw, mh}};
        const std::optional<Rect> skip = out.skip;
        out.marker = FirstClear(screen, marks,
                                {{&in.target, &out.box, &skip, &in.fighters}, {&in.target, &out.box, &skip},
                                 {&in.target, &out.box}},
                                0);
    }
    return out;
}
