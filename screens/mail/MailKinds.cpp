// The mail screens' template kinds.
#include "screens/mail/MailKinds.h"

#include "screens/mail/UiMailBoxPopupWIndow.h"
#include "ui/framework/UiComponentKinds.h"

// Registers the mailbox's windows by type alone and its list and row under explicit names; a
// repeated call in the same run stops at the guard.
void RegisterMailKinds() {
    if (!FirstRegistrationInRun<&RegisterMailKinds>()) return;
    RegisterWindowKind<UiMailBoxPopupWIndow>();
    RegisterWindowKind<UiMailReceivePopupWindow>();
    RegisterSettingsKind<UiMailBoxCellController>("UiMailBoxCellController");
    RegisterSettingsKind<UiMailBoxCellView>("UiMailBoxCellView");
}
