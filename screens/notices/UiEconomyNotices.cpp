// UiEconomyNotices: forwards the economy's results to the reward popup and the town screens.
#include "screens/notices/UiEconomyNotices.h"

#include "screens/craft/UiTownBlessEquipmentWindow.h"
#include "screens/craft/UiTownEnchantWindow.h"
#include "screens/gacha/UiTownGachaWindow.h"
#include "screens/shop/UiTownShopWindow.h"
#include "ui/framework/MainUiController.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"
#include "ui/util/UiUtil.h"

// Hands economy results to windows that are looked up again on every call through the main UI
// controller, so no window pointer is kept between calls. When the controller or the window is
// missing, the result is dropped and not held for later. Gacha, buy and bless results go straight
// to a window method, while rewards are loaded into a popup first and then announced with
// AddOpenEvent.
void UiEconomyNotices::SetGachaResult(const std::vector<NetBagData>& results, int32_t gachaIdx) {
    MainUiController* root = UiUtil::GetMainUiController();
    if (UiTownGachaWindow* gacha = root ? root->UiTownGachaWindow() : nullptr) gacha->SetGachaResult(results, gachaIdx);
}

void UiEconomyNotices::ShowRewardPopup(const std::vector<Reward>& rewards, bool merge) {
    MainUiController* root = UiUtil::GetMainUiController();
    if (!root) return;
    UiRewardPopupWindow* popup = root->UiRewardPopupWindow();
    if (!popup) return;
    // The rewards go in before the open event, so the popup already has its content when it comes
    // up.
    popup->SetItemRewards(&rewards, merge);
    popup->AddOpenEvent();
}

void UiEconomyNotices::OnReceiveBuy(int32_t shopProductIdx) {
    MainUiController* root = UiUtil::GetMainUiController();
    if (UiTownShopWindow* shop = root ? root->UiTownShopWindow() : nullptr) shop->OnReceiveBuy(shopProductIdx);
}

namespace {

// Null at either step, controller or enchant window, gives null, and both bless calls below then
// do nothing.
UiTownBlessEquipmentWindow* BlessTab() {
    MainUiController* root = UiUtil::GetMainUiController();
    UiTownEnchantWindow* alchemist = root ? root->UiTownEnchantWindow() : nullptr;
    return alchemist ? alchemist->UiTownBlessEquipmentWindow() : nullptr;
}

} // namespace

void UiEconomyNotices::CompleteBless() {
    if (UiTownBlessEquipmentWindow* bless = BlessTab()) bless->CompleteBless();
}

void UiEconomyNotices::FailBless(bool refused) {
    if (UiTownBlessEquipmentWindow* bless = BlessTab()) bless->FailBless(refused);
}
