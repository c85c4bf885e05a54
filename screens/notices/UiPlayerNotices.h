// UiPlayerNotices: the screens' side of what the player rules show.
#pragma once

#include "player/notices/PlayerNotices.h"

/// Each call does what the rule did on the screen before the rules knew no screens: UiUtil's badge, toast and
/// cover, the notify targets' marks and unlocks, the terms popup, the UI event of a new chat channel, the main UI
/// controller's reward popups.
class UiPlayerNotices final : public PlayerNotices {
public:
    void AddBadge(UI_NOTIFICATION_TYPE type, int count) override;
    void ShowNewMark(UI_NOTIFICATION_TYPE type, bool active) override;
    void UnlockContent(UI_NOTIFICATION_TYPE type) override;
    void SetSimpleMessage(std::string_view text, float duration) override;
    void SetNetworkLoading(bool active) override;
    void OpenTermsPopup() override;
    void AddChatChannel(const ChatChannelData& channel) override;
    void QueueLevelUpReward(const LevelUpNotice& notice) override;
    void QueueClearReward(const std::vector<Reward>& rewards) override;
    void QueueQuestReward(const std::vector<Reward>& rewards) override;
    void QuickMove(REPEAT_QUEST_TYPE type) override;
    void AnnounceOpenContents(const std::vector<const ContentsTable_ContentsData*>& contents) override;
    void ShowCollectionNotice(int32_t groupId, int32_t count) override;
    void UpdateRedGold() override;
    void UpdateQuorelGold() override;
    void UpdateDiamond() override;
    void UpdateSkillPoint() override;
    void UpdateNickname() override;
    void UpdateLevel() override;
    void UpdateExp() override;
    void UpdateToken() override;
    void UpdateItem() override;
};
