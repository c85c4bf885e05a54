// The line between two elements: its ends ordered once, then placed, sized and turned every frame.
#include "ui/widgets/UiLineDraw.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "core/math/CustomMath.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/framework/UiUtilCore.h"
#include "ui/widgets/WidgetTemplate.h"

// Stretches an image between the centres of two elements. The template supplies the ends and the
// thickness, which OnCreate then reads, so they must be set before it runs. UpdateLine takes both
// centres to screen space, hides the line if neither is inside the parent, and otherwise converts
// them to the parent's local space to set position, length and angle.
void UiLineDraw::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "sourceTransform", _sourceTransform, ctx);
    WidgetTemplate::Link(*this, p, "targetTransform", _targetTransform, ctx);
    _lineHeight = p.GetInt("lineHeight", _lineHeight);
}

void UiLineDraw::OnCreate() {
    _image = Owner().GetComponent<engine::Image>();
    _rectTransform = Owner().GetComponent<engine::RectTransform>();
    if (engine::RectTransform* rect = _rectTransform.Get()) _parentRectTransform = rect->ParentRect();
    engine::Image* image = _image.Get();
    // A height from the template wins; only 0 is replaced, by the sprite's own height rounded to a
    // whole number.
    if (_lineHeight == 0 && image && !image->Sprite().empty())
        if (const auto size = image->NativeSize()) _lineHeight = CustomMath::RoundToInt(size->y);
    engine::RectTransform* source = _sourceTransform.Get();
    engine::RectTransform* target = _targetTransform.Get();
    if (source && target && source->LocalPosition().x > target->LocalPosition().x)
        std::swap(_sourceTransform, _targetTransform);
    _isInitialize = true;
}

// Swapping the ends negates both parts of d and, unless d.x is 0, leaves the angle alone: (3, 3)
// and (-3, -3) both give 45. The line therefore stays right if the ends change sides after
// OnCreate ordered them.
float UiLineDraw::LineAngle(engine::Vector2 d) {
    // The single-argument arc tangent keeps the angle within -90..90 (a vertical line gives 90); two coincident
    // ends have no direction and stay unturned instead of a NaN rotation.
    if (d.x == 0 && d.y == 0) return 0;
    return static_cast<float>(std::atan(d.y / d.x) * 180.0 / std::numbers::pi);
}

void UiLineDraw::UpdateLine() {
    engine::RectTransform* source = _sourceTransform.Get();
    engine::RectTransform* target = _targetTransform.Get();
    engine::RectTransform* parent = _parentRectTransform.Get();
    engine::RectTransform* rect = _rectTransform.Get();
    engine::Image* image = _image.Get();
    // With a part missing or an end switched off, the method returns before touching the image, so
    // the line keeps its last shape and visibility.
    if (!source || !target || !parent || !rect || !image) return;
    if (!source->Owner().ActiveSelf() || !target->Owner().ActiveSelf()) return;
    const auto centre = [this](const engine::RectTransform& end) {
        const engine::Vector2 c = UiUtil::GetScreenCoordinates(end).Center();
        return engine::RectTransformUtility::WorldToScreenPoint(_cachedMainCamera, {c.x, c.y, 0});
    };
    const engine::Vector2 a = centre(*source);
    const engine::Vector2 b = centre(*target);
    using engine::RectTransformUtility::RectangleContainsScreenPoint;
    // One centre inside the parent is enough to draw. With both outside the line is hidden, even
    // where it would cross the parent.
    if (!RectangleContainsScreenPoint(*parent, a, _cachedMainCamera) &&
        !RectangleContainsScreenPoint(*parent, b, _cachedMainCamera)) {
        image->SetEnabled(false);
        return;
    }
    image->SetEnabled(true);
    using engine::RectTransformUtility::ScreenPointToLocalPointInRectangle;
    const engine::Vector2 la = ScreenPointToLocalPointInRectangle(*parent, a, _cachedMainCamera);
    const engine::Vector2 lb = ScreenPointToLocalPointInRectangle(*parent, b, _cachedMainCamera);
    const engine::Vector2 d{lb.x - la.x, lb.y - la.y};
    // Ends at (0, 0) and (30, 40) give position (15, 20), width 50 and an angle of about 53
    // degrees. Placing the midpoint this way relies on the line's pivot being at its centre.
    rect->SetLocalPosition({(la.x + lb.x) / 2, (la.y + lb.y) / 2, 0});
    rect->SetSizeDelta({std::sqrt(d.x * d.x + d.y * d.y), static_cast<float>(_lineHeight)});
    rect->SetLocalEulerAngles({0, 0, LineAngle(d)});
}
