// Registration of the shared popups as template kinds.
#include "ui/popups/PopupKinds.h"

#include "ui/framework/UiComponentKinds.h"
#include "ui/popups/UiContextMenuPopupWindow.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"
#include "ui/popups/UiOpenContentsWindow.h"

// Registers the shared popups and their row components as template kinds, once per run. The guard
// takes this function's own address as its template argument, so it is tied to this function, and
// a repeated call returns before registering anything.
void RegisterPopupKinds() {
    if (!FirstRegistrationInRun<&RegisterPopupKinds>()) return;
    RegisterWindowKind<UiContextMenuPopupWindow>();
    RegisterWindowKind<UiOpenContentsWindow>();
    RegisterWindowKind<UiRewardPopupWindow>();
    RegisterWindowKind<UiLobbyStageClearRewardPopupWindow>();
    RegisterWindowKind<UiLobbyStageFailPopupWindow>();
    RegisterSettingsKind<UiContextMenu>("UiContextMenu");
    RegisterSettingsKind<UiContentsInfo>("UiContentsInfo");
    RegisterPlainKind<UiLobbyRewardSlot>("UiLobbyRewardSlot");
}
