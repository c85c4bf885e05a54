// PlaceInsideWindow: the placement the tooltip and the context menu share, keeping them on the screen.
#pragma once

namespace engine {
class RectTransform;
}

/// Pivots `element` at its lower-left corner and places it at its anchored position divided by the window's
/// scale; it opens to the left of that point when it would pass the window's right half, and below it when it
/// would pass the upper half. Positions are measured from the window's centre.
void PlaceInsideWindow(engine::RectTransform& element, const engine::RectTransform& window);
