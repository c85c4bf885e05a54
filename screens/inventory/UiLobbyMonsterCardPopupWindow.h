// UiLobbyMonsterCardPopupWindow: the detail popup of one monster card.
#pragma once

#include <cstdint>

#include "engine/base/Object.h"
#include "ui/framework/UiPopupWindow.h"

struct NetMonsterCardData;

/// Given the player's card record when there is one, then the card's table id, then opened. Main thread only.
class UiLobbyMonsterCardPopupWindow : public UiPopupWindow<UiLobbyMonsterCardPopupWindow> {
public:
    void SetMosterCardData(NetMonsterCardData* card) { _currentCardData = card; }
    void SetMonsterCardData(int32_t tableId);
    void Quit() override;

    int32_t CurrentCardId() const { return _currentCardIdx; }

private:
    NetMonsterCardData* _currentCardData = nullptr;
    int32_t _currentCardIdx = 0;
};
