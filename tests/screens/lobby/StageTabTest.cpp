// The stage tab: the idle box grades by the minutes since the last claim, what a won stage changes, the advert
// button's day, the benefits, and the stage widgets' texts.
#include <gtest/gtest.h>

#include <vector>

#include "engine/pool/SpawnPool.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "records/NetBagData.h"
#include "screens/lobby/UiLobbyBodyStageWindow.h"
#include "screens/lobby/UiStagePopups.h"
#include "tests/support/LobbyTestSupport.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"
#include "world/stage/StageIdleRewardView.h"

namespace {

// Prepares the player record and the cleared stages, opens the lobby and reads the stage tab's
// widgets. Stage() and GradesShown() both go through Lobby(), so data that the tab reads on
// opening has to be set before the first call to either. Dates are placed relative to Noon(),
// which keeps day limits and countdowns predictable. Clearing and losing a stage are called
// directly on the window, without a battle being fought.
class StageTabTest : public lobby_test::LobbyTest {
protected:
    UiLobbyBodyStageWindow& Stage() {
        Lobby();
        return *Root().UiLobbyBodyStageWindow();
    }
    std::vector<bool> GradesShown() {
        std::vector<bool> shown;
        for (const auto& grade : Stage().Grades()) shown.push_back(grade->ActiveSelf());
        return shown;
    }
};

struct GradeCase {
    int minutes;
    std::vector<bool> shown;
};

class IdleBoxGrades : public StageTabTest, public ::testing::WithParamInterface<GradeCase> {};

TEST_P(IdleBoxGrades, TheBoxGrowsWithTheMinutesSinceTheLastClaim) {
    // At least one stage has to be cleared, since the box does not grow before that however old
    // the last claim is.
    SetCleared(3);
    Player().last_idle_reward_date = Noon().AddMinutes(-GetParam().minutes);
    EXPECT_EQ(GradesShown(), GetParam().shown);
}

// Grades add up: a later one lights while the earlier ones stay on. The first needs more than 15
// minutes, as the rows for 15 and 16 show.
INSTANTIATE_TEST_SUITE_P(Minutes, IdleBoxGrades,
                         ::testing::Values(GradeCase{15, {false, false, false}}, GradeCase{16, {true, false, false}},
                                           GradeCase{61, {true, true, false}}, GradeCase{181, {true, true, true}}));

TEST_F(StageTabTest, BeforeAnyClearTheBoxKeepsItsLookAndItsButtonsDoNothing) {
    // 500 minutes would light all three grades once a stage is cleared, so the dark box here can
    // only come from the missing clear.
    Player().last_idle_reward_date = Noon().AddMinutes(-500);
    EXPECT_EQ(GradesShown(), (std::vector<bool>{false, false, false}));
    Stage().OnClickQuickBattleButton();
    Stage().OnClickAdRewardButton();
    EXPECT_FALSE(Root().UiStageQuickBattlePopupWindow()->IsOpen(false));
    EXPECT_FALSE(Root().UiStageAdRewardPopupWindow()->IsOpen(false));
}

TEST_F(StageTabTest, ClearingAStageRecordsItMovesOnAndRestartsTheIdleWorld) {
    // The fraction shows the truncation: 3600.9 seconds are recorded as 3600. The upper limit of
    // 3602 leaves room for the time the test itself takes.
    Player().reg_date = Noon().AddSeconds(-3600.9);
    // A date far in the past that no clear would write, so any change to the idle clock can be
    // seen.
    const DateTime before = DateTime(2020, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    Player().last_idle_reward_date = before;
    UiLobbyBodyStageWindow& stage = Stage();
    ASSERT_EQ(stage.ActiveStageIndex(), 1);
    EXPECT_EQ(stage.StageLabel()->Text(), "1-1 평원");

    stage.ClearStage();
    const auto& clears = UserManager::Instance().StageClearDatas;
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears.back()->attr_idx, 1);
    EXPECT_GE(clears.back()->time_stamp, 3600) << "whole seconds since registration, truncated";
    EXPECT_LE(clears.back()->time_stamp, 3602);
    EXPECT_NE(Player().last_idle_reward_date, before) << "the first clear starts the idle clock";
    EXPECT_EQ(stage.ActiveStageIndex(), 2);
    EXPECT_EQ(stage.StageLabel()->Text(), "1-2 평원");
    // The clear restarts the idle world, which has to be finished before the next clear restarts
    // it again.
    SettleWorld();
    EXPECT_EQ(GameManager::Instance().GetGameType(), GAME_TYPE::IDLE);

    // Put back to the old date; without this a write by the second clear could hardly be told from
    // the first one's.
    Player().last_idle_reward_date = before;
    stage.ClearStage();
    EXPECT_EQ(Player().last_idle_reward_date, before) << "a later clear leaves the idle clock";
    EXPECT_EQ(stage.StageLabel()->Text(), "1-3 평원");
}

TEST_F(StageTabTest, ALostStageOpensTheFailPopupAndKeepsTheActiveStage) {
    UiLobbyBodyStageWindow& stage = Stage();
    // Makes stage 1 the battle in progress before it is lost.
    UserManager::Instance().SetBattleInfo(BATTLE_TYPE::STAGE, 1);
    stage.FailStage();
    EXPECT_TRUE(Root().UiLobbyStageFailPopupWindow()->IsOpen(false));
    EXPECT_EQ(stage.ActiveStageIndex(), 1);
}

TEST_F(StageTabTest, TheAdvertButtonWaitsForTheNextUtcDayAfterItWasTaken) {
    SetCleared(1);
    // Eleven hours before noon is 01:00 of the same UTC day, so the button waits for midnight.
    // That is twelve hours away, and the countdown starts with 11:59 as soon as the clock has
    // moved.
    Player().last_daily_idle_reward_date = Noon().AddHours(-11);
    UiLobbyBodyStageWindow& stage = Stage();
    EXPECT_FALSE(stage.AdRewardButton()->IsInteractable());
    ASSERT_TRUE(stage.AdRewardCooltime()->Owner().ActiveSelf());
    driver.Frame();
    EXPECT_EQ(stage.AdRewardCooltime()->Text().rfind("대기시간\n11:59:", 0), 0u) << stage.AdRewardCooltime()->Text();

    // Thirteen hours before noon is 23:00 of the day before, so a new day has begun although less
    // than 24 hours have passed. Open() is called again to make the tab read the changed date.
    Player().last_daily_idle_reward_date = Noon().AddHours(-13);
    stage.Open();
    EXPECT_TRUE(stage.AdRewardButton()->IsInteractable()) << "taken yesterday";
    EXPECT_FALSE(stage.AdRewardCooltime()->Owner().ActiveSelf());
}

TEST_F(StageTabTest, BenefitsShowTheDaysLeftOfTheirKind) {
    // The advert benefit comes from this pass and needs no benefit entry. The one entry pushed
    // below has kind 1 and lights gold, so skill stays off.
    Player().advertise_pass = 1;
    auto benefit = [](int32_t attr, double days) {
        auto data = std::make_unique<NetBenefitData>();
        data->attr_idx = attr;
        data->expire_date = Noon().AddDays(days);
        return data;
    };
    UserManager::Instance().BenefitDatas.push_back(benefit(1, 6.9));
    UiLobbyBodyStageWindow& stage = Stage();
    EXPECT_TRUE(stage.BenefitAd()->IsEnabled());
    EXPECT_TRUE(stage.BenefitGold()->IsEnabled());
    // 6.9 days show as 6; rounding would have given 7.
    EXPECT_EQ(stage.BenefitGold()->TimeLabel()->Text(), "6일") << "days truncated toward zero";
    EXPECT_FALSE(stage.BenefitSkill()->IsEnabled());
}

TEST_F(StageTabTest, TheIdleFieldsRewardIconsAreTheTabsPooledCopiesUnderTheHudCanvas) {
    UiLobbyBodyStageWindow& stage = Stage();
    const std::shared_ptr<StageIdleRewardView>& view = GameManager::Instance().GetIdleRewardView();
    ASSERT_NE(view, nullptr) << "the tab installs its side in the world driver";
    EXPECT_TRUE(view->IsShown());
    EXPECT_EQ(view->IdleBox(), stage.GetIdleBox());
    for (const char* name : {"reward_gold", "reward_skill", "reward_exp", "effect_reward"}) {
        engine::Transform* icon = view->Spawn(name);
        ASSERT_NE(icon, nullptr) << name;
        EXPECT_EQ(icon->Owner().Parent(), &Root().HudCanvas()->Owner()) << name;
        EXPECT_TRUE(stage.GetSpawnPool()->IsSpawned(&icon->Owner())) << name;
        // The icon is still used after this call. Despawning returns the copy to the pool without
        // destroying it, so its owner can be looked up again.
        view->Despawn(*icon);
        EXPECT_FALSE(stage.GetSpawnPool()->IsSpawned(&icon->Owner())) << name;
    }
    // Leaving the tab hides the view but does not remove it: the pointer is still valid and only
    // IsShown() changes.
    Root().OpenLobbyUi(UiLobbyTabType::EXPLORE);
    EXPECT_FALSE(view->IsShown());
}

// Minutes are never carried into hours: 6000 seconds are 100 minutes and print as "100:00", so the
// text can grow past five characters.
TEST(StageProgressText, MinutesAndSecondsPadToTwoDigitsAndLongerMinutesPrintInFull) {
    for (const auto& [seconds, text] : std::vector<std::pair<int, std::string>>{
             {0, "00:00"}, {65, "01:05"}, {5999, "99:59"}, {6000, "100:00"}})
        EXPECT_EQ(UiStageProgress::SecondToString(seconds), text) << seconds;
}

} // namespace
