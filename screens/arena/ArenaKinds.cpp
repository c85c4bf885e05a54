// Registration of the arena screens' template kinds.
#include "screens/arena/ArenaKinds.h"

#include "screens/arena/UiArenaHistoryPopupWindow.h"
#include "screens/arena/UiArenaRankPopupWindow.h"
#include "screens/arena/UiArenaRankSlot.h"
#include "screens/arena/UiArenaRewardPopupWindow.h"
#include "screens/arena/UiArenaTryPopupWindow.h"
#include "ui/framework/UiComponentKinds.h"

// Makes the arena's popup windows and their row components known to the template system. The guard
// is keyed by this function's own address and lets only the first call in a run through, so a
// repeated call returns before registering anything.
void RegisterArenaKinds() {
    if (!FirstRegistrationInRun<&RegisterArenaKinds>()) return;
    RegisterWindowKind<UiArenaRankPopupWindow>();
    RegisterWindowKind<UiArenaTryPopupWindow>();
    RegisterWindowKind<UiArenaHistoryPopupWindow>();
    RegisterWindowKind<UiArenaRewardPopupWindow>();
    // Unlike the windows above, these kinds are registered with an explicit name, spelled like the
    // class.
    RegisterSettingsKind<UiArenaRankSlot>("UiArenaRankSlot");
    RegisterSettingsKind<UiArenaTrySlot>("UiArenaTrySlot");
    RegisterSettingsKind<UiArenaRewardSlot>("UiArenaRewardSlot");
    RegisterSettingsKind<UiArenaHistoryCellView>("UiArenaHistoryCellView");
    RegisterSettingsKind<UiArenaHistoryCellController>("UiArenaHistoryCellController");
}
