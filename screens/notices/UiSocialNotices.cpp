// UiSocialNotices: forwards to the lobby, the UI events and the social popups.
#include "screens/notices/UiSocialNotices.h"

#include "screens/lobby/UiUtilHeader.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiEventManager.h"
#include "ui/framework/UiGameEvents.h"
#include "ui/util/UiUtil.h"

void UiSocialNotices::UpdateArenaPlayerData(const NetArenaRankData& rankData, int32_t updatedRanking) {
    // PENDING: UiArenaRankPopupWindow::UpdatePlayerData(rankData, updatedRanking) on the arena rank popup.
    (void)rankData;
    (void)updatedRanking;
}

void UiSocialNotices::UpdateArenaWinRate(bool isWon) {
    // PENDING: UiArenaRankPopupWindow::UpdateWinRate(isWon) on the arena rank popup.
    (void)isWon;
}

void UiSocialNotices::OpenArenaBattleResult(bool isWon) {
    // PENDING: open the stage-clear reward popup with no reward list (won) or the stage-fail popup (lost).
    (void)isWon;
}

void UiSocialNotices::ShowArenaRank() {
    UiUtil::UpdateDiamond();
    if (MainUiController* main = UiUtil::GetMainUiController()) main->OpenLobbyUi(UiLobbyTabType::EXPLORE);
    // PENDING: open UiArenaRankPopupWindow and refresh its rank data.
}

void UiSocialNotices::GuildEnter(bool entered) {
    UiEventManager::Instance().GetUiEvent<UiGuildEnterEvent>().SetEnter(entered).Notify();
}

void UiSocialNotices::SetGuildBanResult(RESULT_CODE result) {
    // PENDING: UiGuildBanPopupWindow::SetResult(result) and UiGuildManagePopupWindow::SetResult(result).
    (void)result;
}

void UiSocialNotices::SetGuildAppointResult(RESULT_CODE result) {
    // PENDING: UiGuildApprovePopupWindow::SetReslut(result) and UiGuildManagePopupWindow::SetResult(result).
    (void)result;
}

void UiSocialNotices::ShowRewardPopup(const std::vector<Reward>& rewards, bool merge) {
    // PENDING: fill the reward popup with `rewards` (merged when `merge`) and queue it as an event popup.
    (void)rewards;
    (void)merge;
}

void UiSocialNotices::RefreshFriendPoint() {
    // PENDING: UiFriendPopupWindow::RefreshFriendPoint() on the friend popup.
}
