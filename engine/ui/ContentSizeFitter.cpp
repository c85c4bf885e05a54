// Fitting a rectangle to its content or to an aspect ratio.
#include "engine/ui/ContentSizeFitter.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Resizes a rectangle during the layout passes, either to its content's minimum or preferred size
// or to a fixed aspect ratio. ContentSizeFitter handles one axis per pass, while AspectRatioFitter
// runs the same Apply in both, so its result follows the width and height as they stand at each
// pass.
void ContentSizeFitter::FitAlongAxis(int axis) {
    FitMode mode = axis == 0 ? _horizontal : _vertical;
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
    switch (_mode) {
    case AspectMode::NONE: return;
    case AspectMode::WIDTH_CONTROLS_HEIGHT:
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::VERTICAL, rt->RectSize().x / _ratio);
        return;
    case AspectMode::HEIGHT_CONTROLS_WIDTH:
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::HORIZONTAL, rt->RectSize().y * _ratio);
        return;
    case AspectMode::FIT_IN_PARENT:
    case AspectMode::ENVELOPE_PARENT: {
        Vector2 parent = rt->ParentRectangle().Size();
        Vector2 size = parent;
        // The XOR flips the choice between the two modes. For a 400x300 parent and ratio 2, 600 <
        // 400 is false, so fitting keeps the width and gives 400x200, while enveloping keeps the
        // height and gives 600x300.
        if ((parent.y * _ratio < parent.x) ^ (_mode == AspectMode::FIT_IN_PARENT)) {
            size.y = parent.x / _ratio;
        } else {
            size.x = parent.y * _ratio;
        }
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetAnchoredPosition({0, 0});
        // With anchors stretched over the parent, the size delta is the difference from the
        // parent's size, here (0, -100) for the fitted case.
        rt->SetSizeDelta(size - parent);
        return;
    }
    }
}

} // namespace engine
