// The rectangle-transform kinds' own capture and apply orders, and the template kinds of all eighteen.
#include "ui/layout/SwitcherKinds.h"

#include <typeinfo>

#include "engine/templates/TemplateInstantiator.h"

namespace switcher_kinds {

// Fills the geometry fields only; the parent and the clean flag are not touched here. Anchors go
// into the nested record, and of the 3D position only z is kept because x and y are already in
// anchoredPosition.
void RectTransform::Capture(const engine::RectTransform& t, RectTransformSwitcherState& s) {
    s.anchoredPosition = t.AnchoredPosition();
    s.localPositionZ = t.AnchoredPosition3D().z;
    s.anchors.min = t.AnchorMin();
    s.anchors.max = t.AnchorMax();
    s.pivot = t.Pivot();
    s.localScale = t.LocalScale();
    s.localRotation = t.LocalEulerAngles();
    s.sizeDelta = t.SizeDelta();
}

// Writes rotation before scale, the reverse of Capture, and sets the size last. The parent is not
// applied here: the parent kind moves the object before this runs.
void RectTransform::Apply(engine::RectTransform& t, const RectTransformSwitcherState& s) {
    t.SetAnchoredPosition(s.anchoredPosition);
    // The 3D setter takes all three values, so x and y are passed again to bring in z without
    // changing them.
    t.SetAnchoredPosition3D({s.anchoredPosition.x, s.anchoredPosition.y, s.localPositionZ});
    t.SetAnchorMin(s.anchors.min);
    t.SetAnchorMax(s.anchors.max);
    t.SetPivot(s.pivot);
    t.SetLocalEulerAngles(s.localRotation);
    t.SetLocalScale(s.localScale);
    t.SetSizeDelta(s.sizeDelta);
}

} // namespace switcher_kinds

namespace {

/// A kind appears at most once on an object and needs its target there: a second one is refused, a missing
/// target is reported once the node's components all exist.
template <class T>
void RegisterKind(std::string_view name) {
    // The lambda keeps name as a view, so its text must live as long as the registration; string
    // literals and the constexpr names do.
    engine::TemplateKinds::Register(
        std::string(name), [name](engine::SceneObject& object, const engine::TemplateValue& properties,
                                  engine::TemplateBuildContext& context) -> engine::Component* {
            for (size_t i = 0; i < object.ComponentCount(); ++i) {
                const engine::Component& present = *object.ComponentAt(i);
                // Compares exact types. RectTransformParentSwitcher derives from
                // RectTransformSwitcher, and a dynamic_cast would wrongly count it as a second one
                // of the plain kind.
                if (typeid(present) == typeid(T)) {
                    context.Error("node \"" + object.Name() + "\" already has a " + std::string(name));
                    return nullptr;
                }
            }
            T* switcher = object.AddComponent<T>();
            switcher->ApplyTemplateSettings(properties, context);
            // The check runs later, so it holds a reference it can test instead of a raw pointer;
            // a switcher that is gone by then is skipped. The context is captured by reference and
            // must still exist at that point.
            engine::Ref<T> ref(switcher);
            context.AfterBuild([ref, name, &context] {
                T* live = ref.Get();
                if (!live) return;
                try {
                    // Called only for its exception; the returned target is not used.
                    live->GetTarget();
                } catch (const SwitcherError&) {
                    context.Error("node \"" + live->Owner().Name() + "\": " + std::string(name) + " has no target component");
                }
            });
            return switcher;
        });
}

} // namespace

void RegisterSwitcherKinds() {
    RegisterKind<TextSwitcher>(switcher_kinds::Text::Name);
    RegisterKind<ImageSwitcher>(switcher_kinds::Image::Name);
    RegisterKind<ScrollRectSwitcher>(switcher_kinds::ScrollRect::Name);
    RegisterKind<GridLayoutGroupSwitcher>(switcher_kinds::GridLayoutGroup::Name);
    RegisterKind<HorizontalLayoutGroupSwitcher>(switcher_kinds::HorizontalLayoutGroup::Name);
    RegisterKind<VerticalLayoutGroupSwitcher>(switcher_kinds::VerticalLayoutGroup::Name);
    RegisterKind<LayoutElementSwitcher>(switcher_kinds::LayoutElement::Name);
    RegisterKind<ContentSizeFitterSwitcher>(switcher_kinds::ContentSizeFitter::Name);
    RegisterKind<ContentSizeFitterWithMaxSwitcher>(switcher_kinds::ContentSizeFitterWithMax::Name);
    RegisterKind<AspectRatioFitterSwitcher>(switcher_kinds::AspectRatioFitter::Name);
    RegisterKind<CanvasScalerSwitcher>(switcher_kinds::CanvasScaler::Name);
    RegisterKind<LayoutElementFitParentSwitcher>(switcher_kinds::LayoutElementFitParent::Name);
    RegisterKind<AdjustCellSizeGridLayoutSwitcher>(switcher_kinds::AdjustCellSizeGridLayoutName);
    RegisterKind<AdjustGridLayoutCellSizeSwitcher>(switcher_kinds::AdjustGridLayoutCellSizeName);
    RegisterKind<RectTransformSwitcher>(switcher_kinds::RectTransform::Name);
    // The parent kinds reuse the traits of their base, whose Name is already taken by the plain
    // kind, so they need a name of their own here.
    RegisterKind<RectTransformParentSwitcher>("RectTransformParentSwitcher");
    RegisterKind<TransformSwitcher>(switcher_kinds::Transform::Name);
    RegisterKind<TransformParentSwitcher>("TransformParentSwitcher");
}
