// Battle passes: which passes run, reached steps, waiting rewards, claims and their records, expiry.
#include <gtest/gtest.h>

#include "engine/testing/TestDriver.h"
#include "player/quest/QuestUtil.h"
#include "tests/support/ProgressFixture.h"

namespace {

using RT = RECORD_TYPE;
// Sample tables: event pass 101 (2024-01-01 .. 2099-12-31, steps: stage 5, stage 10, level 10, ...);
// common passes 1 (weeks 0..3) and 2 (weeks 4..7), steps every 100 points.
const DateTime kTuesday = Utc(2024, 3, 5, 12);

// Start puts the player at a chosen week of the common pass seasons, with pass 2 stored at 250
// points. The tests then claim through QuestUtil and read the written records back with Take,
// which empties the list, so each call shows just what was written since the one before.
class BattlePassTest : public ProgressFixture {
protected:
    /// Registered `weeks` whole weeks (plus four days) before kTuesday.
    UserManager& Start(int weeks) {
        // Date() cuts the time to midnight. With weeks = 4, 32 days before 2024-03-05 12:00 gives
        // a registration on 2024-02-02, four whole weeks plus four and a half days ago.
        UserManager& store = StartPlayer(kTuesday.AddDays(-4 - 7.0 * weeks).Date(), kTuesday);
        store.AddBattlePassData(2);
        // Steps come every 100 points, so 250 means step 2 is reached with 50 points towards step
        // 3. The value is set before LoadProgress so that the load already sees it.
        store.FindBattlePass(2)->point = 250;
        LoadProgress();
        // Drops the records made during setup, so a test's first Take holds its own records alone.
        Take();
        return store;
    }
    // Returns the store's own entry, so a test can write paid or point straight into it. The pass
    // must already be in the store, because the pointer is dereferenced unchecked.
    static NetBattlePassData& Entry(int id) { return *UserManager::Instance().FindBattlePass(id); }
};

TEST_F(BattlePassTest, ADoubleClaimMakesOneRecordPerTrackFreeFirst) {
    Start(4);
    BattlePassManager& passes = BattlePassManager::Instance();
    // Four whole weeks is the first week of common pass 2 (weeks 4 to 7), and the event pass comes
    // before it in the list.
    EXPECT_EQ(passes.GetProcessPassIds(), (std::vector<int>{101, 2}));
    EXPECT_EQ(passes.GetBattlePassType(2), BATTLE_PASS_TYPE::COMMON);
    EXPECT_EQ(passes.GetCommonBattlePassPoint(2), 250);
    EXPECT_EQ(QuestUtil::FindProcessPassStep(2), 2);
    EXPECT_TRUE(QuestUtil::IsHasCompleteStep(2)) << "the free track of a common pass waits";
    EXPECT_FALSE(QuestUtil::IsPassExpired(2));

    Entry(2).paid = 1;
    // The arguments are the pass, the free step and the paid step: free step 2 and paid step 1 are
    // claimed in one call.
    QuestUtil::UpdateBattlePass(2, 2, 1);
    const auto records = Take();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Kind, RT::REWARD_BATTLE_PASS);
    // The fields are pass, step and track, where track 0 is free and 1 is paid.
    EXPECT_EQ(records[0].Fields, (std::vector<uint32_t>{2, 2, 0}));
    EXPECT_EQ(records[1].Fields, (std::vector<uint32_t>{2, 1, 1}));
    EXPECT_EQ(records[1].SaveCount, records[0].SaveCount + 1);
    std::pair<int, int> pair;
    // The pair holds the last claimed free step, then the last claimed paid step.
    passes.GetBattlePassReward(2, pair);
    EXPECT_EQ(pair, (std::pair<int, int>{2, 1}));
    EXPECT_EQ(Entry(2).point, 250);
    EXPECT_TRUE(QuestUtil::IsHasCompleteStep(2)) << "paid step 2 still waits";

    // A 0 for the free step claims nothing there, so a single paid record follows. Both tracks
    // then stand at the reached step 2 and nothing waits.
    QuestUtil::UpdateBattlePass(2, 0, 2);
    const auto paidOnly = Take();
    ASSERT_EQ(paidOnly.size(), 1u);
    EXPECT_EQ(paidOnly[0].Fields, (std::vector<uint32_t>{2, 2, 1}));
    EXPECT_FALSE(QuestUtil::IsHasCompleteStep(2));
}

TEST_F(BattlePassTest, EventStepsCountOnlyThePaidTrack) {
    Start(4);
    EXPECT_EQ(BattlePassManager::Instance().GetBattlePassType(101), BATTLE_PASS_TYPE::EVENT);
    NetStageClearData clear;
    clear.attr_idx = 5;
    // Clearing stage 5 meets the first step of the event pass; the second needs stage 10, so the
    // reached step is 1.
    BattlePassManager::Instance().SetStageClearData({&clear});
    EXPECT_EQ(QuestUtil::FindProcessPassStep(101), 1);
    EXPECT_FALSE(QuestUtil::IsHasCompleteStep(101)) << "not paid: the free track of an event pass never lights";
    Entry(101).paid = 1;
    EXPECT_TRUE(QuestUtil::IsHasCompleteStep(101));

    // A non-zero value is planted so that the reset to 0 by the claim can be seen.
    Entry(101).point = 5;
    QuestUtil::UpdateBattlePass(101, 0, 1);
    EXPECT_EQ(Entry(101).point, 0) << "an event pass has no points";
    const auto records = Take();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Fields, (std::vector<uint32_t>{101, 1, 1}));
}

TEST_F(BattlePassTest, TheLastWeekCollectsWhileClaimsCountAsExpired) {
    // Week 7 is the last one of pass 2: it is still the running pass and gathers points, yet
    // IsPassExpired already answers true.
    Start(7);
    BattlePassManager& passes = BattlePassManager::Instance();
    EXPECT_EQ(passes.GetProcessCommonPassId(), 2);
    EXPECT_TRUE(QuestUtil::IsPassExpired(2));
    passes.AddCommonBattlePassPoint(60);
    // 250 + 60 = 310, which crosses 300 and so reaches step 3.
    EXPECT_EQ(passes.GetCommonBattlePassPoint(2), 310);
    EXPECT_EQ(QuestUtil::FindProcessPassStep(2), 3);
}

TEST_F(BattlePassTest, NoCommonPassRunsAfterTheLastSeason) {
    // Eight whole weeks lie past the last common season, which ends with week 7.
    Start(8);
    BattlePassManager& passes = BattlePassManager::Instance();
    EXPECT_EQ(passes.GetProcessCommonPassId(), -1);
    passes.AddCommonBattlePassPoint(60);
    EXPECT_EQ(passes.GetCommonBattlePassPoint(2), 0) << "the first load knows no kinds yet; added to nowhere";
    EXPECT_EQ(Entry(2).point, 250);
    std::pair<int, int> pair;
    passes.GetBattlePassReward(2, pair);
    EXPECT_EQ(pair, (std::pair<int, int>{-1, -1})) << "never ran";
}

TEST_F(BattlePassTest, AnUnknownPassHasNoKind) {
    Start(4);
    BattlePassManager& passes = BattlePassManager::Instance();
    EXPECT_EQ(passes.GetBattlePassType(999), BATTLE_PASS_TYPE::MAX);
    EXPECT_FALSE(QuestUtil::IsHasCompleteStep(999));
    EXPECT_TRUE(QuestUtil::IsPassExpired(999));
    EXPECT_EQ(QuestUtil::FindProcessPassStep(999), 0);
    // A default pair is {0, 0}, so finding {-1, -1} proves that the call wrote its "no pass"
    // answer.
    std::pair<int, int> pair;
    passes.GetBattlePassReward(999, pair);
    EXPECT_EQ(pair, (std::pair<int, int>{-1, -1}));
}

TEST_F(BattlePassTest, TableDatesWithoutZoneAreUtcWhateverTheDeviceZone) {
    // Set before the player starts, so that starting and loading both run under the +09:00 device
    // zone.
    wall->SetOffset(9 * 3600);
    // 20:00 UTC on new year's eve is already 05:00 on new year's day at +09:00.
    StartPlayer(Utc(2023, 12, 1), Utc(2023, 12, 31, 20));
    LoadProgress();
    BattlePassManager& passes = BattlePassManager::Instance();
    // Read as local time, the start 2024-01-01 00:00 would be 15:00 UTC on 2023-12-31, already
    // five hours past, and pass 101 would wrongly be running.
    const auto running = passes.GetProcessPassIds();
    EXPECT_EQ(std::count(running.begin(), running.end(), 101), 0) << "event pass 101 starts at 00:00 UTC";
    std::vector<int> alarmed;
    passes.GetProcessPassList(alarmed);
    EXPECT_EQ(std::count(alarmed.begin(), alarmed.end(), 101), 1) << "its start alarm is armed";
}

// An empty utc means that the text must be rejected.
struct DateCase {
    const char* text;
    std::optional<DateTime> utc;
};

class TableDateTest : public ::testing::TestWithParam<DateCase> {
protected:
    engine::testing::TestDriver driver;
};

TEST_P(TableDateTest, ReadsAsUtc) {
    // With the device at -05:00, a zoneless midnight read as local time would come out as 05:00
    // UTC and fail the comparison.
    DeviceClock::Set(std::make_shared<engine::testing::ManualWallClock>(0, -5 * 3600));
    EXPECT_EQ(BattlePassManager::ParseTableDateUtc(GetParam().text), GetParam().utc) << GetParam().text;
    // The clock is set through a static call and would otherwise stay in place for later tests.
    DeviceClock::Set(nullptr);
}

// A zone written in the text is honoured: 09:00 at +09:00 is 00:00 UTC, the same instant as the
// zoneless first row.
INSTANTIATE_TEST_SUITE_P(Texts, TableDateTest,
                         ::testing::Values(DateCase{"2024-01-01 00:00:00", Utc(2024, 1, 1)},
                                           DateCase{"2099-12-31 23:59:59", Utc(2099, 12, 31, 23, 59, 59)},
                                           DateCase{"2024-01-01T09:00:00+09:00", Utc(2024, 1, 1)},
                                           DateCase{"2024-01-01T00:00:00Z", Utc(2024, 1, 1)},
                                           DateCase{"soon", std::nullopt}));

} // namespace
