// UiPlayerNotices: forwards to the UI routines, popups and events.
#include "ui/notices/UiPlayerNotices.h"

#include "player/chat/ChatInfo.h"
#include "ui/framework/UiEventManager.h"
#include "ui/framework/UiGameEvents.h"
#include "ui/title/UiServicePopupWindow.h"
#include "ui/util/UiUtil.h"

// Hands the player code's notices on to the UI and keeps no state of its own. Badges, messages,
// the loading mark and the value updates go straight to UiUtil, whereas the terms popup is opened
// on its window and a new chat channel travels as a UI event.
void UiPlayerNotices::AddBadge(UI_NOTIFICATION_TYPE type, int count) { UiUtil::AddBadge(type, count); }

void UiPlayerNotices::SetSimpleMessage(std::string_view text, float duration) {
    UiUtil::SetSimpleMessage(text, duration);
}

void UiPlayerNotices::SetNetworkLoading(bool active) { UiUtil::SetNetworkLoading(active); }

void UiPlayerNotices::OpenTermsPopup() {
    // Without a popup instance nothing opens, and the caller is not told.
    if (UiServicePopupWindow* terms = UiServicePopupWindow::Instance()) terms->Open();
}

void UiPlayerNotices::AddChatChannel(const ChatChannelData& channel) {
    // The channel goes into the event before Notify, because the listeners read it from there.
    UiEventManager::Instance().GetUiEvent<UiAddChatChannelEvent>().SetChannelData(channel).Notify();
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
