// Daily and weekly quests: what is written and reported when, completion guards, and resets on the game clock.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/tables/QuestTables.h"
#include "player/notices/PlayerNotices.h"
#include "player/quest/QuestUtil.h"
#include "tests/support/ProgressFixture.h"

namespace {

using RT = RECORD_TYPE;

// Registered on a Friday; the clock starts on a Tuesday 23:00 UTC 32 days later (day 32, week 4), when
// common pass 2 (weeks 4 to 7) runs.
const DateTime kRegist = Utc(2024, 2, 2);
// From 2 February to 5 March 2024 is 27 days to the end of a leap-year February plus 5, which
// gives 32.
constexpr uint32_t D = 32;
constexpr uint32_t W = 4;
// One hour before midnight UTC, so that advancing by 3600 seconds lands exactly on the first daily
// reset.
const DateTime kTuesdayLate = Utc(2024, 3, 5, 23, 0, 0);

class RepeatQuestTest : public ProgressFixture {
protected:
    // Loading needs the player and the clock from StartPlayer. Take then empties the record list,
    // so the counts below start from nothing.
    void SetUp() override {
        ProgressFixture::SetUp();
        StartPlayer(kRegist, kTuesdayLate);
        LoadProgress();
        Take();
    }
    // Sends one event per try instead of one event with a larger amount, because each event may
    // report on its own and the tests count those records.
    static void Try(REPEAT_QUEST_TYPE type, int times = 1) {
        for (int i = 0; i < times; ++i) QuestUtil::UpdateRepeatQuest(type, 1);
    }
    // Looks the data up at each call, so a test reads the current day's entry even after a reset.
    static NetDailyQuestData& Daily() { return *UserManager::Instance().DailyQuestData; }
    static NetWeeklyQuestData& Weekly() { return *UserManager::Instance().WeeklyQuestData; }
};

// Daily and weekly quest 1 both count STAGE_TRY. The weekly one is reported at each try, while the
// daily one is only tracked in QuestManager until it reaches 5.
TEST_F(RepeatQuestTest, DailyStageTriesAreWrittenOnlyAtTheClearCountWeeklyOnesAlways) {
    Try(REPEAT_QUEST_TYPE::STAGE_TRY, 4);
    EXPECT_EQ(Daily().progress_1, 0) << "daily STAGE_TRY is not written below its clear count";
    EXPECT_EQ(QuestManager::Instance().GetRepeatQuestProgress(REPEAT_TYPE::Daily, 1), 4);
    auto records = Take();
    ASSERT_EQ(records.size(), 4u);
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].Kind, RT::UPDATE_WEEKLY_QUEST);
        EXPECT_EQ(records[i].Fields, (std::vector<uint32_t>{W, 1, static_cast<uint32_t>(i + 1)}));
        // The player's save count stands at 100 after SetUp and grows by one with each record, so
        // the first four records carry 101 to 104.
        EXPECT_EQ(records[i].SaveCount, 101 + static_cast<int64_t>(i));
    }

    // The fifth try reaches the daily clear count, so two records appear, the weekly one first.
    // The write also sets complete_1, although CompleteRepeatQuest has not been called.
    Try(REPEAT_QUEST_TYPE::STAGE_TRY);
    records = Take();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Kind, RT::UPDATE_WEEKLY_QUEST);
    EXPECT_EQ(records[1].Kind, RT::UPDATE_DAILY_QUEST);
    EXPECT_EQ(records[1].Fields, (std::vector<uint32_t>{D, 1, 5}));
    EXPECT_EQ(Daily().progress_1, 5);
    EXPECT_EQ(Daily().complete_1, 1);

    // Before completing: a sixth try stores 6 while the tracked value stays capped; a seventh changes nothing.
    Try(REPEAT_QUEST_TYPE::STAGE_TRY);
    records = Take();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].Fields, (std::vector<uint32_t>{D, 1, 6}));
    EXPECT_EQ(QuestManager::Instance().GetRepeatQuestProgress(REPEAT_TYPE::Daily, 1), 5);
    Try(REPEAT_QUEST_TYPE::STAGE_TRY);
    records = Take();
    ASSERT_EQ(records.size(), 1u) << "only the weekly quest moves";
    EXPECT_EQ(records[0].Kind, RT::UPDATE_WEEKLY_QUEST);
    // Nine records were made: four for the first tries, two for the fifth, two for the sixth and
    // one for the seventh, which gives 100 + 9.
    EXPECT_EQ(UserManager::Instance().PlayerData->save_count, 109);
}

// The flush is what saves daily tries below the clear count. Two tries are tracked but unwritten,
// so it writes progress 2 and leaves the completion mark at 0.
TEST_F(RepeatQuestTest, OpeningTheWindowFlushesWhatWasNotWritten) {
    Try(REPEAT_QUEST_TYPE::STAGE_TRY, 2);
    Take();
    QuestUtil::SendRepeatQuestProgressRecord(REPEAT_TYPE::Daily);
    auto records = Take();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Kind, RT::UPDATE_DAILY_QUEST);
    EXPECT_EQ(records[0].Fields, (std::vector<uint32_t>{D, 1, 2}));
    EXPECT_EQ(Daily().progress_1, 2);
    EXPECT_EQ(Daily().complete_1, 0);
    // The first flush brought the stored value level with the tracked one, and a flush with no
    // difference writes nothing.
    QuestUtil::SendRepeatQuestProgressRecord(REPEAT_TYPE::Daily);
    EXPECT_TRUE(Take().empty()) << "nothing new to write";
}

// SHOP_BUY is a unique kind, so its daily slot 5 is written at the first purchase without waiting
// for a flush. No weekly quest of the sample data answers to it, hence a single record.
TEST_F(RepeatQuestTest, UniqueKindsAreWrittenAtEveryChange) {
    Try(REPEAT_QUEST_TYPE::SHOP_BUY);
    const auto records = Take();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Kind, RT::UPDATE_DAILY_QUEST);
    EXPECT_EQ(records[0].Fields, (std::vector<uint32_t>{D, 5, 1}));
    EXPECT_TRUE(QuestManager::IsUniqueRepeatQuest(REPEAT_QUEST_TYPE::SHOP_BUY));
    EXPECT_FALSE(QuestManager::IsUniqueRepeatQuest(REPEAT_QUEST_TYPE::STAGE_TRY));
}

// Completing needs a reached quest that was not completed before. A refused call returns false and
// leaves records and pass points untouched.
TEST_F(RepeatQuestTest, CompletionCountsOnceAndOnlyWhenCleared) {
    BattlePassManager& passes = BattlePassManager::Instance();
    ASSERT_EQ(passes.GetProcessCommonPassId(), 2) << "week 4 runs common pass 2";

    Try(REPEAT_QUEST_TYPE::STAGE_TRY, 3);
    Take();
    EXPECT_FALSE(QuestUtil::CompleteRepeatQuest(REPEAT_TYPE::Daily, D, 1)) << "3 of 5";
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(passes.GetCommonBattlePassPoint(2), 0);

    // Two more tries bring the quest from 3 to 5. Their update records are thrown away so that the
    // next Take holds the completion alone.
    Try(REPEAT_QUEST_TYPE::STAGE_TRY, 2);
    Take();
    EXPECT_TRUE(QuestUtil::CompleteRepeatQuest(REPEAT_TYPE::Daily, D, 1));
    EXPECT_FALSE(QuestUtil::CompleteRepeatQuest(REPEAT_TYPE::Daily, D, 1)) << "already completed";
    const auto records = Take();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Kind, RT::COMPLETE_DAILY_QUEST);
    EXPECT_EQ(records[0].Fields, (std::vector<uint32_t>{D, 1}));
    // One completion pays its 20 points in two places: the day's total and the common pass running
    // this week. The stored pass points in UserManager have to match the pass manager's.
    EXPECT_EQ(QuestUtil::GetCurrentPoint(REPEAT_TYPE::Daily), 20);
    EXPECT_EQ(passes.GetCommonBattlePassPoint(2), 20);
    EXPECT_EQ(UserManager::Instance().FindBattlePassPoint(2), 20);
    EXPECT_EQ(passes.GetCommonBattlePassPoint(1), 0) << "not a running common pass: collects nothing";

    // A completed quest counts no more progress until the reset.
    Try(REPEAT_QUEST_TYPE::STAGE_TRY);
    // The weekly quest goes on counting and may report, so the check only rules out daily updates
    // and does not ask for an empty list.
    for (const SeenRecord& r : Take()) EXPECT_NE(r.Kind, RT::UPDATE_DAILY_QUEST);
}

// The second reward of the day pays 20 diamonds, and reward_count takes the value 2 straight from
// 0. MAX names no repeat type, so that call produces no record.
TEST_F(RepeatQuestTest, PointRewardPaysAndRecords) {
    const int64_t diamonds = UserManager::Instance().PlayerData->diamond;
    QuestUtil::RewardRepeatQuest(REPEAT_TYPE::Daily, D, 2);
    const auto records = Take();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Kind, RT::REWARD_DAILY_QUEST);
    EXPECT_EQ(records[0].Fields, (std::vector<uint32_t>{D, 2}));
    EXPECT_EQ(Daily().reward_count, 2);
    EXPECT_EQ(UserManager::Instance().PlayerData->diamond, diamonds + 20);
    QuestUtil::RewardRepeatQuest(REPEAT_TYPE::MAX, D, 2);
    EXPECT_TRUE(Take().empty());
}

/// Keeps the quest popups and shortcuts the rules asked the screens for.
struct QuestScreens final : PlayerNotices {
    // Each entry is the full reward list of one popup, so the outer size counts popups and not
    // rewards.
    std::vector<std::vector<Reward>> rewards;
    std::vector<REPEAT_QUEST_TYPE> moves;
    void QueueQuestReward(const std::vector<Reward>& shown) override { rewards.push_back(shown); }
    void QuickMove(REPEAT_QUEST_TYPE type) override { moves.push_back(type); }
};

TEST_F(RepeatQuestTest, AClaimShowsItsRewardsAndAShortcutMovesOnlyForKnownKinds) {
    // Install takes ownership, so the reference is bound before the move. It can be read until the
    // closing Install(nullptr) removes the double.
    auto owned = std::make_unique<QuestScreens>();
    QuestScreens& screens = *owned;
    PlayerNotices::Install(std::move(owned));
    QuestUtil::RewardRepeatQuest(REPEAT_TYPE::Daily, D, 2);
    ASSERT_EQ(screens.rewards.size(), 1u);
    EXPECT_EQ(screens.rewards[0], TableManager::Instance().DailyQuestRewardTableData()->FindData(2).reward_list);
    QuestUtil::RewardRepeatQuest(REPEAT_TYPE::MAX, D, 2);
    EXPECT_EQ(screens.rewards.size(), 1u) << "no claim, no popup";

    // Five numbers go in and three moves come out: a number that names no known kind is dropped
    // before it reaches the screens.
    for (const int kind : {-1, 0, 3, 12, 13}) QuestUtil::SetQuickMove(static_cast<REPEAT_QUEST_TYPE>(kind));
    EXPECT_EQ(screens.moves, (std::vector<REPEAT_QUEST_TYPE>{REPEAT_QUEST_TYPE::STAGE_TRY, REPEAT_QUEST_TYPE::GIVE_FRIEND_POINT,
                                                             REPEAT_QUEST_TYPE::EQUIPMENT_MIX}));
    // The notices are global state, so the double is removed here to keep it out of later tests.
    PlayerNotices::Install(nullptr);
}

// Runs the clock over a plain midnight and then over a Thursday midnight. Both resets must fire at
// their own time, arm the next one, and leave the save count running on.
TEST_F(RepeatQuestTest, TwoMidnightsAndAThursdayResetOnTime) {
    QuestManager& quests = QuestManager::Instance();
    EXPECT_EQ(quests.DailyQuestUpdateDate, Utc(2024, 3, 6));
    EXPECT_EQ(quests.WeeklyQuestUpdateDate, Utc(2024, 3, 7));

    Try(REPEAT_QUEST_TYPE::STAGE_TRY, 5);
    ASSERT_TRUE(QuestUtil::CompleteRepeatQuest(REPEAT_TYPE::Daily, D, 1));
    auto records = Take();
    // Five weekly updates, one daily update at the fifth try and one completion make seven
    // records, numbered 101 to 107.
    ASSERT_EQ(records.size(), 7u);
    EXPECT_EQ(records.back().Kind, RT::COMPLETE_DAILY_QUEST);
    EXPECT_EQ(records.back().SaveCount, 107);

    // First midnight (Wednesday): the daily quests start over, the weekly ones keep going.
    Advance(3600);
    EXPECT_EQ(UserUtil::GetDayCount(), 33);
    EXPECT_EQ(Daily().day_count, 33);
    EXPECT_EQ(Daily().progress_1, 0);
    // The completion mark goes with the day, so quest 1 can be completed again, which the end of
    // the test does.
    EXPECT_FALSE(quests.IsRewardedRepeatQueset(REPEAT_TYPE::Daily, 1));
    EXPECT_EQ(quests.GetRepeatQuestProgress(REPEAT_TYPE::Daily, 1), 0);
    EXPECT_EQ(quests.GetRepeatQuestProgress(REPEAT_TYPE::Weekly, 1), 5);
    EXPECT_EQ(quests.DailyQuestUpdateDate, Utc(2024, 3, 7));
    EXPECT_TRUE(Take().empty()) << "a reset reports nothing";

    Try(REPEAT_QUEST_TYPE::STAGE_TRY);
    records = Take();
    ASSERT_EQ(records.size(), 1u);
    // The weekly count continues from 5 to 6 over the daily reset. The daily try is the first of
    // its day and stays unwritten, so this is the only record.
    EXPECT_EQ(records[0].Fields, (std::vector<uint32_t>{W, 1, 6}));
    EXPECT_EQ(records[0].SaveCount, 108);

    // Second midnight is a Thursday: both kinds reset; the alarms were armed again after firing.
    Advance(24 * 3600);
    EXPECT_EQ(Daily().day_count, 34);
    // The week number counts from the registration day and is still 4 on day 34, although the
    // weekly quests have just reset. The reset follows the Thursday and must not wait for this
    // number to change.
    EXPECT_EQ(Weekly().week_count, 4);
    EXPECT_EQ(quests.GetRepeatQuestProgress(REPEAT_TYPE::Daily, 1), 0);
    EXPECT_EQ(quests.GetRepeatQuestProgress(REPEAT_TYPE::Weekly, 1), 0);
    EXPECT_EQ(Weekly().progress_1, 0);
    EXPECT_EQ(quests.DailyQuestUpdateDate, Utc(2024, 3, 8));
    // At Thursday 00:00 the next weekly reset is a full week away, on 14 March.
    EXPECT_EQ(quests.WeeklyQuestUpdateDate, Utc(2024, 3, 14));

    Try(REPEAT_QUEST_TYPE::STAGE_TRY, 5);
    records = Take();
    ASSERT_EQ(records.size(), 6u);
    // The first try after the reset reports 1 and not 7, which shows that the tracked weekly value
    // was cleared along with the stored one.
    EXPECT_EQ(records[0].Fields, (std::vector<uint32_t>{W, 1, 1}));
    EXPECT_EQ(records.back().Kind, RT::UPDATE_DAILY_QUEST);
    EXPECT_EQ(records.back().Fields, (std::vector<uint32_t>{D + 2, 1, 5}));
    // Five weekly records and one daily record follow number 108, so the last one carries 114.
    EXPECT_EQ(records.back().SaveCount, 114);
    EXPECT_TRUE(QuestUtil::CompleteRepeatQuest(REPEAT_TYPE::Daily, D + 2, 1)) << "completable again the next day";
}

// The next reset is worked out from the calendar and not by adding a period to the moment the
// alarm was heard.
TEST_F(RepeatQuestTest, AnAlarmHeardLateDoesNotShiftLaterResets) {
    QuestManager& quests = QuestManager::Instance();
    Try(REPEAT_QUEST_TYPE::STAGE_TRY, 2);
    // The application is paused from Tuesday night to Saturday morning: one frame spans the resets.
    driver.Frame(3 * 24 * 3600 + 6 * 3600);
    // Some short frames follow the long one, so that alarms already due can be handled before the
    // checks.
    driver.RunFor(3.0, 0.5);
    EXPECT_EQ(quests.GetRepeatQuestProgress(REPEAT_TYPE::Weekly, 1), 0);
    EXPECT_EQ(quests.GetRepeatQuestProgress(REPEAT_TYPE::Daily, 1), 0);
    // The pause ends on Saturday 9 March at 05:00, so the next midnight is the 10th. Adding seven
    // days to that Saturday would have moved the weekly reset to the 16th.
    EXPECT_EQ(quests.DailyQuestUpdateDate, Utc(2024, 3, 10));
    EXPECT_EQ(quests.WeeklyQuestUpdateDate, Utc(2024, 3, 14)) << "the next Thursday, not a week after the late alarm";
}

// An instant with the first midnight and the first Thursday midnight that come strictly after it.
struct ResetCase {
    DateTime now;
    DateTime daily;
    DateTime weekly;
};

class ResetInstantTest : public ::testing::TestWithParam<ResetCase> {};

// Both functions depend only on the instant passed in, so no player or clock is set up here.
TEST_P(ResetInstantTest, NextMidnightAndThursdayAfterNow) {
    EXPECT_EQ(QuestManager::NextDailyReset(GetParam().now), GetParam().daily);
    EXPECT_EQ(QuestManager::NextWeeklyReset(GetParam().now), GetParam().weekly);
}

// The Thursday 00:00 row fixes the boundary: an instant that is itself a reset gives the following
// one, 8 and 14 March, never itself. The last row crosses into 2025, where the first Thursday is 2
// January.
INSTANTIATE_TEST_SUITE_P(
    Instants, ResetInstantTest,
    ::testing::Values(ResetCase{Utc(2024, 3, 6, 23, 59, 59), Utc(2024, 3, 7), Utc(2024, 3, 7)},  // Wednesday
                      ResetCase{Utc(2024, 3, 7), Utc(2024, 3, 8), Utc(2024, 3, 14)},              // Thursday 00:00
                      ResetCase{Utc(2024, 3, 7, 12), Utc(2024, 3, 8), Utc(2024, 3, 14)},          // Thursday noon
                      ResetCase{Utc(2024, 12, 31, 18), Utc(2025, 1, 1), Utc(2025, 1, 2)}));      // year end

// NAX has no wording of its own and gives an empty string.
TEST(RepeatQuestTexts, KindsAndTheEnd) {
    EXPECT_EQ(QuestUtil::GetRepeatQuestTypeText(REPEAT_QUEST_TYPE::STAGE_TRY, 5), "스테이지 5 번 도전.");
    EXPECT_EQ(QuestUtil::GetRepeatQuestTypeText(REPEAT_QUEST_TYPE::EQUIPMENT_MIX, 2), "장비 합성 2 번 시도.");
    EXPECT_EQ(QuestUtil::GetRepeatQuestTypeText(REPEAT_QUEST_TYPE::NAX, 5), "");
}

// Slot 10 is the only one filled, so a step beyond the range that was clamped to the last slot
// would read 7 and be caught.
TEST(RepeatQuestSlots, OutsideOneToTenReadsEmpty) {
    NetDailyQuestData daily;
    daily.progress_10 = 7;
    daily.complete_10 = 1;
    EXPECT_EQ(QuestUtil::GetNetDailyQuestProcess(DAILY_QUEST_STEP_TYPE::STEP_10, daily), 7);
    EXPECT_TRUE(QuestUtil::IsNetDailyQuestComplete(DAILY_QUEST_STEP_TYPE::STEP_10, daily));
    EXPECT_EQ(QuestUtil::GetNetDailyQuestProcess(DAILY_QUEST_STEP_TYPE::MAX, daily), 0);
    EXPECT_FALSE(QuestUtil::IsNetDailyQuestComplete(DAILY_QUEST_STEP_TYPE::NONE, daily));
}

} // namespace
