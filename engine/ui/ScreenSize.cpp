// Screen size state and the orthographic camera mapping.
#include "engine/ui/ScreenSize.h"

#include "engine/ui/CameraProjection.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

namespace {
int g_width = 1080;
int g_height = 1920;
float g_dpi = 326;
} // namespace

int ScreenSize::Width() { return g_width; }
int ScreenSize::Height() { return g_height; }
float ScreenSize::Dpi() { return g_dpi; }
void ScreenSize::Set(int width, int height) {
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    if (width == g_width && height == g_height) return;
    g_width = width;
    g_height = height;
    ui::MarkLayoutDirty();
}
void ScreenSize::SetDpi(float dpi) { g_dpi = dpi > 0 ? dpi : 96; }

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

Vector3 OrthographicCamera::ScreenToWorldPoint(Vector2 screen) const {
    int w = screenWidth > 0 ? screenWidth : ScreenSize::Width();
    int h = screenHeight > 0 ? screenHeight : ScreenSize::Height();
    float upp = UnitsPerPixel();
    return {position.x + (screen.x - static_cast<float>(w) / 2) * upp, position.y + (screen.y - static_cast<float>(h) / 2) * upp, 0};
}

} // namespace engine
