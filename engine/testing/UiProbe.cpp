// UI probe actions on top of the UI system's own pointer processing.
#include "engine/testing/UiProbe.h"

#include "engine/testing/TestDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::testing {

// Drives widgets by path, through the UI system's pointer calls for taps and the input field's own
// methods for text. Tap and TypeText clear the last error at the start and leave a reason there
// when they return false. The probe keeps only a reference to the Application, so it must not
// outlive the driver or client that owns it.
UiProbe::UiProbe(TestDriver& driver) : _app(driver.App()) {}

SceneObject* UiProbe::Find(std::string_view path) const { return _app.Scenes().FindObject(path); }

void UiProbe::Layout() const { Canvas::ForceUpdateCanvases(); }

bool UiProbe::Fail(std::string message) {
    _error = std::move(message);
    return false;
}

// Gives the zero vector when the object is missing or has no RectTransform. It runs no layout
// itself, so call Layout() first if rectangles may be stale, as Tap does.
Vector2 UiProbe::ScreenCenter(std::string_view path) const {
    SceneObject* o = Find(path);
    auto* rt = o ? dynamic_cast<RectTransform*>(&o->GetTransform()) : nullptr;
    if (!rt) return {};
    Canvas* canvas = o->GetComponentInParent<Canvas>();
    const ICameraProjection* camera = canvas ? canvas->ProjectionForDrawing() : nullptr;
    return RectTransformUtility::WorldToScreenPoint(camera, rt->TransformPoint(Vector3(rt->GetRect().Center())));
}

bool UiProbe::IsShown(std::string_view path) const {
    SceneObject* o = Find(path);
    if (!o || !o->ActiveInHierarchy()) return false;
    // The walk starts at the object itself, so one disabled canvas at any level hides it. Being
    // covered by another widget does not count here.
    for (SceneObject* p = o; p; p = p->Parent()) {
        if (auto* c = p->GetComponent<Canvas>(); c && !c->Enabled()) return false;
    }
    return CanvasGroup::EffectiveAlpha(*o) > 0;
}

bool UiProbe::Tap(std::string_view path) {
    _error.clear();
    SceneObject* o = Find(path);
    if (!o) return Fail("no object at " + std::string(path));
    if (!o->ActiveInHierarchy()) return Fail(std::string(path) + " is not active");
    // Layout must come before the centre is computed, or the tap would aim at the old rectangle.
    Layout();
    Vector2 at = ScreenCenter(path);
    UiSystem& system = UiSystem::Get();
    auto hits = system.RaycastAll(at);
    if (hits.empty()) return Fail("nothing under " + std::string(path) + " can be hit (no raycaster or no raycast target)");
    SceneObject* top = hits.front().object;
    bool inside = false;
    // A hit on a descendant counts, such as the label inside a button; a hit on a parent or
    // sibling does not.
    for (SceneObject* p = top; p && !inside; p = p->Parent()) inside = p == o;
    if (!inside) return Fail(std::string(path) + " is covered by " + top->Name());
    constexpr int kProbePointer = 900;
    system.PointerPress(kProbePointer, at);
    system.PointerRelease(kProbePointer, at);
    return true;
}

// Works on the field directly, with no hit test, so a covered field still takes the text. Nothing
// here clears what the field held before.
bool UiProbe::TypeText(std::string_view path, std::string_view utf8) {
    _error.clear();
    auto* field = Get<InputField>(path);
    if (!field) return Fail("no input field at " + std::string(path));
    if (!field->IsInteractable()) return Fail(std::string(path) + " is not interactable");
    field->ActivateInputField();
    field->AppendText(utf8);
    field->DeactivateInputField();
    return true;
}

std::string UiProbe::ReadLabel(std::string_view path) const {
    SceneObject* o = Find(path);
    if (!o) return {};
    Label* label = o->GetComponent<Label>();
    if (!label) label = o->GetComponentInChildren<Label>(true);
    return label ? label->ShownText() : std::string{};
}

} // namespace engine::testing
