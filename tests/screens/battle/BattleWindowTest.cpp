// The battle window's lifetime over a real battle world: subscriptions, battle info, pause, retry, the remaining
// time and the skill buttons' side.
#include <optional>
#include <tuple>

#include "core/save/ES3Util.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "screens/lobby/UiLobbyBodyStageWindow.h"
#include "tests/screens/battle/BattleWindowFixture.h"
#include "world/driver/EntityWorld.h"
#include "world/driver/GameManager.h"
#include "world/ecs/GameEventManager.h"
#include "world/events/UiWorldEvents.h"

namespace battle_ui {
namespace {

using AllEvents = std::tuple<UiSetBattleInfoEvent, UiDamageEvent, UiChangeSkillEvent, UiChangeSkillCooldownEvent,
                             UiChangeSkillToggleEvent, UiBattleProgressEvent, UiAddHudEvent, UiRemoveHudEvent,
                             UiUpdateBattleHudEvent, UiRemainTimeEvent, UiAddBuffIconEvent, UiRemoveBuffIconEvent>;

/// How many observers each of the twelve events has, in the window's order of subscription.
template <size_t... I>
std::vector<size_t> ObserverCounts(std::index_sequence<I...>) {
    // The braced list expands the pack in index order, so element i of the result belongs to
    // element i of AllEvents, and a failed comparison shows by position which event is off.
    GameEventManager& bus = GameEventManager::Instance();
    return {bus.GetGameEvent<std::tuple_element_t<I, AllEvents>>().ObserverCount()...};
}
// The indices come from the tuple's size. An event added to AllEvents lengthens the result by
// itself, but the literal 12 in the tests' expected vectors must then grow too.
std::vector<size_t> ObserverCounts() { return ObserverCounts(std::make_index_sequence<std::tuple_size_v<AllEvents>>()); }

TEST_F(BattleWindowTest, OpeningAgainLeavesOneSubscriptionOfEachHandler) {
    // OpenBattle waits for a world that exists and is unlocked. The second call further down can
    // rely on that wait only because the world is first checked to be null after Quit; an old
    // world still standing would satisfy it at once.
    OpenBattle();
    EXPECT_EQ(ObserverCounts(), std::vector<size_t>(12, 1));
    window->Quit();
    EXPECT_EQ(GM::GetWorld(), nullptr) << "closing destroys the battle world";
    EXPECT_EQ(window->HudCount(), 0u);
    OpenBattle();
    EXPECT_EQ(ObserverCounts(), std::vector<size_t>(12, 1));
    EXPECT_GT(window->HudCount(), 0u) << "the new world's actors got their plates";
}

TEST_F(BattleWindowTest, EachBattleItOpensRollsFromASeedOfItsOwn) {
    OpenBattle();
    // Checked again here because an ASSERT inside OpenBattle returns only from that helper.
    // Without this line a failed wait would go on to dereference a null world.
    ASSERT_NE(GM::GetWorld(), nullptr);
    // The seed is copied out before Quit, since closing the window destroys the world it is read
    // from.
    const std::optional<uint32_t> first = GM::GetWorld()->Battle().seed;
    window->Quit();
    OpenBattle();
    ASSERT_NE(GM::GetWorld(), nullptr);
    const std::optional<uint32_t> second = GM::GetWorld()->Battle().seed;
    // Both optionals must hold a value before the comparison below dereferences them; this has to
    // be an ASSERT, not an EXPECT.
    ASSERT_TRUE(first.has_value() && second.has_value()) << "the window hands the battle its seed";
    EXPECT_NE(*first, *second) << "drawn afresh for each battle";
}

// At shut-down the scenes go before the stores: the window is destroyed open, its world still alive, and the
// world's teardown then raises its plate removals. None may reach the destroyed window.
TEST_F(BattleWindowTest, AWindowDestroyedOpenHearsNothingOfItsWorldsTeardown) {
    OpenBattle();
    ASSERT_GT(window->HudCount(), 0u) << "the world's actors have plates whose removal the teardown raises";
    // The window's scene object is destroyed without a Quit, so the zero counts below can come
    // only from destruction. The fixture's TearDown then finds its reference empty and skips its
    // own Quit.
    engine::DestroyImmediate(&window->Owner());
    ASSERT_FALSE(window) << "the window is gone";
    EXPECT_EQ(ObserverCounts(), std::vector<size_t>(12, 0)) << "its handlers left the bus with it";
    ASSERT_NE(GM::GetWorld(), nullptr);
    // Here the test ends the world itself, as no window is left to do it, and runs one frame
    // before it expects the world to be gone.
    GameManager::Instance().DestroyWorld();
    driver.Frame();
    EXPECT_EQ(GM::GetWorld(), nullptr);
}

TEST_F(BattleWindowTest, TheWorldSetUpFillsTheScreen) {
    OpenBattle();
    Tick();
    EXPECT_NE(window->Hud(0), nullptr) << "the client's plate";
    EXPECT_EQ(window->ActiveSkillButtonCount() >= 2, true) << "at least the two potion slots are filled";
    EXPECT_NE(window->ActiveSkillButton(1000), nullptr);
    EXPECT_NE(window->ActiveSkillButton(1100), nullptr);
    // Plates are counted by pool name, so the other actors' plates do not disturb the check:
    // exactly one copy of the player's plate may be out.
    EXPECT_EQ(OutCopies(UiBattleWindow::UI_PLAYER_HUD_NAME), 1u);
}

TEST_F(BattleWindowTest, ARaidsBattleInfoIsIgnored) {
    OpenBattle();
    // Every call sends the boss flag as true, so a difference in what the screen shows comes from
    // the battle type or the time, never from the flag.
    auto info = [](BATTLE_TYPE type, int32_t seconds) {
        GameEventManager::Instance().GetGameEvent<UiSetBattleInfoEvent>().SetBattleType(type).SetTime(seconds).SetIsBoss(true).Notify();
    };
    engine::SceneObject* time = window->StageProgress()->Owner().Find("textTime");
    ASSERT_NE(time, nullptr);
    info(BATTLE_TYPE::STAGE, 90);
    // The progress bar pads its minutes to two digits, 90 seconds giving "01:30", while the time
    // limit label tested further down writes the same time as "1:30".
    EXPECT_EQ(time->GetComponent<engine::Label>()->Text(), "01:30");
    EXPECT_TRUE(window->StageProgress()->Owner().Find("imageBoss")->ActiveSelf()) << "a stage keeps its boss mark";
    // The banner is switched on by hand, so that the raid leaving it alone and the arena hiding it
    // can be told apart.
    window->BossAlarm()->SetActive(true);
    // Sixty seconds differs from the ninety before it: had the raid been applied, the label would
    // no longer read "01:30".
    info(BATTLE_TYPE::RAID, 60);
    EXPECT_EQ(time->GetComponent<engine::Label>()->Text(), "01:30") << "the bar keeps what the last battle set";
    EXPECT_TRUE(window->BossAlarm()->ActiveSelf()) << "a raid's info changes nothing";
    info(BATTLE_TYPE::ARENA, 90);
    EXPECT_FALSE(window->StageProgress()->Owner().Find("imageBoss")->ActiveSelf()) << "an arena never has a boss";
    EXPECT_FALSE(window->BossAlarm()->ActiveSelf()) << "another kind sets the bar up and hides the banner";
}

TEST_F(BattleWindowTest, TheBossRaiseShowsTheBannerForItsLength) {
    OpenBattle();
    GameEventManager::Instance().GetGameEvent<UiBattleProgressEvent>().SetCurrent(3).SetMax(4).SetIsBoss(true).Notify();
    EXPECT_TRUE(window->BossAlarm()->ActiveSelf());
    // The frames run must outlast the banner. At sixty frames a second, 150 of them make 2.5
    // seconds, half a second more than its length.
    driver.Frames(150);
    EXPECT_FALSE(window->BossAlarm()->ActiveSelf()) << "hidden once its two seconds are over";
}

TEST_F(BattleWindowTest, PauseStopsTheWorldAndPlayResumesIt) {
    OpenBattle();
    window->OnClickPauseButton();
    EXPECT_TRUE(window->PausePanel()->ActiveSelf());
    EXPECT_FALSE(GameManager::Instance().IsPlaying());
    window->OnClickPlayButton();
    EXPECT_FALSE(window->PausePanel()->ActiveSelf());
    EXPECT_TRUE(GameManager::Instance().IsPlaying());
}

TEST_F(BattleWindowTest, RetryWhilePausedBuildsANewWorldThatPlays) {
    OpenBattle();
    // Kept only as an address to compare with the new world's. It must not be dereferenced after
    // the retry, when the old world may be gone.
    const EntityWorld* first = GM::GetWorld();
    window->OnClickPauseButton();
    window->OnClickRetryButton();
    EXPECT_FALSE(window->PausePanel()->ActiveSelf());
    // Read straight after the click, with no frame between: a retry replaces the world while the
    // window stays open.
    EXPECT_TRUE(window->IsOpen(true));
    ASSERT_TRUE(driver.RunUntil([&] { return GM::GetWorld() != nullptr && !GM::IsLockedWorld(); }, 600));
    EXPECT_NE(GM::GetWorld(), first);
    EXPECT_TRUE(GameManager::Instance().IsPlaying()) << "the new world starts unpaused";
    EXPECT_EQ(ObserverCounts(), std::vector<size_t>(12, 1));
}

struct TimeCase {
    int32_t seconds;
    const char* text;
};

// The formatter is a static function of the window class, so these cases need neither a window nor
// a world and use a plain parameterised test.
class RemainTimeText : public ::testing::TestWithParam<TimeCase> {};

TEST_P(RemainTimeText, MinutesAndTwoDigitSeconds) {
    EXPECT_EQ(UiBattleWindow::RemainTimeText(GetParam().seconds), GetParam().text);
}

// Minutes are the whole sixties and seconds the rest padded to two digits: 90 is 1 x 60 + 30, and
// 5 gives "0:05". Minutes are neither padded nor carried into hours, so 6000 gives "100:00".
INSTANTIATE_TEST_SUITE_P(Battle, RemainTimeText,
                         ::testing::Values(TimeCase{90, "1:30"}, TimeCase{5, "0:05"}, TimeCase{600, "10:00"},
                                           TimeCase{0, "0:00"}, TimeCase{6000, "100:00"}, TimeCase{59, "0:59"}));

TEST_F(BattleWindowTest, TheRemainTimeEventRewritesTheLabel) {
    OpenBattle();
    GameEventManager::Instance().GetGameEvent<UiRemainTimeEvent>().SetRemainSecond(75).Notify();
    EXPECT_EQ(window->TimeLimitLabel()->Text(), "1:15");
}

TEST_F(BattleWindowTest, ANewBattleShowsItsOwnTimeFromItsStartNotTheLastOnesRest) {
    OpenBattle();
    // Leaves "0:12" on the label, so a label that the next opening did not rewrite would be
    // noticed.
    GameEventManager::Instance().GetGameEvent<UiRemainTimeEvent>().SetRemainSecond(12).Notify();
    window->Quit();
    window->Open();
    // The wait is written out here instead of calling OpenBattle, so a failed wait ends this test
    // itself. The label is read directly afterwards, before more frames can run the limit of 180
    // seconds down.
    ASSERT_TRUE(driver.RunUntil([&] { return GM::GetWorld() != nullptr && !GM::IsLockedWorld(); }, 600));
    EXPECT_EQ(window->TimeLimitLabel()->Text(), "3:00") << "the stage's whole limit, not the last battle's 0:12";
}

TEST_F(BattleWindowTest, TheSkillSideFollowsTheStoredChoiceInPortraitOnly) {
    OpenBattle();
    // The stored choice is written directly, so the window has to be told to read it again. Zero
    // stands for the right side and one for the left.
    UserManager::Instance().ControllerLeft = 0;
    window->RefreshControllerToggle();
    EXPECT_EQ(window->SkillGroup()->Pivot().x, 1.0f) << "right by default";
    EXPECT_EQ(window->ToggleGroup()->Pivot().x, 0.0f);
    EXPECT_TRUE(window->ToggleRight()->IsOn());

    window->OnClickChangeToggle();
    EXPECT_EQ(UserManager::Instance().ControllerLeft, 1);
    // Read back from the save under player id 7001, which the fixture set as the last player; the
    // check above sees only the value in memory.
    EXPECT_EQ(ES3Util::LoadPlayerInfo<int32_t>(7001, "controller_toggle"), 1) << "saved at once";
    // Pivot x is 1 at the right edge and 0 at the left. The skill group and the toggle group swap
    // edges, so they stay on opposite sides.
    EXPECT_EQ(window->SkillGroup()->Pivot().x, 0.0f);
    EXPECT_EQ(window->SkillGroup()->AnchorMin().x, 0.0f);
    EXPECT_EQ(window->ToggleGroup()->Pivot().x, 1.0f);
    EXPECT_TRUE(window->ToggleLeft()->IsOn());

    // Width and height change places, and the window's handler is then called by hand. The
    // fixture's SetUp sets portrait again before anything else, so the next test does not inherit
    // this size.
    engine::ScreenSize::Set(1920, 1080);
    window->OnChangeOrientation();
    // The stored choice is still left at this point, and in portrait it gave a pivot of 0. The 1
    // therefore shows that landscape overrides the choice without changing it.
    EXPECT_EQ(window->SkillGroup()->Pivot().x, 1.0f) << "landscape keeps the buttons bottom-right";
    EXPECT_TRUE(window->ToggleLeft()->IsOn()) << "and leaves the side toggles as they were";
}

} // namespace
} // namespace battle_ui
