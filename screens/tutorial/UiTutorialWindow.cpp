// The tutorial overlay: opening and closing, the hole that tracks its target, the placing of its parts, taps and
// the skip button.
#include "screens/tutorial/UiTutorialWindow.h"

#include <cmath>
#include <optional>

#include "engine/camera/FollowCameraProjection.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/framework/UiNotifyTarget.h"
#include "screens/tutorial/TutorialLayout.h"
#include "screens/tutorial/TutorialManager.h"
#include "screens/tutorial/UiTutorialDialogue.h"
#include "ui/util/UiUtil.h"

void UiTutorialWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    // The speech box is a plain node of the template; its component is added here so that the template needs
    // no kind of its own for it.
    if (engine::SceneObject* box = BindObject("_tutorialDialogue")) {
        UiTutorialDialogue* dialogue = box->GetComponent<UiTutorialDialogue>();
        _tutorialDialogue = dialogue ? dialogue : box->AddComponent<UiTutorialDialogue>();
    }
    _rectFocusClick = BindNode<engine::RectTransform>("_rectFocusClick");
    _rectSoftMaskTarget = BindNode<engine::RectTransform>("_rectSoftMaskTarget");
    _buttonWindow = BindNode<engine::Button>("buttonWindow");
    _buttonSkip = BindNode<engine::Button>("buttonSkip");
    _rectSkip = BindNode<engine::RectTransform>("buttonSkip");
    if (engine::RectTransform* marker = _rectFocusClick.Get())
        if (engine::SceneObject* image = marker->Owner().Find("imageFocusClick"))
            _imageFocusClick = image->GetComponent<engine::RectTransform>();
    engine::Ref<UiTutorialWindow> self(this);
    if (engine::Button* b = _buttonWindow.Get()) b->OnClick().AddListener([self] { if (self) self->OnClickWindow(); });
    if (engine::Button* b = _buttonSkip.Get()) b->OnClick().AddListener([self] { if (self) self->OnClickSkip(); });
}

void UiTutorialWindow::Open() {
    engine::Ref<UiTutorialWindow> self(this);
    UiBaseWindow::Open();
    if (!self) return;
    if (engine::RectTransform* marker = _rectFocusClick.Get()) marker->SetPosition(OffScreen);
    if (engine::RectTransform* hole = _rectSoftMaskTarget.Get()) hole->SetPosition(OffScreen);
    OnClickNotify.RemoveAllListeners();
}

void UiTutorialWindow::Quit() {
    engine::Ref<UiTutorialWindow> self(this);
    UiBaseWindow::Quit();
    if (!self) return;
    _currentFocusTarget = nullptr;
}

void UiTutorialWindow::SetTutorialDialogue(const TutorialDialogueData& record) {
    SetEnableDialogue(true);
    if (UiTutorialDialogue* dialogue = _tutorialDialogue.Get()) dialogue->SetDialogue(record);
}

void UiTutorialWindow::SetEnableDialogue(bool shown) {
    if (UiTutorialDialogue* dialogue = _tutorialDialogue.Get()) dialogue->Owner().SetActive(shown);
}

void UiTutorialWindow::SetEnableFocusClick(bool shown) {
    if (engine::RectTransform* marker = _rectFocusClick.Get()) marker->Owner().SetActive(shown);
}

void UiTutorialWindow::AddChildTarget(UiNotifyTarget& target) {
    engine::Ref<UiTutorialWindow> self(this);
    if (!IsOpen(false)) Open();
    if (!self) return;
    _currentFocusTarget = target.Owner().GetComponent<engine::RectTransform>();
}

void UiTutorialWindow::RemoveChildTarget(UiNotifyTarget& target) {
    engine::RectTransform* marker = _rectFocusClick.Get();
    if (marker && marker->Owner().Parent() == &target.Owner()) marker->Owner().SetActive(false);
    _currentFocusTarget = nullptr;
}

void UiTutorialWindow::ClearTarget() {
    engine::RectTransform* hole = _rectSoftMaskTarget.Get();
    if (!hole) return;
    hole->SetPosition({0, 0, 0});
    hole->SetSizeDelta({0, 0});
}

void UiTutorialWindow::OnUpdate() {
    engine::RectTransform* hole = _rectSoftMaskTarget.Get();
    engine::RectTransform* marker = _rectFocusClick.Get();
    engine::RectTransform* target = _currentFocusTarget.Get();
    if (!target) {
        if (hole) hole->SetSizeDelta({0, 0});
        if (marker) marker->Owner().SetActive(false);
        Arrange();
        return;
    }
    if (!hole) return;
    // The target's own size delta is not its size once its anchors stretch, and its scale or its parents'
    // may differ from the hole's: take the rectangle it covers in the world and bring it into the hole's
    // parent space (the hole's anchors are one point, so its size delta is its size).
    const std::array<engine::Vector3, 4> corners = target->GetWorldCorners();
    const engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    const engine::Vector3 extent = corners[2] - corners[0];
    engine::Vector3 parentScale{1, 1, 1};
    if (const engine::SceneObject* parent = hole->Owner().Parent()) parentScale = parent->GetTransform().LossyScale();
    hole->SetPosition(centre);
    hole->SetSizeDelta({parentScale.x != 0 ? extent.x / parentScale.x : 0, parentScale.y != 0 ? extent.y / parentScale.y : 0});
    if (marker) marker->SetPosition(hole->Position());
    Arrange();
}

namespace {

engine::Rect WorldRect(const engine::RectTransform& rect) { return UiUtil::GetScreenCoordinates(rect); }

/// Moves a rectangle (at its own size) so that it covers `to`; nothing when it is there already.
void Place(engine::RectTransform& rect, const engine::Rect& to) {
    const engine::Vector2 pivot = rect.Pivot();
    const engine::Vector3 at{to.x + pivot.x * to.width, to.y + pivot.y * to.height, 0};
    const engine::Vector3 now = rect.Position();
    if (std::abs(now.x - at.x) > 0.25f || std::abs(now.y - at.y) > 0.25f) rect.SetPosition(at);
}

} // namespace

void UiTutorialWindow::Arrange() {
    const engine::RectTransform* window = GetRectTransform();
    engine::RectTransform* skip = _rectSkip.Get();
    if (!window || !skip) return;
    TutorialLayoutInput in;
    in.screen = WorldRect(*window);
    const float scale = window->LossyScale().y;
    in.gap = 16 * scale;
    in.skipSize = WorldRect(*skip).Size();

    UiTutorialDialogue* dialogue = _tutorialDialogue.Get();
    engine::RectTransform* box = dialogue && dialogue->Owner().ActiveSelf() ? dialogue->RectThis() : nullptr;
    if (box) {
        // Where its step put it: flush in its corner or edge, before any shift of ours.
        const engine::Rect now = WorldRect(*box);
        in.box = engine::Rect{now.x, now.y - box->AnchoredPosition().y * scale, now.width, now.height};
    }
    if (const engine::RectTransform* target = _currentFocusTarget.Get()) in.target = WorldRect(*target);
    engine::RectTransform* markerImage = _imageFocusClick.Get();
    const engine::RectTransform* marker = _rectFocusClick.Get();
    if (in.target && markerImage && marker && marker->Owner().ActiveInHierarchy())
        in.markerSize = WorldRect(*markerImage).Size();
    if (const std::optional<engine::OrthographicCamera> view = engine::FollowCameraView()) {
        const float bottom = view->WorldToScreenPoint({0, FighterBandBottom, 0}).y;
        const float top = view->WorldToScreenPoint({0, FighterBandTop, 0}).y;
        in.fighters = engine::Rect{in.screen.x, bottom, in.screen.width, top - bottom};
    }

    const TutorialLayout out = ArrangeTutorial(in);
    if (box && out.box && in.box) {
        const float shift = scale != 0 ? (out.box->y - in.box->y) / scale : 0;
        if (std::abs(box->AnchoredPosition().y - shift) > 0.25f) box->SetAnchoredPosition({0, shift});
    }
    Place(*skip, out.skip);
    if (markerImage && out.marker) Place(*markerImage, *out.marker);
}

void UiTutorialWindow::OnClickWindow() {
    if (!OnClickNotify.Empty()) OnClickNotify.Invoke();
}

void UiTutorialWindow::OnClickSkip() {
    if (TutorialManager::Instance().SkipTutotial()) {
        Quit();
        return;
    }
    UiUtil::SetSimpleMessage(SkipRefusedText);
}
