// The lobby's template kinds.
#include "screens/lobby/LobbyKinds.h"

#include "engine/loop/Application.h"
#include "screens/lobby/UiLobbyBodyExploreWindow.h"
#include "screens/lobby/UiLobbyBodyStageWindow.h"
#include "screens/lobby/UiLobbyFooterMenuTab.h"
#include "screens/lobby/UiLobbyHeaderInfo.h"
#include "screens/lobby/UiLobbyLevelUpRewardPopupWindow.h"
#include "screens/lobby/UiLobbyProfilePopupWindow.h"
#include "screens/lobby/UiLobbyResourceHeader.h"
#include "screens/lobby/UiLobbyWindow.h"
#include "screens/lobby/UiNickNameChangePopupWindow.h"
#include "screens/lobby/UiQuickSlot.h"
#include "screens/lobby/UiStagePopups.h"
#include "ui/framework/UiComponentKinds.h"

namespace {
/// Marks the run whose kind registry holds the lobby's kinds.
struct LobbyKindsRegistered {
    bool done = false;
};
} // namespace

void RegisterLobbyKinds() {
    bool& registered = engine::ApplicationStore<LobbyKindsRegistered>().done;
    if (registered) return;
    registered = true;
    RegisterWindowKind<UiLobbyWindow>();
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
}
