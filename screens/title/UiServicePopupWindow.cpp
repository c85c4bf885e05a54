// The terms popup.
#include "screens/title/UiServicePopupWindow.h"

#include "engine/ui/Selectable.h"
#include "player/UserManager.h"

// Collects two consents and closes itself once both are given. OnCreate connects each toggle to a
// handler that flips the popup's own flag, and SetCheckToggle runs after each flip to see whether
// both are on. Those flags, not the widgets, decide, so Open resets flags and widgets together.
void UiServicePopupWindow::OnCreate() {
    UiStaticPopupWindow<UiServicePopupWindow>::OnCreate();
    _togglePrivacyWidget = BindNode<engine::Toggle>("_togglePrivacy");
    _toggleTermsOfUseWidget = BindNode<engine::Toggle>("_toggleTermsOfUse");
    engine::Ref<UiServicePopupWindow> self(this);
    // A tap flips the widget; the popup keeps its own flags in step and moves on once both are on.
    if (engine::Toggle* t = _togglePrivacyWidget.Get())
        t->OnValueChanged().AddListener([self](bool) { if (self) self->OnClickTogglePrivacy(); });
    if (engine::Toggle* t = _toggleTermsOfUseWidget.Get())
        t->OnValueChanged().AddListener([self](bool) { if (self) self->OnClickToggleTermsOfUse(); });
}

void UiServicePopupWindow::Open() {
    UiStaticPopupWindow<UiServicePopupWindow>::Open();
    ResetToggle();
}

void UiServicePopupWindow::ResetToggle() {
    _togglePrivacy = false;
    _toggleTermsOfUse = false;
    // Set without notifying: turning off a toggle that was on would otherwise run its listener,
    // which flips the flag just cleared back to true.
    if (engine::Toggle* t = _togglePrivacyWidget.Get()) t->SetIsOnWithoutNotify(false);
    if (engine::Toggle* t = _toggleTermsOfUseWidget.Get()) t->SetIsOnWithoutNotify(false);
}

void UiServicePopupWindow::OnClickTogglePrivacy() {
    _togglePrivacy = !_togglePrivacy;
    SetCheckToggle();
}

void UiServicePopupWindow::OnClickToggleTermsOfUse() {
    _toggleTermsOfUse = !_toggleTermsOfUse;
    SetCheckToggle();
}

void UiServicePopupWindow::SetCheckToggle() {
    // With only one flag on nothing is stored and the popup stays open.
    if (_togglePrivacy && _toggleTermsOfUse) SetNextStep();
}

void UiServicePopupWindow::SetNextStep() {
    UserManager::SaveAgree(1);
    Quit();
}
