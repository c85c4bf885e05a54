// UiUtil's screen and canvas coordinate conversions.
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSize.h"
#include "ui/framework/UiUtilCore.h"

// Converts rectangles and points between world, screen and canvas coordinates. A world point is
// projected to screen pixels, divided by the screen size into a viewport point, then scaled by the
// canvas rectangle, with each conversion calling the next. Screen and rectangle sizes are read
// anew on each call, so a result holds only for the current resolution and layout.
engine::Rect UiUtil::GetScreenCoordinates(const engine::RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

engine::Vector3 UiUtil::ViewportToCanvasPosition(const engine::Canvas& canvas, engine::Vector3 viewport) {
    // Without a rectangle the size is (0, 0), so any finite viewport point lands on the origin.
    const engine::RectTransform* rect = canvas.GetRectTransform();
    const engine::Vector2 size = rect ? rect->RectSize() : engine::Vector2{0, 0};
    // Subtracting 0.5 moves the origin to the canvas centre: viewport (0.75, 0.5) on an 800 x 600
    // canvas gives (200, 0, 0). The incoming z is dropped.
    return {(viewport.x - 0.5f) * size.x, (viewport.y - 0.5f) * size.y, 0};
}

engine::Vector3 UiUtil::WorldToCanvasPosition(const engine::Canvas& canvas, engine::Vector3 world,
                                              const engine::ICameraProjection* camera) {
    const engine::Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(camera, world);
    return ScreenToCanvasPosition(canvas, screen);
}

engine::Vector3 UiUtil::ScreenToCanvasPosition(const engine::Canvas& canvas, engine::Vector2 screen) {
    const auto width = static_cast<float>(engine::ScreenSize::Width());
    const auto height = static_cast<float>(engine::ScreenSize::Height());
    return ViewportToCanvasPosition(canvas, {screen.x / width, screen.y / height, 0});
}

engine::Vector2 UiUtil::GetCenterPosition(const engine::RectTransform& transform, engine::Rect rect) {
    const engine::Vector2 own = transform.RectSize();
    const engine::Vector2 centre = rect.Center();
    const auto width = static_cast<float>(engine::ScreenSize::Width());
    const auto height = static_cast<float>(engine::ScreenSize::Height());
    // The y term is subtracted, so a higher rect centre gives a smaller y. On a 1000 x 600 screen,
    // a centre of (100, 80) and an own size of 200 x 100 give (500, 270).
    return {width / 2 + centre.x - own.x / 2, height / 2 - (centre.y - own.y / 2)};
}
