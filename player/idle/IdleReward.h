// IdleReward: the common, rare and chosen-category idle rewards computed from the time away and the stage clears.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "data/values/Reward.h"

/// Stateless; reads the player data store, the game clock and the idle reward tables.
class IdleReward {
public:
    static constexpr int IDLE_REWARD_HOURS_MAX = 3;
    static constexpr int IDLE_REWARD_MINUT_PER_LEVEL = 5;
    static constexpr int CommonCap = IDLE_REWARD_HOURS_MAX * 60;
    static constexpr int RareCap = IDLE_REWARD_HOURS_MAX;
    static constexpr int SelectCap = IDLE_REWARD_HOURS_MAX * 6;

    /// Units of time credited to one stage.
    struct RewardCountInfo {
        int StageIndex = 0;
        int Count = 0;
        bool operator==(const RewardCountInfo&) const = default;
    };
    /// A cleared stage and the unit in which it was first cleared.
    struct StageClearUnit {
        int StageIndex = 0;
        int ClearUnit = 0;
    };
    enum class REWARD_KIND : int32_t { REWARD_1 = 0, REWARD_2 = 1, REWARD_3 = 2, REWARD_4 = 3, MAX = 4 };

    /// Null without a cleared stage.
    static std::optional<std::vector<Reward>> GetIdleCommonReward();
    /// Null without a cleared stage or without a whole hour since the last claim.
    static std::optional<std::vector<Reward>> GetIdleRareRewardList();
    /// Null without a cleared stage or without whole ten minutes since the last claim.
    static std::optional<std::vector<Reward>> GetIdleSelectRewardList();

    /// Splits the units from `lastClaim` to `now` over the stages (oldest stretch first), at most `cap` in all.
    static std::vector<RewardCountInfo> SplitUnits(std::span<const StageClearUnit> stages, int lastClaim, int now, int cap);

    static std::vector<Reward> GetIdleCommonRewardInfoListFromRewardCountInfo(std::span<const RewardCountInfo> infos);
    static std::vector<Reward> GetIdleRareRewardInfoListFromRewardCountInfo(std::span<const RewardCountInfo> infos,
                                                                            int recievedRewardCount);
    static std::vector<Reward> GetIdleSelectRewardInfoListFromRewardCountInfo(std::span<const RewardCountInfo> infos,
                                                                              int recievedRewardCount);
    /// The destiny key of draw `j` after `received` draws for player remainder `p` (pid mod 10000).
    static int DestinyKey(int received, int j, int p) { return (received + j + p + 1) % 10000 + 1; }
    /// The weighted pick: the first position after whose ratio the running sum exceeds `ratio`; 0 when none.
    static int GetIndexFromRatioArray(int ratio, std::span<const int> ratioArray);
};
