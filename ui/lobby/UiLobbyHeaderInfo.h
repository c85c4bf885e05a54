// UiLobbyHeaderInfo: the lobby's top bar: nickname, level, experience, currencies and the disconnect mark.
#pragma once

#include "engine/ui/UiBehaviour.h"

/// A component of the lobby template (not a window). Main thread only.
class UiLobbyHeaderInfo : public engine::UiBehaviour {
public:
    /// Every value of the bar, items excepted.
    void Refresh();
    void UpdateNickname();
    void UpdateLevel();
    /// The experience slider from UiUtil::GetPlayerExpRate.
    void UpdateExp();
    void UpdateRedGold();
    void UpdateQuorelGold();
    void UpdateDiamond();
    void UpdateSkillPoint();
    /// Tokens 500002, 500000 and 500001.
    void UpdateTokens();
    /// Items 101 and 111.
    void UpdateItems();
    /// Shows or hides the network-disconnect mark.
    void SetNetworkDisconnectState(bool isDisconnected);
};
