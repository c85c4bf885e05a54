// The skill and card detail popups: filled and closed; their actions are still to come.
#include "screens/inventory/UiLobbyMonsterCardPopupWindow.h"
#include "screens/inventory/UiLobbySkillPopupWindow.h"

void UiLobbySkillPopupWindow::SetSkill(const NetSkillData* skillData, int32_t tableId, bool isAcquired, bool isEquiped,
                                       bool isFiltered) {
    // PENDING: fill the skill's texts, level, mastery and buttons (learn, level-up, equip, unequip).
    _currentSkillData = skillData;
    _currentSkillIdx = tableId;
    _isAcquired = isAcquired;
    _isEquiped = isEquiped;
    _isFiltered = isFiltered;
}

void UiLobbySkillPopupWindow::Quit() {
    UiPopupWindow::Quit();
    if (UiBaseWindow* parent = _parentWindow.Get()) parent->RefreshWindow();
    _parentWindow.Reset();
    _currentSkillData = nullptr;
    _currentSkillIdx = 0;
}

void UiLobbyMonsterCardPopupWindow::SetMonsterCardData(int32_t tableId) {
    // PENDING: fill the card's texts, level, set stats and its level-up button.
    _currentCardIdx = tableId;
}

void UiLobbyMonsterCardPopupWindow::Quit() {
    UiPopupWindow::Quit();
    _currentCardData = nullptr;
    _currentCardIdx = 0;
}
