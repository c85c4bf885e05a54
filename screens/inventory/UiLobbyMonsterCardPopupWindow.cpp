// The monster card detail popup: filled and closed; its actions are still to come.
#include "screens/inventory/UiLobbyMonsterCardPopupWindow.h"

void UiLobbyMonsterCardPopupWindow::SetMonsterCardData(int32_t tableId) {
    // PENDING: fill the card's texts, level, set stats and its level-up button.
    _currentCardIdx = tableId;
}

void UiLobbyMonsterCardPopupWindow::Quit() {
    UiPopupWindow::Quit();
    _currentCardData = nullptr;
    _currentCardIdx = 0;
}
