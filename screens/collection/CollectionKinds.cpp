// Registration of the collection screens' template kinds.
#include "screens/collection/CollectionKinds.h"

#include "screens/collection/UiCollectionNotifyWindow.h"
#include "screens/collection/UiMonsterCardListPopupWindow.h"
#include "screens/collection/UiTownCollectionCostumeWindow.h"
#include "screens/collection/UiTownCollectionMonsterCardWindow.h"
#include "screens/collection/UiTownCollectionWindow.h"
#include "ui/framework/UiComponentKinds.h"

// Enters the collection screens' windows and row components in the kind registry, the windows by
// type alone, the controllers, slots and views with a name as well.
void RegisterCollectionKinds() {
    // The check is keyed by this function's address, so a repeated call in the same run returns
    // before it registers anything twice.
    if (!FirstRegistrationInRun<&RegisterCollectionKinds>()) return;
    RegisterWindowKind<UiTownCollectionWindow>();
    RegisterWindowKind<UiTownCollectionCostumeWindow>();
    RegisterWindowKind<UiTownCollectionMonsterCardWindow>();
    RegisterWindowKind<UiTownCollectionJobWindow>();
    RegisterWindowKind<UiMonsterCardListPopupWindow>();
    RegisterWindowKind<UiCollectionNotifyWindow>();
    // The name is a string of its own, so renaming a class does not rename its key; whatever looks
    // the key up needs this exact spelling.
    RegisterSettingsKind<UiCollectionCostumeController>("UiCollectionCostumeController");
    RegisterSettingsKind<UiCollectionCostumeSlot>("UiCollectionCostumeSlot");
    RegisterSettingsKind<UiCollectionCardSetController>("UiCollectionCardSetController");
    RegisterSettingsKind<UiMonsterCardSetView>("UiMonsterCardSetView");
    RegisterSettingsKind<UiMonsterCardSlot>("UiMonsterCardSlot");
    RegisterSettingsKind<UiMonsterCardSingleConstroller>("UiMonsterCardSingleConstroller");
    RegisterSettingsKind<UiMonsterCardSingleView>("UiMonsterCardSingleView");
}
