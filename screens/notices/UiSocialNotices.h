// UiSocialNotices: the screens' side of what the social and competitive reply handlers show.
#pragma once

#include "online/SocialNotices.h"

/// Forwards to the lobby, the guild enter event and the arena, guild, friend and reward popups.
class UiSocialNotices final : public SocialNotices {
public:
    void UpdateArenaPlayerData(const NetArenaRankData& rankData, int32_t updatedRanking) override;
    void UpdateArenaWinRate(bool isWon) override;
    void OpenArenaBattleResult(bool isWon) override;
    void ShowArenaRank() override;
    void GuildEnter(bool entered) override;
    void SetGuildBanResult(RESULT_CODE result) override;
    void SetGuildAppointResult(RESULT_CODE result) override;
    void ShowRewardPopup(const std::vector<Reward>& rewards, bool merge) override;
    void RefreshFriendPoint() override;
};
