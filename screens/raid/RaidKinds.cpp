// The raid screens' template kinds.
#include "screens/raid/RaidKinds.h"

#include "screens/raid/UiRaidPopups.h"
#include "ui/framework/UiComponentKinds.h"

// Makes the raid windows known to the template builder by type and the two list parts under string
// names; a repeated call in the same run returns at the guard.
void RegisterRaidKinds() {
    if (!FirstRegistrationInRun<&RegisterRaidKinds>()) return;
    RegisterWindowKind<UiRaidInfoPopupWindow>();
    RegisterWindowKind<UiRaidCreatePopupWindow>();
    RegisterWindowKind<UiRaidRoomPopupWindow>();
    RegisterSettingsKind<UiRaidInfoCellController>("UiRaidInfoCellController");
    RegisterSettingsKind<UiRaidInfoCellView>("UiRaidInfoCellView");
}
