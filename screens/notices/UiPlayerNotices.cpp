// UiPlayerNotices: forwards to the UI routines, popups and events.
#include "screens/notices/UiPlayerNotices.h"

#include "player/chat/ChatInfo.h"
#include "screens/lobby/UiLobbyLevelUpRewardPopupWindow.h"
#include "screens/lobby/UiUtilHeader.h"
#include "screens/title/UiServicePopupWindow.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiEventManager.h"
#include "ui/framework/UiGameEvents.h"
#include "ui/framework/UiNotifyTarget.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"
#include "ui/util/UiUtil.h"

void UiPlayerNotices::AddBadge(UI_NOTIFICATION_TYPE type, int count) { UiUtil::AddBadge(type, count); }

void UiPlayerNotices::ShowNewMark(UI_NOTIFICATION_TYPE type, bool active) {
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
    UiEventManager::Instance().GetUiEvent<UiAddChatChannelEvent>().SetChannelData(channel).Notify();
}

void UiPlayerNotices::QueueLevelUpReward(const LevelUpNotice& notice) {
    MainUiController* root = UiUtil::GetMainUiController();
    ::UiLobbyLevelUpRewardPopupWindow* popup = root ? root->UiLobbyLevelUpRewardPopupWindow() : nullptr;
    if (!popup) return;
    popup->SetLevelUp(notice.PrevLevel, notice.CurrentLevel);
    // The caps and the idle and quick-battle rows come only with a multiple of five.
    if (notice.AddIdleHours != 0) {
        popup->SetAddIdleTime(notice.AddIdleHours);
        popup->SetLimitEquipmentLevel(notice.LimitEquipmentLevel);
        popup->SetLimitSkillLevel(notice.LimitSkillLevel);
        popup->SetLimitQuickBattleCount(notice.AddQuickBattleCount);
    }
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

void UiPlayerNotices::UpdateRedGold() { UiUtil::UpdateRedGold(); }
void UiPlayerNotices::UpdateQuorelGold() { UiUtil::UpdateQuorelGold(); }
void UiPlayerNotices::UpdateDiamond() { UiUtil::UpdateDiamond(); }
void UiPlayerNotices::UpdateSkillPoint() { UiUtil::UpdateSkillPoint(); }
void UiPlayerNotices::UpdateNickname() { UiUtil::UpdateNickname(); }
void UiPlayerNotices::UpdateLevel() { UiUtil::UpdateLevel(); }
void UiPlayerNotices::UpdateExp() { UiUtil::UpdateExp(); }
void UiPlayerNotices::UpdateToken() { UiUtil::UpdateToken(); }
void UiPlayerNotices::UpdateItem() { UiUtil::UpdateItem(); }
