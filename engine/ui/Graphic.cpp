// Graphic raycasts, draw-context mapping and the image's commands.
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Application.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CameraProjection.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
/// The sprite size resolver of one run, kept by the Application.
struct SpriteSizeResolver {
    std::function<std::optional<Vector2>(std::string_view)> resolve;
};
// Hands out a reference to the stored slot, so SetSpriteSizeResolver writes the same function
// object that NativeSize reads.
std::function<std::optional<Vector2>(std::string_view)>& SpriteSizes() {
    return ApplicationStore<SpriteSizeResolver>().resolve;
}
} // namespace

// Projects the local origin and the point one unit above it, then measures the distance between
// them: landing at y 100 and y 102 gives a scale of 2. Only the vertical axis is sampled, so under
// uneven scaling the result is the vertical scale.
float UiDrawContext::PixelScale(const RectTransform& rect) const {
    Vector3 o = rect.TransformPoint({0, 0, 0});
    Vector3 up = rect.TransformPoint({0, 1, 0});
    Vector2 a = RectTransformUtility::WorldToScreenPoint(camera, o);
    Vector2 b = RectTransformUtility::WorldToScreenPoint(camera, up);
    return (b - a).Length();
}

// The height is subtracted as well because the origin moves from the bottom edge to the top edge:
// on a 600 pixel high screen, y 100 with height 50 becomes 600 - 100 - 50 = 450.
engine::Rect UiDrawContext::FlipY(engine::Rect s) const {
    return {s.x, static_cast<float>(screenHeight) - s.y - s.height, s.width, s.height};
}

engine::Rect UiDrawContext::ScreenRect(const RectTransform& rect) const {
    float rotation = ScreenRotation(rect);
    if (std::fabs(rotation) < 0.01f) return FlipY(RectTransformUtility::ScreenRect(rect, camera));
    // Rotated: the unrotated rectangle about its on-screen centre, so the renderer can rotate it back.
    auto corners = rect.GetWorldCorners();
    Vector2 c0 = RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
    Vector2 c1 = RectTransformUtility::WorldToScreenPoint(camera, corners[1]);
    Vector2 c2 = RectTransformUtility::WorldToScreenPoint(camera, corners[2]);
    Vector2 c3 = RectTransformUtility::WorldToScreenPoint(camera, corners[3]);
    // Corners 0 and 2 are diagonal opposites, so their midpoint is the centre at any angle; the
    // sides from corner 0 to corners 3 and 1 give the width and height.
    Vector2 centre = (c0 + c2) * 0.5f;
    float w = (c3 - c0).Length();
    float h = (c1 - c0).Length();
    return FlipY({centre.x - w / 2, centre.y - h / 2, w, h});
}

// Takes the angle of the edge from corner 0 to corner 3 in y-up screen space, which makes
// counter-clockwise positive: a direction of (10, 10) gives 45 degrees.
float UiDrawContext::ScreenRotation(const RectTransform& rect) const {
    auto corners = rect.GetWorldCorners();
    Vector2 a = RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
    Vector2 b = RectTransformUtility::WorldToScreenPoint(camera, corners[3]);
    Vector2 d = b - a;
    if (d.x == 0 && d.y == 0) return 0;
    return std::atan2(d.y, d.x) * 180.0f / 3.14159265358979323846f;
}

bool Graphic::Raycast(Vector2 screen, const ICameraProjection* camera) const {
    RectTransform* rt = GetRectTransform();
    return rt && RectTransformUtility::RectangleContainsScreenPoint(*rt, screen, camera);
}

void Image::SetSprite(std::string name) {
    if (name == _sprite) return;
    _sprite = std::move(name);
    SetLayoutDirty();
}

void Image::SetFillAmount(float amount) { _fillAmount = std::clamp(amount, 0.0f, 1.0f); }

std::optional<Vector2> Image::NativeSize() const {
    // The resolver is tested first because calling an empty std::function throws.
    if (_sprite.empty() || !SpriteSizes()) return std::nullopt;
    return SpriteSizes()(_sprite);
}

void Image::SetNativeSize() {
    auto size = NativeSize();
    RectTransform* rt = GetRectTransform();
    if (!size || !rt) return;
    // Bringing both anchors to one point takes the parent's size out of the result, so the size
    // delta alone sets the rectangle's size.
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta(*size);
}

void Image::SetSpriteSizeResolver(std::function<std::optional<Vector2>(std::string_view)> resolver) {
    SpriteSizes() = std::move(resolver);
}

float Image::PreferredWidth() const {
    auto size = NativeSize();
    return size ? size->x : 0;
}

float Image::PreferredHeight() const {
    auto size = NativeSize();
    return size ? size->y : 0;
}

void Image::PopulateDrawList(UiDrawContext& context) const {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    Color c = DrawColor();
    c.a *= context.alpha;
    if (c.a <= 0) return;
    engine::Rect r = context.ScreenRect(*rt);
    if (r.width <= 0 || r.height <= 0) return;
    if (_type == Type::FILLED && _fillAmount <= 0) return;
    // A FILLED image without a sprite goes on to the image path below, since the fill fields
    // belong to IMAGE commands.
    if (_sprite.empty() && _type != Type::FILLED) {
        DrawCommand& cmd = context.list.AddRect(r, c);
        cmd.rotation = context.ScreenRotation(*rt);
        return;
    }
    if (_preserveAspect) {
        if (auto native = NativeSize(); native && native->x > 0 && native->y > 0) {
            float aspect = native->x / native->y;
            // Shrinks the longer side and keeps the centre, which is also the rotation pivot. A
            // square sprite in a 200 x 100 rectangle has aspect 1 against 2, so the width becomes
            // 100 and x moves right by 50.
            if (r.width / r.height > aspect) {
                float w = r.height * aspect;
                r.x += (r.width - w) / 2;
                r.width = w;
            } else {
                float h = r.width / aspect;
                r.y += (r.height - h) / 2;
                r.height = h;
            }
        }
    }
    DrawCommand& cmd = context.list.AddImage(r, _sprite, c);
    cmd.uv = _uv;
    cmd.rotation = context.ScreenRotation(*rt);
    // A full fill keeps FillKind::NONE and draws as an ordinary image.
    if (_type == Type::FILLED && _fillAmount < 1) {
        cmd.fillAmount = _fillAmount;
        // The command accepts only 0 or 1, while SetFillOrigin stores whatever it is given, so an
        // origin of 3 is sent as 1.
        cmd.fillOrigin = static_cast<uint8_t>(std::clamp(_fillOrigin, 0, 1));
        switch (_fillMethod) {
        case FillMethod::HORIZONTAL: cmd.fill = FillKind::HORIZONTAL; break;
        case FillMethod::VERTICAL: cmd.fill = FillKind::VERTICAL; break;
        default: cmd.fill = FillKind::RADIAL_360; break;
        }
    }
}

} // namespace engine
