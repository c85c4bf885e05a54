// UiEconomyNotices: the screens' side of what the economy's reply handlers show.
#pragma once

#include "online/EconomyNotices.h"

/// Each call reaches the window that shows it through the main UI controller.
class UiEconomyNotices final : public EconomyNotices {
public:
    void SetGachaResult(const std::vector<NetBagData>& results, int32_t gachaIdx) override;
    void ShowRewardPopup(const std::vector<Reward>& rewards, bool merge) override;
    void OnReceiveBuy(int32_t shopProductIdx) override;
    void CompleteBless() override;
    void FailBless(bool refused) override;
};
