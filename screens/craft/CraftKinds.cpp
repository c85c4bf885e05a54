// Registration of the crafting screens' template kinds.
#include "screens/craft/CraftKinds.h"

#include "screens/craft/UITownEquipmentMixWindow.h"
#include "screens/craft/UiMixConfirmPopupWindow.h"
#include "screens/craft/UiTownBlessEquipmentWindow.h"
#include "screens/craft/UiTownCostumeWindow.h"
#include "screens/craft/UiTownCraftWindows.h"
#include "screens/craft/UiTownEnchantWindow.h"
#include "screens/craft/UiTownEquipmentUpgradeWindow.h"
#include "screens/craft/UiTownEquipmentWindow.h"
#include "ui/framework/UiComponentKinds.h"

// Registers the crafting windows and slot components as template kinds for the current run. The
// guard is keyed on this function's own address and returns early on a repeated call in the same
// run, so no kind is registered twice from here. Windows are registered by type alone, while the
// slots also pass a name.
void RegisterCraftKinds() {
    if (!FirstRegistrationInRun<&RegisterCraftKinds>()) return;
    RegisterWindowKind<UiTownEquipmentWindow>();
    RegisterWindowKind<UiTownEquipmentEnhanceWindow>();
    RegisterWindowKind<UiTownEquipmentUpgradeWindow>();
    RegisterWindowKind<UITownEquipmentMixWindow>();
    RegisterWindowKind<UiTownCraftWindow>();
    RegisterWindowKind<UiTownCraftListWindow>();
    RegisterWindowKind<UiTownEnhanceWindow>();
    RegisterWindowKind<UiTownEnchantWindow>();
    RegisterWindowKind<UiTownEnchantPotionWindow>();
    RegisterWindowKind<UiTownBlessEquipmentWindow>();
    RegisterWindowKind<UiTownCostumeWindow>();
    RegisterWindowKind<UiTownCostumeMixWindow>();
    RegisterWindowKind<UiMixConfirmPopupWindow>();
    // The name is a plain string literal, so renaming the class does not change the name it is
    // registered under.
    RegisterSettingsKind<UiTownCraftListSlot>("UiTownCraftListSlot");
    RegisterSettingsKind<UiPotionSlot>("UiPotionSlot");
    RegisterSettingsKind<UiItemPairMixSlot>("UiItemPairMixSlot");
    RegisterSettingsKind<UiMixIngredientSlot>("UiMixIngredientSlot");
}
