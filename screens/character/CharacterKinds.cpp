// The character screens' template kinds.
#include "screens/character/CharacterKinds.h"

#include "screens/character/UiStatConsole.h"
#include "ui/framework/UiComponentKinds.h"

void RegisterCharacterKinds() {
    if (!FirstRegistrationInRun<&RegisterCharacterKinds>()) return;
    RegisterPlainKind<UiStatConsole>("UiStatConsole");
}
