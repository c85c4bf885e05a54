// The tutorial runner: which tutorial a screen starts, the clear bits, completion with its rewards and record,
// replays, skips, failing steps and the timing of the step kinds.
#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "screens/tutorial/UiTutorialDialogue.h"
#include "tests/screens/tutorial/TutorialTestSupport.h"
#include "world/driver/GameManager.h"

using namespace tutorial_test;

namespace {

using W = UI_WINDOW_TYPE;

// Runs small scripted tutorials through the runner and checks which one starts, how its steps
// advance and what is left on the player afterwards. A test sets rows that name scripts and
// registers those scripts, then opens a screen, which makes the runner pick and start one. Rows
// and scripts must therefore be in place before the screen opens. Steps that need not wait run on
// inside that call; the others go on with driver frames, taps or button presses. Results are read
// from shared state: the runner's current index, the player's two clear words and diamonds, the
// record count and the collected errors.
struct SelectionCase {
    const char* name;
    /// Rows, with their stage given relative to the player's current active stage.
    std::vector<Row> rows;
    W window;
    /// Tutorials cleared before the check.
    std::vector<int32_t> cleared;
    /// The one that starts; 0 for none.
    int32_t started;
};

class TutorialSelectionTest : public TutorialTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(TutorialSelectionTest, StartsAtMostTheTutorialTheRulesPick) {
    const SelectionCase& c = GetParam();
    std::vector<Row> rows = c.rows;
    // The table's stages are offsets from the player's active stage: 0 is reached, 1 and 3 lie
    // ahead and -1 is behind. The cases hold whatever stage the test player is on.
    for (Row& r : rows) r.stage += stage;
    SetRows(rows);
    // The script called "missing" in the table is left out here on purpose; that case needs a row
    // whose script cannot be found.
    for (const char* name : {"a", "b", "c", "d"}) AddScript(name, kWaitingScript);
    for (int32_t idx : c.cleared) ASSERT_TRUE(Runner().ClearTutorial(idx));
    OpenScreen(c.window);
    EXPECT_EQ(Runner().CurrentIdx(), c.started);
    EXPECT_EQ(Runner().IsPlaying(), c.started != 0);
}

// Each row lists index, stage offset, order, window and script; order 0 marks an extra, a higher
// order a main. The lowest uncleared main whose stage is reached decides alone: if it wants
// another window or has no script, neither later mains nor extras start. With 10 (order 1, TOWN)
// and 11 (order 2, STAGE), opening STAGE starts nothing until 10 is cleared, then 11. A main still
// waiting for its stage does not block. Extras go in row order, not index order, so 21 listed
// before 20 wins.
INSTANTIATE_TEST_SUITE_P(
    Rules, TutorialSelectionTest,
    ::testing::Values(
        SelectionCase{"CurrentWindowOfTypeNone", {{10, 0, 1, W::NONE, "a"}}, W::NONE, {}, 0},
        SelectionCase{"OtherWindow", {{10, 0, 1, W::STAGE, "a"}}, W::TOWN, {}, 0},
        SelectionCase{"StageNotReached", {{10, 1, 1, W::STAGE, "a"}}, W::STAGE, {}, 0},
        SelectionCase{"LowerOrderOfTwoMainsOnly", {{10, 0, 2, W::STAGE, "a"}, {11, 0, 1, W::STAGE, "b"}}, W::STAGE, {}, 11},
        SelectionCase{"FirstUnclearedMainBlocksTheLaterOnes",
                      {{10, 0, 1, W::TOWN, "a"}, {11, 0, 2, W::STAGE, "b"}}, W::STAGE, {}, 0},
        SelectionCase{"ClearedMainsArePassedOver", {{10, 0, 1, W::TOWN, "a"}, {11, 0, 2, W::STAGE, "b"}}, W::STAGE, {10}, 11},
        SelectionCase{"MainWaitingForAStageDoesNotBlockExtras",
                      {{10, 3, 1, W::STAGE, "a"}, {20, 0, 0, W::STAGE, "b"}}, W::STAGE, {}, 20},
        SelectionCase{"MatchingMainWithoutScriptPlaysNothingAtAll",
                      {{10, 0, 1, W::STAGE, "missing"}, {11, 0, 2, W::STAGE, "a"}, {20, 0, 0, W::STAGE, "b"}}, W::STAGE, {}, 0},
        SelectionCase{"FirstOfTwoMatchingExtras", {{21, 0, 0, W::STAGE, "a"}, {20, 0, 0, W::STAGE, "b"}}, W::STAGE, {}, 21},
        SelectionCase{"ExtraOfALowerStageStarts", {{20, -1, 0, W::STAGE, "a"}}, W::STAGE, {}, 20},
        SelectionCase{"ClearedExtraIsLeftOut", {{20, 0, 0, W::STAGE, "a"}, {21, 0, 0, W::STAGE, "b"}}, W::STAGE, {20}, 21},
        SelectionCase{"RowWithoutClearBitNeverStarts", {{114, 0, 0, W::STAGE, "a"}}, W::STAGE, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The values expected in the player's two clear words after only this index has been cleared.
struct BitCase {
    int32_t idx;
    int64_t word0;
    int64_t word1;
};

using TutorialClearBitTest = TutorialTest;

// Indices 0 to 50 use the same bit of word 0; from 51 on, the bit in word 1 is the index minus 50.
// So 51 sets bit 1, not bit 0, and 113 sets bit 63, the sign bit, which reads as INT64_MIN. Index
// 114 would need bit 64, which a 64-bit word does not have.
TEST_F(TutorialClearBitTest, EachIndexOwnsOneBitAndIndicesWithoutOneAreRefused) {
    for (const BitCase& c : {BitCase{0, 1, 0}, BitCase{3, 1 << 3, 0}, BitCase{50, int64_t{1} << 50, 0},
                             BitCase{51, 0, 1 << 1}, BitCase{113, 0, INT64_MIN}}) {
        // Both words start from zero each round, so the exact comparison also catches a bit set in
        // the wrong word.
        Player().tutorial_step_0 = Player().tutorial_step_1 = 0;
        EXPECT_FALSE(Runner().IsClearTutorial(c.idx));
        EXPECT_TRUE(Runner().ClearTutorial(c.idx));
        EXPECT_EQ(Player().tutorial_step_0, c.word0) << c.idx;
        EXPECT_EQ(Player().tutorial_step_1, c.word1) << c.idx;
        EXPECT_TRUE(Runner().IsClearTutorial(c.idx));
        EXPECT_TRUE(Runner().ClearTutorial(c.idx)) << "clearing again";
        EXPECT_EQ(Player().tutorial_step_0, c.word0) << c.idx;
        EXPECT_EQ(Player().tutorial_step_1, c.word1) << c.idx;
    }
    // Non-zero values in both words, so a refused index that wiped or overwrote them would show up
    // at the end.
    Player().tutorial_step_0 = 5;
    Player().tutorial_step_1 = 6;
    for (int32_t idx : {-1, 114, 200, INT32_MIN}) {
        errors.clear();
        EXPECT_FALSE(Runner().ClearTutorial(idx)) << idx;
        EXPECT_FALSE(Runner().IsClearTutorial(idx)) << idx;
        // Clearing and asking together log exactly one error for each refused index; the list is
        // emptied at the start of every round.
        EXPECT_EQ(errors.size(), 1u) << idx;
    }
    EXPECT_EQ(Player().tutorial_step_0, 5);
    EXPECT_EQ(Player().tutorial_step_1, 6);
}

// One main (1, worth 50 diamonds) and one extra (7, worth 30) share the stage window, so finishing
// the first lets the second start. The player begins with 100 diamonds, which the totals in the
// tests build on.
class TutorialCompletionTest : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        SetRows({{1, 0, 1, W::STAGE, "a", {Reward(REWARD_TYPE::DIAMOND, 0, 50)}},
                 {7, 0, 0, W::STAGE, "b", {Reward(REWARD_TYPE::DIAMOND, 0, 30)}}});
        AddScript("a", kWaitingScript);
        AddScript("b", kWaitingScript);
        Player().diamond = 100;
    }
    // The frame after the tap is needed: the waiting step is only seen to finish once the driver
    // has run.
    void Tap() {
        Overlay()->OnClickWindow();
        driver.Frame();
    }
};

TEST_F(TutorialCompletionTest, EndClearsRewardsRecordsOnceAndStartsTheNextForTheSameWindow) {
    // Records are compared with this starting count, so earlier recording does not matter. Each
    // completed tutorial must add exactly one.
    const int64_t records = UserManager::Instance().LastRecordCount();
    OpenScreen(W::STAGE);
    ASSERT_EQ(Runner().CurrentIdx(), 1);
    EXPECT_TRUE(Overlay()->IsOpen(false));
    driver.Frames(3);
    EXPECT_EQ(Runner().CurrentIdx(), 1) << "waits for a tap";
    // A single tap and frame carry the whole hand-over: bit set, 100 + 50 = 150 diamonds, one
    // record, and tutorial 7 already playing. The second tap adds 30 for 180 and leaves nothing to
    // play.
    Tap();
    EXPECT_TRUE(Runner().IsClearTutorial(1));
    EXPECT_EQ(Player().diamond, 150);
    EXPECT_EQ(UserManager::Instance().LastRecordCount(), records + 1);
    EXPECT_EQ(Runner().MainTutorials(), std::vector<int32_t>{});
    EXPECT_EQ(Runner().CurrentIdx(), 7) << "the final check starts the extra one of the same window";
    Tap();
    EXPECT_TRUE(Runner().IsClearTutorial(7));
    EXPECT_EQ(Player().diamond, 180);
    EXPECT_FALSE(Runner().IsPlaying());
    EXPECT_FALSE(Overlay()->IsOpen(false));
    EXPECT_EQ(UserManager::Instance().LastRecordCount(), records + 2);
}

TEST_F(TutorialCompletionTest, ReplayOfAClearedTutorialPlaysButGrantsNothing) {
    // Tutorial 7 is dropped from the rows, so no extra can start after the replay and change the
    // diamonds or records.
    SetRows({{1, 0, 1, W::STAGE, "a", {Reward(REWARD_TYPE::DIAMOND, 0, 50)}}});
    // Setting the bit directly pays nothing either: the final check still expects the initial 100.
    // The words and the record count are read after this call, so any difference comes from the
    // replay.
    ASSERT_TRUE(Runner().ClearTutorial(1));
    const int64_t word0 = Player().tutorial_step_0, word1 = Player().tutorial_step_1;
    const int64_t records = UserManager::Instance().LastRecordCount();
    // Starts by index, without the screen's check, which would pass over a cleared tutorial.
    Runner().StartTutorial(1);
    ASSERT_EQ(Runner().CurrentIdx(), 1);
    Tap();
    EXPECT_FALSE(Runner().IsPlaying());
    EXPECT_EQ(Player().diamond, 100);
    EXPECT_EQ(UserManager::Instance().LastRecordCount(), records);
    EXPECT_EQ(Player().tutorial_step_0, word0);
    EXPECT_EQ(Player().tutorial_step_1, word1);
}

TEST_F(TutorialCompletionTest, SkipIsRefusedForTutorialOneAndWithoutATutorial) {
    EXPECT_FALSE(Runner().SkipTutotial()) << "nothing plays";
    OpenScreen(W::STAGE);
    ASSERT_EQ(Runner().CurrentIdx(), 1);
    // The refusal shows as a toast and changes nothing else: tutorial 1 plays on with the overlay
    // open and its bit unset.
    Overlay()->OnClickSkip();
    EXPECT_EQ(Toast(), UiTutorialWindow::SkipRefusedText);
    EXPECT_EQ(Runner().CurrentIdx(), 1);
    EXPECT_TRUE(Overlay()->IsOpen(false));
    EXPECT_FALSE(Runner().IsClearTutorial(1));
}

TEST_F(TutorialCompletionTest, SkipEndsTheTutorialAsCompletedAndLeavesThePauseInPlace) {
    SetRows({{7, 0, 0, W::STAGE, "p", {Reward(REWARD_TYPE::DIAMOND, 0, 30)}}});
    // The first step pauses the game and ends at once; the dialogue after it waits for a tap,
    // which keeps the tutorial playing until it is skipped.
    AddScript("p", R"(<TutorialScript><Node EventType="5" Text="1/"/><Node EventType="1" Text="x/TOP/LEFT/1/"/></TutorialScript>)");
    // The game is set playing first, so the pause seen after opening the screen must come from the
    // script.
    GameManager::Instance().Play();
    OpenScreen(W::STAGE);
    ASSERT_EQ(Runner().CurrentIdx(), 7);
    EXPECT_FALSE(GameManager::Instance().IsPlaying());
    Overlay()->OnClickSkip();
    EXPECT_FALSE(Runner().IsPlaying());
    EXPECT_FALSE(Overlay()->IsOpen(false));
    // A skip counts as a full completion: the bit is set and the reward paid, 100 + 30 = 130. It
    // does not undo what earlier steps did, so the game stays paused.
    EXPECT_TRUE(Runner().IsClearTutorial(7));
    EXPECT_EQ(Player().diamond, 130);
    EXPECT_FALSE(GameManager::Instance().IsPlaying()) << "what the steps did stays done";
    driver.Frames(3);
    EXPECT_FALSE(Runner().IsPlaying()) << "the stopped steps do not come back";
}

using TutorialStepTest = TutorialTest;

// A step whose condition already holds must not cost a frame; the runner goes straight on to the
// next node within the call that started the tutorial.
TEST_F(TutorialStepTest, WaitWindowOfTheCurrentWindowEndsInTheSameFrame) {
    SetRows({{30, 0, 0, W::STAGE, "w"}});
    AddScript("w", R"(<TutorialScript><Node EventType="10" Text="STAGE/"/><Node EventType="1" Text="next/BOTTOM/RIGHT/1/"/></TutorialScript>)");
    OpenScreen(W::STAGE);
    ASSERT_EQ(Runner().CurrentIdx(), 30);
    // No frame has run: the dialogue after the wait is already up.
    EXPECT_TRUE(Overlay()->IsOpen(false));
    EXPECT_EQ(Overlay()->TutorialDialogue()->TextDialogue()->Text(), "next");
}

TEST_F(TutorialStepTest, WaitWindowWaitsForItsWindow) {
    SetRows({{30, 0, 0, W::STAGE, "w"}});
    // The first node closes the overlay, so only the wait for the town window keeps the tutorial
    // playing during the three frames.
    AddScript("w", R"(<TutorialScript><Node EventType="8" Text="1/"/><Node EventType="10" Text="TOWN/"/></TutorialScript>)");
    OpenScreen(W::STAGE);
    driver.Frames(3);
    EXPECT_TRUE(Runner().IsPlaying());
    // Changing the type opens no new screen; the waiting step notices it on the next frame, and as
    // the last step it completes the tutorial.
    screen->SetWindowType(W::TOWN);
    driver.Frame();
    EXPECT_FALSE(Runner().IsPlaying());
    EXPECT_TRUE(Runner().IsClearTutorial(30));
}

TEST_F(TutorialStepTest, DialogueWithoutWaitKeepsTheSpeechBoxDuringTheNextWait) {
    SetRows({{31, 0, 0, W::STAGE, "d"}});
    // The last field of the dialogue is 0, so it does not wait for a tap and the 2 second wait
    // starts right away. The box must outlive its own step.
    AddScript("d", R"(<TutorialScript><Node EventType="1" Text="잠시만요/MIDDLE/CENTER/0/"/><Node EventType="3" Text="2/"/></TutorialScript>)");
    OpenScreen(W::STAGE);
    UiTutorialDialogue* box = Overlay()->TutorialDialogue();
    // 1.5 seconds fall inside the 2 second wait; another 0.7 make 2.2, just past it, and the end
    // of the tutorial closes the overlay.
    driver.RunFor(1.5);
    EXPECT_TRUE(Runner().IsPlaying());
    EXPECT_TRUE(box->Owner().ActiveInHierarchy());
    EXPECT_EQ(box->TextDialogue()->Text(), "잠시만요");
    driver.RunFor(0.7);
    EXPECT_FALSE(Runner().IsPlaying());
    EXPECT_FALSE(Overlay()->IsOpen(false));
}

TEST_F(TutorialStepTest, HideClosesTheOverlayOrOnlyItsSpeechBox) {
    SetRows({{32, 0, 0, W::STAGE, "h"}});
    // The two hide steps differ in their text: "0/1/" takes away only the speech box, "1/" closes
    // the whole overlay. The 1 second wait after each holds the result long enough to be checked.
    AddScript("h", R"(<TutorialScript>
        <Node EventType="1" Text="a/TOP/LEFT/0/"/><Node EventType="8" Text="0/1/"/><Node EventType="3" Text="1/"/>
        <Node EventType="8" Text="1/"/><Node EventType="3" Text="1/"/></TutorialScript>)");
    OpenScreen(W::STAGE);
    EXPECT_TRUE(Overlay()->IsOpen(false));
    EXPECT_FALSE(Overlay()->TutorialDialogue()->Owner().ActiveSelf());
    // Past the first wait and inside the second: the overlay is closed although the tutorial still
    // plays, so a closed overlay does not mean that the runner is idle.
    driver.RunFor(1.1);
    EXPECT_TRUE(Runner().IsPlaying());
    EXPECT_FALSE(Overlay()->IsOpen(false));
}

TEST_F(TutorialStepTest, FocusUiWaitsForTheHighlightedButton) {
    UiNotifyTarget* target = AddTarget(UI_NOTIFICATION_TYPE::STAGE_BATTLE_START, {100, -300});
    SetRows({{33, 0, 0, W::STAGE, "f"}});
    AddScript("f", R"(<TutorialScript><Node EventType="2" Text="30/1/1/"/><Node EventType="1" Text="done/TOP/LEFT/1/"/></TutorialScript>)");
    OpenScreen(W::STAGE);
    EXPECT_TRUE(Overlay()->IsOpen(false));
    EXPECT_EQ(Overlay()->CurrentFocusTarget(), target->GetRectTransform());
    EXPECT_TRUE(Overlay()->RectFocusClick()->Owner().ActiveSelf());
    // A tap on the window ends a waiting dialogue but not this step, which only the highlighted
    // button's own press completes.
    Overlay()->OnClickWindow();
    driver.Frames(2);
    EXPECT_EQ(Overlay()->CurrentFocusTarget(), target->GetRectTransform()) << "a tap elsewhere does not count";
    target->NotifyButton->Press();
    driver.Frame();
    EXPECT_EQ(Overlay()->CurrentFocusTarget(), nullptr);
    EXPECT_EQ(Overlay()->TutorialDialogue()->TextDialogue()->Text(), "done");
}

TEST_F(TutorialStepTest, FocusWithoutTargetCollapsesTheHoleAndGoesOn) {
    SetRows({{34, 0, 0, W::STAGE, "f"}});
    // Neither focus node finds anything to highlight. Instead of failing or waiting for a press
    // that cannot come, each shrinks the hole to nothing at the origin and ends; the timed waits
    // leave room to look at each one.
    AddScript("f", R"(<TutorialScript><Node EventType="2" Text="99999/1/1/"/><Node EventType="3" Text="1/"/>
        <Node EventType="9" Text="99/1/1/"/><Node EventType="3" Text="1/"/><Node EventType="1" Text="on/TOP/LEFT/1/"/></TutorialScript>)");
    OpenScreen(W::STAGE);
    engine::RectTransform* hole = Overlay()->RectSoftMaskTarget();
    const auto expectCollapsed = [&](const char* step) {
        EXPECT_EQ(hole->SizeDelta(), (engine::Vector2{0, 0})) << step;
        EXPECT_EQ(hole->Position(), (engine::Vector3{0, 0, 0})) << step;
    };
    expectCollapsed("FOCUS_UI");
    // Moves the hole away from the origin, so that finding it there again shows the second focus
    // step collapsed it too, not just the first.
    hole->SetPosition({5, 5, 0});
    driver.RunFor(1.1);
    expectCollapsed("FOCUS_SKILL at a position outside the job's skills");
    driver.RunFor(1.1);
    EXPECT_EQ(Overlay()->TutorialDialogue()->TextDialogue()->Text(), "on");
}

TEST_F(TutorialStepTest, EnableSkillShowsAndHidesTheRegisteredBattleButtons) {
    UiNotifyTarget* hp = AddTarget(UI_NOTIFICATION_TYPE::BATTLE_POTION_HP);
    UiNotifyTarget* skill1 = AddTarget(UI_NOTIFICATION_TYPE::BATTLE_SKILL_1);
    SetRows({{35, 0, 0, W::STAGE, "e"}});
    // Each field is a flag, 0 to hide and 1 to show. The only 0 comes first and hides the potion
    // button, while the skill button stays visible.
    AddScript("e", R"(<TutorialScript><Node EventType="4" Text="0/1/1/1/1/1/"/></TutorialScript>)");
    OpenScreen(W::STAGE);
    EXPECT_FALSE(hp->Owner().ActiveSelf());
    EXPECT_TRUE(skill1->Owner().ActiveSelf());
    EXPECT_TRUE(Runner().IsClearTutorial(35)) << "ends in the frame it began";
}

// A script whose second step needs a battle world, which these tests do not set up.
struct FailureCase {
    const char* name;
    const char* script;
};

class TutorialStepFailureTest : public TutorialTest, public ::testing::WithParamInterface<FailureCase> {};

// A failing step ends the tutorial without completing it: no clear bit and no diamonds, though the
// row has a reward. The index stays among the extras, so every later check can start it again.
TEST_P(TutorialStepFailureTest, EndsUnclearedUnrewardedAndIsTriedAgain) {
    SetRows({{40, 0, 0, W::STAGE, "x", {Reward(REWARD_TYPE::DIAMOND, 0, 10)}}});
    AddScript("x", GetParam().script);
    Player().diamond = 0;
    OpenScreen(W::STAGE);
    driver.Frames(2);
    EXPECT_FALSE(Runner().IsPlaying()) << "the battle's pause button works again";
    EXPECT_FALSE(Runner().IsClearTutorial(40));
    EXPECT_EQ(Player().diamond, 0);
    EXPECT_FALSE(Overlay()->IsOpen(false));
    EXPECT_FALSE(errors.empty());
    EXPECT_EQ(Runner().ExtraTutorials(), std::vector<int32_t>{40}) << "still to play";
    // The same failure is expected again, so a retry shows as more errors than before, not as a
    // playing tutorial.
    const size_t before = errors.size();
    Runner().CheckTutorial();
    EXPECT_GT(errors.size(), before) << "tried again at the next check";
}

// Both scripts open with a dialogue that does not wait. The overlay is therefore already up when
// the second step fails, and finding it closed shows that the failure path cleans up.
INSTANTIATE_TEST_SUITE_P(
    Steps, TutorialStepFailureTest,
    ::testing::Values(
        FailureCase{"WaitProgressWithoutAWorld",
                    R"(<TutorialScript><Node EventType="1" Text="a/TOP/LEFT/0/"/><Node EventType="6" Text="0/"/></TutorialScript>)"},
        FailureCase{"WaitAttackWithoutAWorld",
                    R"(<TutorialScript><Node EventType="1" Text="a/TOP/LEFT/0/"/><Node EventType="7" Text=""/></TutorialScript>)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialStepTest, BadScriptsStartNothing) {
    SetRows({{41, 0, 0, W::STAGE, "bad"}, {42, 0, 0, W::STAGE, "zero"}});
    // The "1.5/" argument is refused before any step runs, so nothing plays and no bit is set. The
    // runner does not move on to row 42.
    AddScript("bad", R"(<TutorialScript><Node EventType="3" Text="1.5/"/></TutorialScript>)");
    AddScript("zero", R"(<TutorialScript><Node EventType="0" Text=""/></TutorialScript>)");
    OpenScreen(W::STAGE);
    EXPECT_FALSE(Runner().IsPlaying());
    EXPECT_EQ(errors.size(), 1u) << "the first extra's script is refused; the check stops there";
    EXPECT_FALSE(Runner().IsClearTutorial(41));
}

TEST_F(TutorialStepTest, ASceneLoadEndsThePlayingTutorialUncleared) {
    // A town tutorial: the stage tab of the new scene does not start it again.
    SetRows({{43, 0, 0, W::TOWN, "a"}});
    AddScript("a", kWaitingScript);
    OpenScreen(W::TOWN);
    ASSERT_TRUE(Runner().IsPlaying());
    // The old screen pointer is dropped before the scene is replaced, and root is pointed at the
    // new scene, so nothing reaches into the old one afterwards.
    screen = nullptr;
    root = &LoadMainScene();
    // No frame has run since the load, so loading the scene must itself stop the tutorial. It
    // counts as interrupted, not completed, and can be played later.
    EXPECT_FALSE(Runner().IsPlaying());
    EXPECT_FALSE(Runner().IsClearTutorial(43));
}

} // namespace
