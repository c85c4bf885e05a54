// The lobby's template kinds.
#include "ui/lobby/LobbyKinds.h"

#include "engine/loop/Application.h"
#include "ui/framework/UiComponentKinds.h"
#include "ui/lobby/UiLobbyBodyExploreWindow.h"
#include "ui/lobby/UiLobbyBodyStageWindow.h"
#include "ui/lobby/UiLobbyFooterMenuTab.h"
#include "ui/lobby/UiLobbyHeaderInfo.h"
#include "ui/lobby/UiLobbyProfilePopupWindow.h"
#include "ui/lobby/UiLobbyResourceHeader.h"
#include "ui/lobby/UiLobbyWindow.h"
#include "ui/lobby/UiQuickSlot.h"
#include "ui/lobby/UiStagePopups.h"

namespace {
/// Marks the run whose kind registry holds the lobby's kinds.
struct LobbyKindsRegistered {
    bool done = false;
};
} // namespace

// Fills the kind registry at most once per run. Window kinds are registered by type alone, while
// settings kinds also pass their name as a string.
void RegisterLobbyKinds() {
    // Has to be a reference: the assignment below must land in the application's store, or the
    // next call would read false again and register everything twice.
    bool& registered = engine::ApplicationStore<LobbyKindsRegistered>().done;
    if (registered) return;
    // Set before the first registration, so a call made while the kinds are being registered would
    // return at once too.
    registered = true;
    RegisterWindowKind<UiLobbyWindow>();
    RegisterWindowKind<UiLobbyBodyStageWindow>();
    RegisterWindowKind<UiLobbyBodyExploreWindow>();
    RegisterWindowKind<UiLobbyProfilePopupWindow>();
    RegisterWindowKind<UiStageQuickBattlePopupWindow>();
    RegisterWindowKind<UiStageAdRewardPopupWindow>();
    RegisterWindowKind<UiLobbyIdleRewardPopupWindow>();
    // The profile's sub-tabs are plain windows until the character screens bring their own.
    RegisterSettingsKind<UiBaseWindow>("UiBaseWindow");
    RegisterSettingsKind<UiLobbyHeaderInfo>("UiLobbyHeaderInfo");
    RegisterSettingsKind<UiLobbyResourceHeader>("UiLobbyResourceHeader");
    RegisterSettingsKind<UiLobbyFooterMenuTab>("UiLobbyFooterMenuTab");
    RegisterSettingsKind<UiQuickSlot>("UiQuickSlot");
    RegisterSettingsKind<UiRotateQuickSlot>("UiRotateQuickSlot");
    RegisterSettingsKind<UiQuickSlotScroll>("UiQuickSlotScroll");
    // The string repeats the class name letter for letter. Renaming the class does not change the
    // string, so the two have to be edited together.
    RegisterSettingsKind<UiExploerSlot>("UiExploerSlot");
    RegisterSettingsKind<UiStageProgress>("UiStageProgress");
    RegisterSettingsKind<UiStageSlot>("UiStageSlot");
    RegisterSettingsKind<UiBenefit>("UiBenefit");
}
