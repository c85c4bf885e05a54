// UiPlayerNotices: forwards to the UI routines, popups and events.
#include "screens/notices/UiPlayerNotices.h"

#include "data/tables/TableEnums.h"
#include "player/chat/ChatInfo.h"
#include "screens/collection/UiCollectionNotifyWindow.h"
#include "screens/lobby/UiLobbyLevelUpRewardPopupWindow.h"
#include "screens/lobby/UiUtilHeader.h"
#include "screens/title/UiServicePopupWindow.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiEventManager.h"
#include "ui/framework/UiGameEvents.h"
#include "ui/framework/UiNotifyTarget.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"
#include "ui/popups/UiOpenContentsWindow.h"
#include "ui/util/UiUtil.h"

// Turns requests from the player rules into calls on UiUtil, the notify targets, the UI event
// manager and the main UI controller's windows. Targets and windows are looked up on each call,
// and a missing one drops the request without an error. The popup methods share one order: fetch
// the popup, fill it, then call AddOpenEvent. QuickMove differs in that it takes the player to a
// screen instead of showing a result.
void UiPlayerNotices::AddBadge(UI_NOTIFICATION_TYPE type, int count) { UiUtil::AddBadge(type, count); }

void UiPlayerNotices::ShowNewMark(UI_NOTIFICATION_TYPE type, bool active) {
    // The target is found by type at the moment of the call; when none is found, the mark is not
    // remembered here for a target that appears later.
    if (UiNotifyTarget* target = UiNotifyTarget::FindNotify(type)) target->SetActiveNewNotify(active);
}

void UiPlayerNotices::UnlockContent(UI_NOTIFICATION_TYPE type) {
    if (UiNotifyTarget* target = UiNotifyTarget::FindNotify(type)) target->SetUnlock();
}

void UiPlayerNotices::SetSimpleMessage(std::string_view text, float duration) {
    UiUtil::SetSimpleMessage(text, duration);
}

void UiPlayerNotices::SetNetworkLoading(bool active) { UiUtil::SetNetworkLoading(active); }

void UiPlayerNotices::OpenTermsPopup() {
    if (UiServicePopupWindow* terms = UiServicePopupWindow::Instance()) terms->Open();
}

void UiPlayerNotices::AddChatChannel(const ChatChannelData& channel) {
    // The channel is set before Notify in the chain, so the event already carries it when
    // listeners are told.
    UiEventManager::Instance().GetUiEvent<UiAddChatChannelEvent>().SetChannelData(channel).Notify();
}

void UiPlayerNotices::QueueLevelUpReward(const LevelUpNotice& notice) {
    MainUiController* root = UiUtil::GetMainUiController();
    ::UiLobbyLevelUpRewardPopupWindow* popup = root ? root->UiLobbyLevelUpRewardPopupWindow() : nullptr;
    if (!popup) return;
    // Both levels are passed, so the popup knows the whole step, for example from 9 to 10, even
    // when several levels were gained at once.
    popup->SetLevelUp(notice.PrevLevel, notice.CurrentLevel);
    // The caps and the idle and quick-battle rows come only with a multiple of five.
    if (notice.AddIdleHours != 0) {
        // AddIdleHours alone decides for all four setters: with 0 hours, the equipment, skill and
        // quick-battle values in the notice are not passed on, whatever they hold.
        popup->SetAddIdleTime(notice.AddIdleHours);
        popup->SetLimitEquipmentLevel(notice.LimitEquipmentLevel);
        popup->SetLimitSkillLevel(notice.LimitSkillLevel);
        popup->SetLimitQuickBattleCount(notice.AddQuickBattleCount);
    }
    // Stat points stand outside the condition because they are set for every level-up notice.
    popup->SetStatPoint(notice.StatPoint);
    popup->AddOpenEvent();
}

void UiPlayerNotices::QueueClearReward(const std::vector<Reward>& rewards) {
    MainUiController* root = UiUtil::GetMainUiController();
    ::UiLobbyStageClearRewardPopupWindow* popup = root ? root->UiLobbyStageClearRewardPopupWindow() : nullptr;
    if (!popup) return;
    popup->SetStageClearInfo(&rewards);
    popup->AddOpenEvent();
}

void UiPlayerNotices::QueueQuestReward(const std::vector<Reward>& rewards) {
    MainUiController* root = UiUtil::GetMainUiController();
    ::UiRewardPopupWindow* popup = root ? root->UiRewardPopupWindow() : nullptr;
    if (!popup) return;
    // Merging is fixed to true here, whereas the economy's ShowRewardPopup fills the same popup
    // and leaves that choice to its caller.
    popup->SetItemRewards(&rewards, true);
    popup->AddOpenEvent();
}

void UiPlayerNotices::QuickMove(REPEAT_QUEST_TYPE type) {
    MainUiController* root = UiUtil::GetMainUiController();
    if (!root) return;
    using Q = REPEAT_QUEST_TYPE;
    // Quest types are grouped by the lobby tab where they are done; the ones not named here fall
    // to the range check in the default case.
    switch (type) {
    case Q::STAGE_TRY:
    case Q::QUICK_BATTLE_TRY:
    case Q::IDLE_REWARD: root->OpenLobbyUi(UiLobbyTabType::STAGE); break;
    case Q::ARENA_TRY:
    case Q::INFINITY_TOWER_TRY:
    case Q::GUILD_RAID_TRY: root->OpenLobbyUi(UiLobbyTabType::EXPLORE); break;
    case Q::SKILL_LEVEL_UP:
    case Q::EQUIPMENT_ENHACNE: root->OpenLobbyUi(UiLobbyTabType::CHARACTER); break;
    case Q::GIVE_FRIEND_POINT:
        // The friend popup is a window of its own, found by its key, so this case leaves the lobby
        // tab as it is.
        if (UiBaseWindow* friends = root->WindowByKey("UiFriendPopupWindow")) friends->Open();
        break;
    default:
        // The bounds keep out values that are no known quest: -1 or anything above EQUIPMENT_MIX
        // opens nothing. A new type numbered within the range goes to the town tab unless it gets
        // its own case above.
        if (static_cast<int>(type) >= 0 && static_cast<int>(type) <= static_cast<int>(Q::EQUIPMENT_MIX))
            root->OpenLobbyUi(UiLobbyTabType::TOWN);
        break;
    }
}

void UiPlayerNotices::AnnounceOpenContents(const std::vector<const ContentsTable_ContentsData*>& contents) {
    MainUiController* root = UiUtil::GetMainUiController();
    ::UiOpenContentsWindow* popup = root ? root->UiOpenContentsWindow() : nullptr;
    if (!popup) return;
    // Null rows are skipped and the others keep their order. The open event follows the loop, so
    // several contents unlocked together share one opening.
    for (const ContentsTable_ContentsData* row : contents)
        if (row) popup->AddOpenContents(*row);
    popup->AddOpenEvent();
}

// The Update calls carry no amount, so the player's data has to be changed before they are made.
void UiPlayerNotices::UpdateRedGold() { UiUtil::UpdateRedGold(); }
void UiPlayerNotices::UpdateQuorelGold() { UiUtil::UpdateQuorelGold(); }
void UiPlayerNotices::UpdateDiamond() { UiUtil::UpdateDiamond(); }
void UiPlayerNotices::UpdateSkillPoint() { UiUtil::UpdateSkillPoint(); }
void UiPlayerNotices::UpdateNickname() { UiUtil::UpdateNickname(); }
void UiPlayerNotices::UpdateLevel() { UiUtil::UpdateLevel(); }
void UiPlayerNotices::UpdateExp() { UiUtil::UpdateExp(); }
void UiPlayerNotices::UpdateToken() { UiUtil::UpdateToken(); }
void UiPlayerNotices::UpdateItem() { UiUtil::UpdateItem(); }

void UiPlayerNotices::ShowCollectionNotice(int32_t groupId, int32_t count) { UiUtil::AddCollectionNotifty(groupId, count); }
