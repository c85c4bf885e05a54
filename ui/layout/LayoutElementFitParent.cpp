// Fitting an aspect-ratio rectangle into the parent.
#include "ui/layout/LayoutElementFitParent.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateValue.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace {
/// The toolkit's vector equality: a squared distance below this counts as equal.
constexpr float kSameSizeSquared = 9.9999994e-11f;

// Comparing squares avoids a square root; the threshold corresponds to a distance of about
// 0.00001.
bool Differs(engine::Vector2 a, engine::Vector2 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy >= kSameSizeSquared;
}
} // namespace

// Both references are taken once, at creation; OnUpdate does not look them up again.
void LayoutElementFitParent::OnCreate() {
    transform = GetRectTransform();
    layoutElement = GetComponent<engine::LayoutElement>();
}

engine::Vector2 LayoutElementFitParent::GetParentSize() const {
    engine::Vector2 size{};
    if (const engine::RectTransform* rect = transform.Get())
        if (const engine::RectTransform* parent = rect->ParentRect()) size = parent->RectSize();
    // The limits apply before sizes are compared, so growth beyond them causes no refit: with a
    // maxWitdh of 600, a parent going from 800 to 900 wide still counts as 600.
    if (maxWitdh != 0 && size.x > maxWitdh) size.x = maxWitdh;
    if (maxHeight != 0 && size.y > maxHeight) size.y = maxHeight;
    return size;
}

void LayoutElementFitParent::CheckParentSize() {
    const engine::Vector2 parent = GetParentSize();
    if (!Differs(parent, lastParentSize)) return;
    lastParentSize = parent;
    // Storing the new size hides the change from OnUpdate's own comparison, so this flag has to
    // carry the refit to the next frame.
    isDirty = true;
}

void LayoutElementFitParent::OnUpdate() {
    const engine::Vector2 parent = GetParentSize();
    if (Differs(parent, lastParentSize)) {
        lastParentSize = parent;
        isDirty = true;
    }
    if (!isDirty) return;
    // Cleared before the element is checked, so without an element the request is dropped rather
    // than repeated every frame.
    isDirty = false;
    // Full height is used when the parent is wide enough for it, otherwise full width. With a
    // ratio of 2, a parent of 800 x 300 gives 600 x 300, and one of 400 x 300 gives 400 x 200. A
    // ratio of 0 takes the first branch for any parent width of 0 or more, so it is not used as a
    // divisor.
    const engine::Vector2 size = parent.x >= parent.y * aspectRatio ? engine::Vector2{parent.y * aspectRatio, parent.y}
                                                                     : engine::Vector2{parent.x, parent.x / aspectRatio};
    engine::LayoutElement* element = layoutElement.Get();
    if (!element) return;
    if (updateMin) {
        element->SetMinWidth(size.x);
        element->SetMinHeight(size.y);
    }
    if (updatePreferred) {
        element->SetPreferredWidth(size.x);
        element->SetPreferredHeight(size.y);
    }
}

void LayoutElementFitParent::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext&) {
    // These writes bypass the setters and leave isDirty alone; the values are used at the next
    // refit, such as the one OnEnable requests.
    aspectRatio = p.GetFloat("aspectRatio", aspectRatio);
    updateMin = p.GetBool("updateMin", updateMin);
    updatePreferred = p.GetBool("updatePreferred", updatePreferred);
    maxWitdh = p.GetFloat("maxWitdh", maxWitdh);
    maxHeight = p.GetFloat("maxHeight", maxHeight);
}
