// Idle reward: the split of time away over the stages, the cap, the common sums and the destiny draws.
#include <gtest/gtest.h>

#include "player/idle/IdleReward.h"
#include "tests/support/ProgressFixture.h"

namespace {

using Info = IdleReward::RewardCountInfo;
using Stage = IdleReward::StageClearUnit;

// Checks how time away turns into idle rewards, first through pure functions and then against a
// stored player. SplitUnits divides the minutes since the last claim among the cleared stages, the
// ratio pick turns a drawn value into a list index, and DestinyKey chooses which stored value a
// draw reads. The store tests fix the clock, the registration and the last claim, then read the
// common, rare and selected rewards built from that state.
struct SplitCase {
    const char* name;
    std::vector<Stage> stages;
    // Claim time, current time and the stage clear times are all minutes on one scale, so they can
    // be subtracted directly.
    int last;
    int now;
    std::vector<Info> expected;
};

class SplitUnitsTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitUnitsTest, CreditsTheOldestStretchesFirst) {
    const SplitCase& c = GetParam();
    // A stage earns from its clear, or from the claim if that is later, until the next stage's
    // clear. With a claim at 100, clears at 200 and 230 and now at 500, stage 1 gets 30 minutes.
    // Stage 2 would get 270 but is cut to 150, because the total stops at 180. The minutes from
    // 100 to 200 belong to no stage.
    EXPECT_EQ(IdleReward::SplitUnits(c.stages, c.last, c.now, IdleReward::CommonCap), c.expected) << c.name;
}

// With no time to credit, or a clock behind the claim, the result is still one entry with 0 units,
// not an empty list. Stages replaced before the claim, or reached after the cap is used up, are
// left out entirely.
INSTANTIATE_TEST_SUITE_P(
    Minutes, SplitUnitsTest,
    ::testing::Values(SplitCase{"50 minutes away", {{1, 5}}, 100, 150, {{1, 50}}},
                      SplitCase{"four hours away", {{1, 5}}, 100, 340, {{1, 180}}},
                      SplitCase{"two stages after the claim", {{1, 200}, {2, 230}}, 100, 500, {{1, 30}, {2, 150}}},
                      SplitCase{"first stage before the claim", {{1, 10}, {2, 20}}, 30, 100, {{2, 70}}},
                      SplitCase{"claimed this minute", {{1, 5}}, 100, 100, {{1, 0}}},
                      SplitCase{"the cap stops later stages", {{1, 0}, {2, 200}, {3, 300}}, 0, 400, {{1, 180}}},
                      SplitCase{"clock behind the claim", {{1, 5}}, 100, 90, {{1, 0}}}));

struct PickCase {
    int value;
    int index;
};

class RatioPickTest : public ::testing::TestWithParam<PickCase> {};

TEST_P(RatioPickTest, SkipsZeroWeights) {
    // The running sums are 0, 3000, 3000 and 10000, and the first sum above the value wins: 2999
    // gives index 1 and 3000 gives index 3. A value of 10000 is above none of them and falls back
    // to index 0, even though that weight is zero.
    const int ratios[] = {0, 3000, 0, 7000};
    EXPECT_EQ(IdleReward::GetIndexFromRatioArray(GetParam().value, ratios), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(Values, RatioPickTest,
                         ::testing::Values(PickCase{2999, 1}, PickCase{3000, 3}, PickCase{9999, 3},
                                           PickCase{10000, 0}, PickCase{0, 1}));

TEST(IdleRewardKeys, DestinyKeysFollowTheReceivedCount) {
    // The key is (7 + 0 + 3456 + 1) mod 10000 + 1 = 3465. Adding 1 after the modulo keeps keys
    // within 1 to 10000, so 0 never appears.
    EXPECT_EQ(IdleReward::DestinyKey(7, 0, 3456), 3465);
    EXPECT_EQ(IdleReward::DestinyKey(7 + 2, 0, 3456), 3467);
    EXPECT_EQ(IdleReward::DestinyKey(9999, 0, 9999), 10000) << "(9999 + 9999 + 1) mod 10000 + 1";
}

class IdleRewardStoreTest : public ProgressFixture {
protected:
    // Now is always 12:55 on the day after registration, which is minute 2215; only the claim
    // moves. The single stage clear lies before the claim, so the entire time away is credited to
    // stage 1.
    void Start(int minutesSinceClaim) {
        const DateTime regist = Utc(2024, 3, 1);
        UserManager& store = StartPlayer(regist, Utc(2024, 3, 2, 12, 55));
        store.PlayerData->pid = 3456;
        store.PlayerData->job = static_cast<int>(JOB_TYPE::FIGHTER);
        store.PlayerData->idle_selected_category = 1;
        store.PlayerData->last_idle_reward_date = Utc(2024, 3, 2, 12, 55).AddMinutes(-minutesSinceClaim);
        auto clear = std::make_unique<NetStageClearData>();
        clear->attr_idx = 1;
        clear->time_stamp = 60;
        store.StageClearDatas.push_back(std::move(clear));
    }
};

TEST_F(IdleRewardStoreTest, CommonRewardIsThePerMinuteListTimesTheMinutes) {
    Start(50);
    const auto common = IdleReward::GetIdleCommonReward();
    ASSERT_TRUE(common.has_value());
    ASSERT_EQ(common->size(), 3u);
    EXPECT_EQ((*common)[0].RewardType, REWARD_TYPE::RED_GOLD);
    EXPECT_EQ((*common)[0].Amount, 12 * 50);
    EXPECT_EQ((*common)[1].Amount, 6 * 50);
    EXPECT_FALSE(IdleReward::GetIdleRareRewardList().has_value()) << "units count from registration: no hour boundary since 12:05";
    const auto select = IdleReward::GetIdleSelectRewardList();
    ASSERT_TRUE(select.has_value());
    // Ten-minute units are counted from registration too: the claim at minute 2165 is in unit 216
    // and now, minute 2215, is in unit 221, which leaves 5 draws.
    EXPECT_EQ(select->size(), 5u) << "five ten-minute draws";
}

TEST_F(IdleRewardStoreTest, AClaimThisMinuteGivesZeroAmountsAndNoDraws) {
    Start(0);
    const auto common = IdleReward::GetIdleCommonReward();
    ASSERT_TRUE(common.has_value());
    // The common list is still returned, with its amounts at zero, while the two draw lists report
    // no value at all. A caller has to handle both forms of "nothing yet".
    for (const Reward& r : *common) EXPECT_EQ(r.Amount, 0);
    EXPECT_FALSE(IdleReward::GetIdleRareRewardList().has_value());
    EXPECT_FALSE(IdleReward::GetIdleSelectRewardList().has_value());
}

TEST_F(IdleRewardStoreTest, NoClearedStageNoReward) {
    Start(50);
    UserManager::Instance().StageClearDatas.clear();
    EXPECT_FALSE(IdleReward::GetIdleCommonReward().has_value());
}

TEST_F(IdleRewardStoreTest, RareDrawsReadConsecutiveDestinyKeys) {
    Start(50);
    // Keys 3465, 3466, 3467 hold 5622, 7817, 9580: lists 1, 2 and 3 of the stage's rare row, entry value mod size.
    const std::vector<Info> infos{{1, 2}, {1, 1}};
    // The received count starts at 7 and runs on across both entries: the first takes keys 3465
    // and 3466, the second 3467. Restarting it for each entry would read 3465 twice.
    const auto rewards = IdleReward::GetIdleRareRewardInfoListFromRewardCountInfo(infos, 7);
    ASSERT_EQ(rewards.size(), 3u);
    EXPECT_EQ(rewards[0].RewardType, REWARD_TYPE::ITEM);
    EXPECT_EQ(rewards[0].Amount, 1);
    EXPECT_EQ(rewards[1].Amount, 3);
    EXPECT_EQ(rewards[2].RewardType, REWARD_TYPE::EQUIPMENT);
    EXPECT_EQ(rewards[2].Index, 101001);

    UserManager::Instance().PlayerData->job = static_cast<int>(JOB_TYPE::NONE);
    EXPECT_TRUE(IdleReward::GetIdleRareRewardInfoListFromRewardCountInfo(infos, 7).empty())
        << "no row for the job: the draws add nothing";
}

} // namespace
