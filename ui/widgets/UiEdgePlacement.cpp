// The shared edge placement of small popups.
#include "ui/widgets/UiEdgePlacement.h"

#include "engine/ui/RectTransform.h"

// Settles each axis on its own, stepping back by the element's own size near the far edge.
void PlaceInsideWindow(engine::RectTransform& element, const engine::RectTransform& window) {
    element.SetPivot({0, 0});
    const engine::Vector2 p = element.AnchoredPosition();
    const engine::Vector3 s = window.LocalScale();
    const engine::Vector2 own = element.RectSize();
    const engine::Vector2 room = window.RectSize();
    float x = p.x / s.x;
    // With room 1000 and own 200, x 400 becomes 200, while 300 ends exactly at 500 and stays.
    if (x + own.x > room.x / 2) x -= own.x;
    float y = p.y / s.y;
    if (y + own.y > room.y / 2) y -= own.y;
    element.SetAnchoredPosition({x, y});
}
