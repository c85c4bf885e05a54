// Fitting a rectangle to its content or to an aspect ratio.
#include "engine/ui/ContentSizeFitter.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::FitAlongAxis(int axis) {
    FitMode mode = axis == 0 ? horizontal_ : vertical_;
    RectTransform* rt = GetRectTransform();
    if (mode == FitMode::UNCONSTRAINED || !rt) return;
    float size = mode == FitMode::MIN_SIZE ? LayoutUtility::GetMinSize(*rt, axis) : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::HORIZONTAL : RectTransform::Axis::VERTICAL, size);
}

void ContentSizeFitter::SetLayoutHorizontal() { FitAlongAxis(0); }
void ContentSizeFitter::SetLayoutVertical() { FitAlongAxis(1); }

void AspectRatioFitter::Apply() {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    switch (mode_) {
    case AspectMode::NONE: return;
    case AspectMode::WIDTH_CONTROLS_HEIGHT:
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::VERTICAL, rt->RectSize().x / ratio_);
        return;
    case AspectMode::HEIGHT_CONTROLS_WIDTH:
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::HORIZONTAL, rt->RectSize().y * ratio_);
        return;
    case AspectMode::FIT_IN_PARENT:
    case AspectMode::ENVELOPE_PARENT: {
        Vector2 parent = rt->ParentRectangle().Size();
        Vector2 size = parent;
        if ((parent.y * ratio_ < parent.x) ^ (mode_ == AspectMode::FIT_IN_PARENT)) {
            size.y = parent.x / ratio_;
        } else {
            size.x = parent.y * ratio_;
        }
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetAnchoredPosition({0, 0});
        rt->SetSizeDelta(size - parent);
        return;
    }
    }
}

} // namespace engine
