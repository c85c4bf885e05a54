// UiGachaTutorialEvent: the tutorial's gacha step asks the gacha window to mark a tab's first multiple draw.
#pragma once

#include "data/tables/SharedTableEnums.h"
#include "ui/framework/UiEvent.h"

/// Raised with the tab's gacha type; the gacha window (a screen above the tutorial's) observes it.
class UiGachaTutorialEvent : public UiEvent<UiGachaTutorialEvent> {
public:
    GACHA_TYPE Gacha = GACHA_TYPE::COSTUME;
    UiGachaTutorialEvent& SetGacha(GACHA_TYPE gacha) {
        Gacha = gacha;
        return *this;
    }
    void Notify() override { NotifyObservers(); }
};
