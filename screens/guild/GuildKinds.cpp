// The guild screens' template kinds.
#include "screens/guild/GuildKinds.h"

#include "screens/guild/UiGuildCreatePopupWindow.h"
#include "screens/guild/UiGuildInfoPopupWindow.h"
#include "screens/guild/UiGuildListWindow.h"
#include "screens/guild/UiGuildManagePopups.h"
#include "screens/guild/UiGuildMarkPopups.h"
#include "screens/guild/UiGuildOverviewWindow.h"
#include "screens/guild/UiGuildWindow.h"
#include "ui/framework/UiComponentKinds.h"

// Registers the template kinds the guild screens use, so that templates can create these windows
// and list parts. The whole-window classes are registered by type alone, while the grid
// controllers, slots and cell views inside them also pass a kind name spelled exactly like their
// class. The guard at the top is keyed to this function's own address, so a repeated call in the
// same run returns before registering anything twice. A new guild window or cell class needs its
// own line here.
void RegisterGuildKinds() {
    if (!FirstRegistrationInRun<&RegisterGuildKinds>()) return;
    RegisterWindowKind<UiGuildWindow>();
    RegisterWindowKind<UiGuildListWindow>();
    RegisterWindowKind<UiGuildOverviewWindow>();
    RegisterWindowKind<UiGuildInfoPopupWindow>();
    RegisterWindowKind<UiGuildCreatePopupWindow>();
    RegisterWindowKind<UiGuildMarkSelectPopupWindow>();
    RegisterWindowKind<UiGuildModifyPopupWindow>();
    RegisterWindowKind<UiGuildManagePopupWindow>();
    RegisterWindowKind<UiGuildApprovePopupWindow>();
    RegisterWindowKind<UiGuildBanPopupWindow>();
    RegisterSettingsKind<UiGuildListGridController>("UiGuildListGridController");
    RegisterSettingsKind<UiGuildListSlot>("UiGuildListSlot");
    RegisterSettingsKind<UiGuildMarkSlot>("UiGuildMarkSlot");
    RegisterSettingsKind<UiGuildPlayerListCellController>("UiGuildPlayerListCellController");
    RegisterSettingsKind<UiGuildPlayerCellView>("UiGuildPlayerCellView");
    RegisterSettingsKind<UiGuildPlayerListManageCellController>("UiGuildPlayerListManageCellController");
    RegisterSettingsKind<UiGuildPlayerManagerCellView>("UiGuildPlayerManagerCellView");
}
