// The lobby's template kinds.
#include "screens/lobby/UiStatConsole.h"
#include "screens/lobby/LobbyKinds.h"

#include "screens/lobby/UiLobbyBodyExploreWindow.h"
#include "screens/lobby/UiLobbyBodyStageWindow.h"
#include "screens/lobby/UiLobbyFooterMenuTab.h"
#include "screens/lobby/UiLobbyHeaderInfo.h"
#include "screens/lobby/UiLobbyLevelUpRewardPopupWindow.h"
#include "screens/lobby/UiLobbyProfilePopupWindow.h"
#include "screens/lobby/UiLobbyResourceHeader.h"
#include "screens/lobby/UiLobbyWindow.h"
#include "screens/lobby/UiNickNameChangePopupWindow.h"
#include "screens/lobby/UiProfileTabs.h"
#include "screens/lobby/UiQuickSlot.h"
#include "screens/lobby/UiStagePopups.h"
#include "ui/framework/UiComponentKinds.h"

// Fills the current run's kind registry with the lobby's components in one guarded pass. Two forms
// of registration are used: the window form names just the class, while the settings form also
// passes the kind's name as text. Windows come first, then the widgets for the top bars, footer,
// slots and stat console. A new lobby component needs its own line below the guard and its header
// included above.
void RegisterLobbyKinds() {
    // The guard is keyed on this function's own address. It has to stay ahead of the
    // registrations, or a second call in the same run would register the kinds again.
    if (!FirstRegistrationInRun<&RegisterLobbyKinds>()) return;
    RegisterWindowKind<UiLobbyWindow>();
    RegisterWindowKind<UiProfileStatWindow>();
    RegisterWindowKind<UiProfileGuestBookWindow>();
    RegisterWindowKind<UiProfileOptionWindow>();
    RegisterWindowKind<UiLobbyBodyStageWindow>();
    RegisterWindowKind<UiLobbyBodyExploreWindow>();
    RegisterWindowKind<UiLobbyProfilePopupWindow>();
    RegisterWindowKind<UiStageQuickBattlePopupWindow>();
    RegisterWindowKind<UiStageAdRewardPopupWindow>();
    RegisterWindowKind<UiLobbyIdleRewardPopupWindow>();
    RegisterWindowKind<UiNickNameChangePopupWindow>();
    RegisterWindowKind<UiLobbyLevelUpRewardPopupWindow>();
    // The profile's sub-tabs are plain windows until the character screens bring their own.
    RegisterSettingsKind<UiBaseWindow>("UiBaseWindow");
    // The compiler checks the class but not the string, so the two must be kept in step by hand.
    RegisterSettingsKind<UiLobbyHeaderInfo>("UiLobbyHeaderInfo");
    RegisterSettingsKind<UiLobbyResourceHeader>("UiLobbyResourceHeader");
    RegisterSettingsKind<UiLobbyFooterMenuTab>("UiLobbyFooterMenuTab");
    RegisterSettingsKind<UiQuickSlot>("UiQuickSlot");
    RegisterSettingsKind<UiRotateQuickSlot>("UiRotateQuickSlot");
    RegisterSettingsKind<UiQuickSlotScroll>("UiQuickSlotScroll");
    RegisterSettingsKind<UiExploerSlot>("UiExploerSlot");
    RegisterSettingsKind<UiStageProgress>("UiStageProgress");
    RegisterSettingsKind<UiStageSlot>("UiStageSlot");
    RegisterSettingsKind<UiBenefit>("UiBenefit");
    RegisterSettingsKind<UiLevelUpRewardSlot>("UiLevelUpRewardSlot");
    RegisterSettingsKind<UiStatConsole>("UiStatConsole");
}
