// The character screens' template kinds.
#include "screens/character/CharacterKinds.h"

#include "screens/character/UiCharacterCostumeWindow.h"
#include "screens/character/UiCharacterEquipWindow.h"
#include "screens/character/UiCharacterPreview.h"
#include "screens/character/UiCharacterSkillWindow.h"
#include "screens/character/UiLobbyBodyCharacterWindow.h"
#include "ui/framework/UiComponentKinds.h"

// Makes the windows, slots and preview of the character tab available to templates: the first call
// in a run registers them, and a repeated call returns at the guard without registering anything
// twice.
void RegisterCharacterKinds() {
    if (!FirstRegistrationInRun<&RegisterCharacterKinds>()) return;
    RegisterWindowKind<UiLobbyBodyCharacterWindow>();
    RegisterWindowKind<UiCharacterEquipWindow>();
    RegisterWindowKind<UiCharacterCostumeWindow>();
    RegisterWindowKind<UiCharacterSkillWindow>();
    // These are parts placed inside a page, so each is registered under an explicit template name,
    // while the windows above pass none.
    RegisterSettingsKind<UiCharacterPreview>("UiCharacterPreview");
    RegisterSettingsKind<UiCharacterEquipmentSlot>("UiCharacterEquipmentSlot");
    RegisterSettingsKind<UiCharacterCostumeSlot>("UiCharacterCostumeSlot");
    RegisterSettingsKind<UiCharacterSkillSlot>("UiCharacterSkillSlot");
}
