// TutorialLayout: where the tutorial overlay's speech box, skip button and click marker go so that none of them
// covers another, the highlighted element or the fighters.
#pragma once

#include <optional>

#include "engine/base/Math.h"

/// What the overlay has to place, in one space (the overlay's world space: screen pixels, y up).
struct TutorialLayoutInput {
    engine::Rect screen;
    /// The speech box where its step puts it; none while it is hidden.
    std::optional<engine::Rect> box;
    /// The highlighted element; none without a highlight.
    std::optional<engine::Rect> target;
    /// The band the fighters of the world behind stand in; none without a world.
    std::optional<engine::Rect> fighters;
    engine::Vector2 skipSize;
    /// The click marker's size while it is shown.
    std::optional<engine::Vector2> markerSize;
    /// Space kept between the parts and from the screen's edge.
    float gap = 16;
};

/// Where each part goes.
struct TutorialLayout {
    std::optional<engine::Rect> box;
    engine::Rect skip;
    std::optional<engine::Rect> marker;
};

/// Whether two rectangles share area (touching edges do not).
bool Overlaps(const engine::Rect& a, const engine::Rect& b);

/// The box stays where its step puts it unless it would cover the target or the fighters; then it moves up or
/// down, as little as it can, to where it covers neither (the target first when there is no such place). The
/// skip button takes a top corner clear of the box, the target and the fighters, else a place beside the box at
/// an edge, else a bottom corner. The marker sits beside the target (right, left, below, above), on the screen and
/// clear of the box, the skip button and the fighters.
TutorialLayout ArrangeTutorial(const TutorialLayoutInput& input);
