// The character screens' template kinds.
#include "screens/character/CharacterKinds.h"

#include "engine/loop/Application.h"
#include "screens/character/UiStatConsole.h"
#include "ui/framework/UiComponentKinds.h"

namespace {
/// Marks the run whose kind registry holds the character screens' kinds.
struct CharacterKindsRegistered {
    bool done = false;
};
} // namespace

void RegisterCharacterKinds() {
    bool& registered = engine::ApplicationStore<CharacterKindsRegistered>().done;
    if (registered) return;
    registered = true;
    RegisterPlainKind<UiStatConsole>("UiStatConsole");
}
