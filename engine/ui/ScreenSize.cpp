// Screen size state and the orthographic camera mapping.
#include "engine/ui/ScreenSize.h"

#include "engine/loop/Application.h"
#include "engine/ui/CameraProjection.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

namespace {
/// The surface of one run, kept by the Application.
struct Surface {
    int width = 1080;
    int height = 1920;
    float dpi = 326;
};
// All the functions below share this one Surface per Application, so nothing is cached in a static
// here.
Surface& S() { return ApplicationStore<Surface>(); }
} // namespace

int ScreenSize::Width() { return S().width; }
int ScreenSize::Height() { return S().height; }
float ScreenSize::Dpi() { return S().dpi; }
// Sizes are raised to at least 1 because the camera mapping divides by the height. An unchanged
// size returns early and triggers no new layout.
void ScreenSize::Set(int width, int height) {
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    Surface& s = S();
    if (width == s.width && height == s.height) return;
    s.width = width;
    s.height = height;
    ui::MarkLayoutDirty();
}
// Zero, negative and NaN densities fall back to 96. Unlike Set, this does not mark the layout
// dirty.
void ScreenSize::SetDpi(float dpi) { S().dpi = dpi > 0 ? dpi : 96; }

// `orthographicSize` is half the visible height: 5 on 1000 pixels gives 0.01 units per pixel. Both
// axes use this scale.
float OrthographicCamera::UnitsPerPixel() const {
    int h = screenHeight > 0 ? screenHeight : ScreenSize::Height();
    return orthographicSize * 2 / static_cast<float>(h);
}

Vector2 OrthographicCamera::WorldToScreenPoint(Vector3 world) const {
    int w = screenWidth > 0 ? screenWidth : ScreenSize::Width();
    int h = screenHeight > 0 ? screenHeight : ScreenSize::Height();
    float upp = UnitsPerPixel();
    return {static_cast<float>(w) / 2 + (world.x - position.x) / upp, static_cast<float>(h) / 2 + (world.y - position.y) / upp};
}

// Inverse of WorldToScreenPoint for x and y; the depth is lost, so z is 0.
Vector3 OrthographicCamera::ScreenToWorldPoint(Vector2 screen) const {
    int w = screenWidth > 0 ? screenWidth : ScreenSize::Width();
    int h = screenHeight > 0 ? screenHeight : ScreenSize::Height();
    float upp = UnitsPerPixel();
    return {position.x + (screen.x - static_cast<float>(w) / 2) * upp, position.y + (screen.y - static_cast<float>(h) / 2) * upp, 0};
}

} // namespace engine
