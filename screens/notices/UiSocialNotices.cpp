// UiSocialNotices: forwards to the lobby, the UI events and the social popups.
#include "screens/notices/UiSocialNotices.h"

#include "records/NetSocialData.h"
#include "screens/arena/UiArenaRankPopupWindow.h"
#include "screens/lobby/UiUtilHeader.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiEventManager.h"
#include "ui/framework/UiGameEvents.h"
#include "ui/util/UiUtil.h"

namespace {
UiArenaRankPopupWindow* ArenaRank() {
    MainUiController* main = UiUtil::GetMainUiController();
    return main ? main->UiArenaRankPopupWindow() : nullptr;
}
} // namespace

void UiSocialNotices::UpdateArenaPlayerData(const NetArenaRankData& rankData, int32_t updatedRanking) {
    if (UiArenaRankPopupWindow* rank = ArenaRank()) rank->UpdatePlayerData(rankData, updatedRanking);
}

void UiSocialNotices::UpdateArenaWinRate(bool isWon) {
    if (UiArenaRankPopupWindow* rank = ArenaRank()) rank->UpdateWinRate(isWon);
}

void UiSocialNotices::OpenArenaBattleResult(bool isWon) {
    // PENDING: open the stage-clear reward popup with no reward list (won) or the stage-fail popup (lost).
    (void)isWon;
}

void UiSocialNotices::ShowArenaRank() {
    UiUtil::UpdateDiamond();
    if (MainUiController* main = UiUtil::GetMainUiController()) main->OpenLobbyUi(UiLobbyTabType::EXPLORE);
    if (UiArenaRankPopupWindow* rank = ArenaRank()) {
        rank->Open();
        rank->RefreshRankData();
    }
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
