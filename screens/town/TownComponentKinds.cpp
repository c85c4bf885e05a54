// Registration of the town screen's template kinds.
#include "screens/town/TownComponentKinds.h"

#include "screens/town/UiLobbyBodyTownWindow.h"
#include "screens/town/UiOverViewWindow.h"
#include "screens/town/UiTownChattingWindow.h"
#include "screens/town/UiTownHud.h"
#include "screens/town/UiTownMarketWindow.h"
#include "screens/town/UiTownMenuExpand.h"
#include "screens/town/UiTownStoreWindow.h"
#include "ui/framework/UiComponentKinds.h"

// Registers the town screen's windows, HUDs and menu fold-out as template kinds. A guard keyed on
// this function makes a repeat call in the same run return before anything is registered again.
// The windows are registered by type alone, while the two HUDs and the fold-out each pass their
// kind name as well.
void RegisterTownComponentKinds() {
    if (!FirstRegistrationInRun<&RegisterTownComponentKinds>()) return;
    RegisterWindowKind<UiLobbyBodyTownWindow>();
    RegisterWindowKind<UiTownChattingWindow>();
    RegisterWindowKind<UiTownMarketWindow>();
    RegisterWindowKind<UiTownStoreWindow>();
    RegisterWindowKind<UiTownStoreBuyWindow>();
    RegisterWindowKind<UiTownStoreSellWindow>();
    RegisterWindowKind<UiTownStoreSellResultWindow>();
    RegisterWindowKind<UiOverViewWindow>();
    RegisterSettingsKind<UiTownNpcHud>("UiTownNpcHud");
    RegisterSettingsKind<UiTownPlayerHud>("UiTownPlayerHud");
    RegisterSettingsKind<UiTownMenuExpand>("UiTownMenuExpand");
}
