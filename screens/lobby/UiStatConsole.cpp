// The stat console; its stat rows and spending arrive with the character screens.
#include "screens/lobby/UiStatConsole.h"

void UiStatConsole::ResetConsole() {
    // PENDING: show the player's stats and unspent points with nothing spent yet (character screens issue).
}

void UiStatConsole::SetOnQuit(std::function<void()> onQuit) {
    // PENDING: keep `onQuit` and run it when the console's close control is pressed (character screens issue).
    (void)onQuit;
}
