// The tutorial overlay: opening and closing, the hole that tracks its target, taps and the skip button.
#include "screens/tutorial/UiTutorialWindow.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/framework/UiNotifyTarget.h"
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
