// The terms popup.
#include "ui/title/UiServicePopupWindow.h"

#include "player/UserManager.h"

// Saves the player's agreement as soon as both toggles are on, with no separate confirm step. Each
// click flips one flag and checks the pair; the click that completes it saves and quits. Open
// clears both flags, so earlier choices do not carry over.
void UiServicePopupWindow::Open() {
    UiStaticPopupWindow<UiServicePopupWindow>::Open();
    ResetToggle();
}

void UiServicePopupWindow::ResetToggle() {
    _togglePrivacy = false;
    _toggleTermsOfUse = false;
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
    if (_togglePrivacy && _toggleTermsOfUse) SetNextStep();
}

void UiServicePopupWindow::SetNextStep() {
    UserManager::SaveAgree(1);
    Quit();
}
