// The inventory screens' template kinds.
#include "screens/inventory/InventoryKinds.h"

#include "screens/inventory/UiInventoryGridCellController.h"
#include "screens/inventory/UiInventoryPopupWindow.h"
#include "screens/inventory/UiInventorySlots.h"
#include "screens/inventory/UiInventorySorter.h"
#include "screens/inventory/UiInventoryWindows.h"
#include "screens/inventory/UiItemInfoPopupWindow.h"
#include "screens/inventory/UiLobbyCostumePopupWindow.h"
#include "screens/inventory/UiLobbyEquipmentPopupWindow.h"
#include "screens/inventory/UiLobbyMonsterCardPopupWindow.h"
#include "screens/inventory/UiLobbySkillPopupWindow.h"
#include "screens/inventory/UiMasteryWindows.h"
#include "ui/framework/UiComponentKinds.h"

// Makes the inventory screens' windows and their component classes known as template kinds, so it
// has to run before a template that uses one of them is built. Windows are registered by their
// type alone, while the controllers, cell views, slots and the sorter also pass the name they are
// registered under. The whole list sits behind a guard that lets it through once per run.
void RegisterInventoryKinds() {
    // The guard takes this function's own address as its template argument, so the check belongs
    // to this list alone; a second call in the same run returns before anything is registered.
    if (!FirstRegistrationInRun<&RegisterInventoryKinds>()) return;
    RegisterWindowKind<UiInventoryEquipmentWindow>();
    RegisterWindowKind<UiInventoryCostumeWindow>();
    RegisterWindowKind<UiInventorySkillWindow>();
    RegisterWindowKind<UiInventoryBlessScrollWindow>();
    RegisterWindowKind<UiInventoryUniteWindow>();
    RegisterWindowKind<UiInventoryPopupWindow>();
    RegisterWindowKind<UiItemInfoPopupWindow>();
    RegisterWindowKind<UiLobbyEquipmentPopupWindow>();
    RegisterWindowKind<UiLobbySkillPopupWindow>();
    RegisterWindowKind<UiLobbyCostumePopupWindow>();
    RegisterWindowKind<UiLobbyMonsterCardPopupWindow>();
    RegisterWindowKind<UiEquipmentMasteryWindow>();
    RegisterWindowKind<UiSkillMastertyWindow>();
    // The name is a plain string that the compiler does not compare with the class, so renaming a
    // class leaves it unchanged.
    RegisterSettingsKind<UiEquipmentMasteryController>("UiEquipmentMasteryController");
    RegisterSettingsKind<UiSkillMasteryController>("UiSkillMasteryController");
    RegisterSettingsKind<UiEquipmentMasteryCellView>("UiEquipmentMasteryCellView");
    RegisterSettingsKind<UiSkillMasteryView>("UiSkillMasteryView");
    RegisterSettingsKind<UiInventoryGridCellController>("UiInventoryGridCellController");
    RegisterSettingsKind<UiInventoryBagSlot>("UiInventoryBagSlot");
    RegisterSettingsKind<UiInventorySkillSlot>("UiInventorySkillSlot");
    RegisterSettingsKind<UiInventoryItemSlot>("UiInventoryItemSlot");
    RegisterSettingsKind<UiInventorySorter>("UiInventorySorter");
}
