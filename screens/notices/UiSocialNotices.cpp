// UiSocialNotices: forwards to the lobby, the UI events and the social popups.
#include "screens/notices/UiSocialNotices.h"

#include "screens/friend/UiFriendPopupWindow.h"
#include "screens/guild/UiGuildManagePopups.h"
#include "records/NetSocialData.h"
#include "screens/arena/UiArenaRankPopupWindow.h"
#include "screens/lobby/UiUtilHeader.h"
#include "screens/notices/UiEconomyNotices.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiEventManager.h"
#include "ui/framework/UiGameEvents.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"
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
    // Opened at once, not queued: the player has just watched the battle end. The clear popup has no rewards and
    // no title (an arena battle is neither a stage nor a tower floor).
    MainUiController* root = UiUtil::GetMainUiController();
    if (!root) return;
    if (isWon) {
        if (UiLobbyStageClearRewardPopupWindow* clear = root->UiLobbyStageClearRewardPopupWindow()) {
            clear->Open();
            clear->SetStageClearInfo(nullptr);
        }
    } else if (UiLobbyStageFailPopupWindow* fail = root->UiLobbyStageFailPopupWindow()) {
        fail->Open();
        fail->SetStageFail();
    }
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
    // Only popups that exist hear it: a result must not create a popup nobody opened.
    if (UiGuildBanPopupWindow::IsInstance()) UiGuildBanPopupWindow::Instance()->SetResult(result);
    else UiUtil::SetNetworkLoading(false);
    if (UiGuildManagePopupWindow::IsInstance()) UiGuildManagePopupWindow::Instance()->SetResult(result);
}

void UiSocialNotices::SetGuildAppointResult(RESULT_CODE result) {
    if (UiGuildApprovePopupWindow::IsInstance()) UiGuildApprovePopupWindow::Instance()->SetReslut(result);
    else UiUtil::SetNetworkLoading(false);
    if (UiGuildManagePopupWindow::IsInstance()) UiGuildManagePopupWindow::Instance()->SetResult(result);
}

void UiSocialNotices::ShowRewardPopup(const std::vector<Reward>& rewards, bool merge) {
    // The same queued reward popup as the economy replies'.
    UiEconomyNotices().ShowRewardPopup(rewards, merge);
}

void UiSocialNotices::RefreshFriendPoint() {
    MainUiController* root = UiUtil::GetMainUiController();
    if (UiBaseWindow* popup = root ? root->WindowByKey("UiFriendPopupWindow") : nullptr)
        if (auto* friends = dynamic_cast<UiFriendPopupWindow*>(popup); friends && friends->IsOpen(true))
            friends->RefreshFriendPoint();
}
