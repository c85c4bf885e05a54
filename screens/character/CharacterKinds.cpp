// The character screens' template kinds.
#include "screens/character/CharacterKinds.h"

#include "ui/framework/UiComponentKinds.h"

void RegisterCharacterKinds() {
    if (!FirstRegistrationInRun<&RegisterCharacterKinds>()) return;
}
