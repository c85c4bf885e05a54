// UiEconomyNotices: forwards the economy's results to the reward popup and the town screens.
#include "screens/notices/UiEconomyNotices.h"

#include "ui/framework/MainUiController.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"
#include "ui/util/UiUtil.h"

void UiEconomyNotices::SetGachaResult(const std::vector<NetBagData>& results, int32_t gachaIdx) {
    // PENDING: MainUiController::UiTownGachaWindow()->SetGachaResult(results, gachaIdx) plays the card reveal once
    // the gacha screen is built.
    (void)results;
    (void)gachaIdx;
}

void UiEconomyNotices::ShowRewardPopup(const std::vector<Reward>& rewards, bool merge) {
    MainUiController* root = UiUtil::GetMainUiController();
    if (!root) return;
    UiRewardPopupWindow* popup = root->UiRewardPopupWindow();
    if (!popup) return;
    popup->SetItemRewards(&rewards, merge);
    popup->AddOpenEvent();
}

void UiEconomyNotices::OnReceiveBuy(int32_t shopProductIdx) {
    // PENDING: MainUiController::UiTownShopWindow()->OnReceiveBuy(shopProductIdx) refreshes the shop's stock once
    // the shop screen is built.
    (void)shopProductIdx;
}

void UiEconomyNotices::CompleteBless() {
    // PENDING: the town enchant window's bless tab (UiTownBlessEquipmentWindow::CompleteBless) ends its blessing
    // once the crafting screens are built.
}
