// SocialNotices: what the social and competitive reply handlers show (the arena's rank popup and result popups,
// guild entry and the guild popups' results, reward popups, friend points), as calls the screens implement.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/enums/ResultCode.h"
#include "data/values/Reward.h"

struct NetArenaRankData;

/// The facade's social handlers call these at the moment they show something; the screens (ui/) implement them
/// and the shell installs them at start-up. The base does nothing, so the handlers run without screens. The
/// installed notices belong to the current Application. Main thread only.
class SocialNotices {
public:
    virtual ~SocialNotices() = default;

    /// The arena rank popup takes the player's new rank row and ranking.
    virtual void UpdateArenaPlayerData(const NetArenaRankData& rankData, int32_t updatedRanking);
    /// The arena rank popup counts one won or lost battle in its win rate.
    virtual void UpdateArenaWinRate(bool isWon);
    /// Opens the stage-clear popup without a reward list (won) or the stage-fail popup (lost).
    virtual void OpenArenaBattleResult(bool isWon);
    /// Refreshes the lobby top bar's diamonds, opens the lobby on its explore tab and the arena rank popup, and
    /// refreshes the popup's rank data.
    virtual void ShowArenaRank();
    /// The player joined (true) or left (false) a guild: the guild enter event.
    virtual void GuildEnter(bool entered);
    /// The ban popup and the guild manage popup learn a ban's result.
    virtual void SetGuildBanResult(RESULT_CODE result);
    /// The approve popup and the guild manage popup learn a role change's result.
    virtual void SetGuildAppointResult(RESULT_CODE result);
    /// Fills the reward popup with `rewards` (equal ones merged when `merge`) and queues it as an event popup.
    virtual void ShowRewardPopup(const std::vector<Reward>& rewards, bool merge);
    /// The friend popup shows the friend points again.
    virtual void RefreshFriendPoint();

    /// The notices installed in the current run, else ones that do nothing.
    static SocialNotices& Get();
    /// Installs `notices` for the current run; nullptr goes back to doing nothing.
    static void Install(std::unique_ptr<SocialNotices> notices);
};
