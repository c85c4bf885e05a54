// The tower screen's template kinds.
#include "screens/tower/TowerKinds.h"

#include "screens/tower/UiInfinityTowerWindow.h"
#include "ui/framework/UiComponentKinds.h"

// Registers the tower window, then its list controller and row view under explicit names; a
// repeated call in the same run returns early.
void RegisterTowerKinds() {
    if (!FirstRegistrationInRun<&RegisterTowerKinds>()) return;
    RegisterWindowKind<UiInfinityTowerWindow>();
    RegisterSettingsKind<UiInfinityTowerCellController>("UiInfinityTowerCellController");
    RegisterSettingsKind<UiInfinityTowerCellView>("UiInfinityTowerCellView");
}
