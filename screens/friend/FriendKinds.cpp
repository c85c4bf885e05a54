// The friend screens' template kinds.
#include "screens/friend/FriendKinds.h"

#include "screens/friend/UiFriendManagementPopupWindow.h"
#include "screens/friend/UiFriendPopupWindow.h"
#include "ui/framework/UiComponentKinds.h"

// Registers the friend popups, the tab windows and their two slot types, once a run.
void RegisterFriendKinds() {
    if (!FirstRegistrationInRun<&RegisterFriendKinds>()) return;
    RegisterWindowKind<UiFriendPopupWindow>();
    RegisterWindowKind<UiFriendManagementPopupWindow>();
    RegisterWindowKind<UiFriendInviteWindow>();
    RegisterWindowKind<UiFriendRequestWindow>();
    RegisterWindowKind<UiFriendRemoveWindow>();
    // Slots are registered under explicit names, which must equal what SlotName() returns in the
    // request and remove tabs.
    RegisterSettingsKind<UiFriendRequestSlot>("UiFriendRequestSlot");
    RegisterSettingsKind<UiFriendRemoveSlot>("UiFriendRemoveSlot");
}
