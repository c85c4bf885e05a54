// The lobby shell: the main scene opens it on the stage tab; each footer tab opens its window with its world and
// its quick-slot and background visibility; the current tab again recreates its world; a bad tab changes nothing;
// the battle switch closes the lobby, opens the battle window and counts a stage try; while a world is being made
// both switches change nothing.
#include <gtest/gtest.h>

#include "screens/battle/UiBattleWindow.h"
#include "screens/lobby/UiLobbyBodyExploreWindow.h"
#include "screens/lobby/UiLobbyBodyStageWindow.h"
#include "screens/lobby/UiLobbyFooterMenuTab.h"
#include "screens/lobby/UiLobbyHeaderInfo.h"
#include "screens/lobby/UiUtilHeader.h"
#include "tests/screens/lobby/StageTries.h"
#include "tests/support/LobbyTestSupport.h"
#include "core/pools/GameObjectPoolManager.h"
#include "net/NetManager.h"
#include "net/requests/NetRequestWatch.h"
#include "player/chat/ChattingManager.h"
#include "tests/support/Managers.h"

namespace {

using TAB = UiLobbyWindow::TAB_TYPE;

// Drives the lobby through the root controller, then reads the outcome from the windows, the
// footer tab and GameManager. Each test gets the lobby from OpenLobby() and switches with
// OpenLobbyUi, OpenBattleUi, the footer or a direct call on the lobby. A world is built over later
// frames, so SettleWorld() has to run before a test looks at a new world or makes a switch that
// must go through. The currency list of the top bar serves as a probe: a body tab folds it when
// shown or hidden, so a list left open proves that no tab was torn down.
class LobbyShellTest : public lobby_test::LobbyTest {};

TEST_F(LobbyShellTest, TheMainSceneOpensTheLobbyOnTheStageTabWithTheIdleWorld) {
    UiLobbyWindow& lobby = OpenLobby();
    EXPECT_TRUE(lobby.IsOpen(false));
    EXPECT_EQ(lobby.GetCurrentBodyWindow(), Root().UiLobbyBodyStageWindow());
    EXPECT_EQ(lobby.GetCurrentBodyWindow()->Owner().Parent(), &lobby.GetBodyTransform()->Owner())
        << "body tabs are made under the lobby's body";
    EXPECT_EQ(GameManager::Instance().GetGameType(), GAME_TYPE::IDLE);
    EXPECT_EQ(lobby.GetFooterMenuTab()->CurrentTabType(), TAB::STAGE);
    EXPECT_EQ(UiUtil::LobbyHeaderInfo(), lobby.GetHeaderInfo()) << "the UI routines reach the lobby's top bar";
    // Each collected error becomes a failure of its own, so a run prints every message and not
    // just the fact that there were some.
    for (const auto& e : errors) ADD_FAILURE() << e;
}

// What the lobby must look like after a switch to one tab. The EXPLORE row, for example, reads: no
// world, quick slots hidden, body background shown, stage window closed, explore window open.
struct TabCase {
    TAB tab;
    /// The world running after the switch; MAX: none.
    GAME_TYPE world;
    bool quickSlots;
    bool bodyBg;
    /// Whether a window of this issue opens (the others' windows come with their screens).
    bool stage;
    bool explore;
};

class LobbyTabTable : public LobbyShellTest, public ::testing::WithParamInterface<TabCase> {
protected:
    // The managers are made after the base set-up and before the test body opens any tab, because
    // entering a chat channel already needs them.
    void SetUp() override {
        LobbyShellTest::SetUp();
        // The town and chat tabs enter their chat channels through the server client.
        test_support::MakeManagers<NetManager, NetRequestWatch, ChattingManager>();
    }
};

TEST_P(LobbyTabTable, EachTabOpensItsWindowWorldAndVisibility) {
    const TabCase& c = GetParam();
    UiLobbyWindow& lobby = OpenLobby();
    // The stage window is where the lobby starts, so for every row but STAGE this also checks that
    // the switch closed the tab that was open before.
    UiBaseWindow* stage = Root().UiLobbyBodyStageWindow();
    Root().OpenLobbyUi(c.tab);
    SettleWorld();
    EXPECT_EQ(lobby.IsQuickSlotShown(), c.quickSlots);
    EXPECT_EQ(lobby.IsBodyBgShown(), c.bodyBg);
    EXPECT_EQ(lobby.GetFooterMenuTab()->CurrentTabType(), c.tab);
    // MAX stands for "no world" in the table and is never compared with the game type; the null
    // world is what gets checked.
    if (c.world == GAME_TYPE::MAX) {
        EXPECT_EQ(GameManager::Instance().GetWorld(), nullptr);
    } else {
        EXPECT_EQ(GameManager::Instance().GetGameType(), c.world);
    }
    EXPECT_EQ(stage->IsOpen(false), c.stage);
    UiBaseWindow* explore = Root().UiLobbyBodyExploreWindow();
    EXPECT_EQ(explore->IsOpen(false), c.explore);
    // TOWN, CHARACTER and CHAT have both flags false, so their current body window is not
    // compared. No row sets both flags, which is why picking between the two windows is
    // unambiguous.
    if (c.stage || c.explore) {
        EXPECT_EQ(lobby.GetCurrentBodyWindow(), c.stage ? stage : explore);
    }
}

// In these rows the quick slots and the body background are opposites: a tab with a world (TOWN,
// STAGE) shows the slots, and a tab without one shows the background.
INSTANTIATE_TEST_SUITE_P(Tabs, LobbyTabTable,
                         ::testing::Values(TabCase{TAB::TOWN, GAME_TYPE::TOWN, true, false, false, false},
                                           TabCase{TAB::EXPLORE, GAME_TYPE::MAX, false, true, false, true},
                                           TabCase{TAB::STAGE, GAME_TYPE::IDLE, true, false, true, false},
                                           TabCase{TAB::CHARACTER, GAME_TYPE::MAX, false, true, false, false},
                                           TabCase{TAB::CHAT, GAME_TYPE::MAX, false, true, false, false}));

TEST_F(LobbyShellTest, TheCurrentTabAgainQuitsAndReopensItAndRecreatesItsWorld) {
    UiLobbyWindow& lobby = OpenLobby();
    // Opened by hand so that the repeated switch leaves a trace. If OpenLobbyUi treated the
    // current tab as nothing to do, the list would still be open below.
    lobby.GetHeaderInfo()->SetResourceToggle(true);
    Root().OpenLobbyUi(TAB::STAGE);
    SettleWorld();
    EXPECT_FALSE(lobby.Owner().Find("topBar/headerInfo/resourceList")->ActiveSelf())
        << "the tab was hidden and shown again";
    EXPECT_EQ(GameManager::Instance().GetGameType(), GAME_TYPE::IDLE);
    EXPECT_NE(GameManager::Instance().GetWorld(), nullptr);
    EXPECT_TRUE(Root().UiLobbyBodyStageWindow()->IsOpen(false));
    EXPECT_EQ(lobby.GetCurrentBodyWindow(), Root().UiLobbyBodyStageWindow());
}

TEST_F(LobbyShellTest, ATabOutsideTownToChatIsRefusedBeforeAnythingIsTornDown) {
    UiLobbyWindow& lobby = OpenLobby();
    // Taken before the bad calls, so a world destroyed on the way to a refusal shows up as a
    // different or null pointer.
    EntityWorld* world = GameManager::Instance().GetWorld();
    // One value below zero and two beyond the five tabs. No frame runs between the call and the
    // checks, so the state has to be intact as soon as the call returns.
    for (int bad : {-1, 5, 99}) {
        lobby.SetBodyWindowTab(static_cast<TAB>(bad));
        EXPECT_EQ(GameManager::Instance().GetWorld(), world) << bad;
        EXPECT_TRUE(Root().UiLobbyBodyStageWindow()->IsOpen(false)) << bad;
        EXPECT_EQ(lobby.GetFooterMenuTab()->CurrentTabType(), TAB::STAGE) << bad;
    }
}

TEST_F(LobbyShellTest, TheFooterSwitchesOnlyToAnotherTab) {
    UiLobbyWindow& lobby = OpenLobby();
    UiLobbyFooterMenuTab& footer = *lobby.GetFooterMenuTab();
    // The list must survive the first click. A footer click on the current tab is ignored, unlike
    // OpenLobbyUi with the current tab, which closes and reopens it.
    lobby.GetHeaderInfo()->SetResourceToggle(true);
    footer.OnClickTabButton(static_cast<int>(TAB::STAGE));
    EXPECT_TRUE(lobby.Owner().Find("topBar/headerInfo/resourceList")->ActiveSelf())
        << "the current tab's button does nothing";
    footer.OnClickTabButton(static_cast<int>(TAB::EXPLORE));
    EXPECT_EQ(footer.CurrentTabType(), TAB::EXPLORE);
    EXPECT_EQ(lobby.GetCurrentBodyWindow(), Root().UiLobbyBodyExploreWindow());
}

TEST_F(LobbyShellTest, QuittingTheLobbyQuitsItsTabAndDestroysTheWorld) {
    UiLobbyWindow& lobby = OpenLobby();
    lobby.Quit();
    EXPECT_FALSE(Root().UiLobbyBodyStageWindow()->IsOpen(false));
    EXPECT_EQ(GameManager::Instance().GetWorld(), nullptr);
    // The end of a battle reopens it on a tab: the lobby opens again with a fresh top bar.
    Player().name = "돌아온 모험가";
    Root().OpenLobbyUi(TAB::STAGE);
    SettleWorld();
    EXPECT_TRUE(lobby.IsOpen(false));
    EXPECT_EQ(GameManager::Instance().GetGameType(), GAME_TYPE::IDLE);
    auto* name = lobby.Owner().Find("topBar/headerInfo/textNickname")->GetComponent<engine::Label>();
    EXPECT_EQ(name->Text(), "돌아온 모험가");
}

TEST_F(LobbyShellTest, TheBattleSwitchQuitsTheLobbyOpensTheBattleWindowAndCountsAStageTryEachTime) {
    UiLobbyWindow& lobby = OpenLobby();
    UiBaseWindow* battle = Root().UiBattleWindow();
    ASSERT_NE(battle, nullptr);
    // Counting starts once the lobby is open, and the zero below is the base for the later sums.
    lobby_test::TrackStageTries();
    ASSERT_EQ(lobby_test::StageTries(), 0);

    Root().OpenBattleUi();
    EXPECT_FALSE(lobby.IsOpen(false)) << "the lobby goes, with its idle world";
    EXPECT_TRUE(battle->IsOpen(false));
    // Guards the next comparison: with no quest counting tries, 0 would equal 0 and prove nothing.
    ASSERT_GT(lobby_test::StageTryQuests(), 0);
    EXPECT_EQ(lobby_test::StageTries(), lobby_test::StageTryQuests()) << "one try for each quest that counts them";
    const int once = lobby_test::StageTries();
    // Lets the battle world finish. A switch made while a world is still being built is refused,
    // so the second OpenBattleUi would otherwise risk changing nothing.
    SettleWorld();

    // With the lobby already closed the battle window opens again.
    battle->Quit();
    ASSERT_FALSE(lobby.IsOpen(false));
    Root().OpenBattleUi();
    EXPECT_TRUE(battle->IsOpen(false));
    // The total doubles because each switch adds one try per counting quest: with two such quests
    // it would go from 2 to 4.
    EXPECT_EQ(lobby_test::StageTries(), 2 * once) << "counted again, the lobby closed or not";
    SettleWorld();
}

TEST_F(LobbyShellTest, WhileTheFirstWorldIsBuiltTheBattleAndLobbySwitchesChangeNothing) {
    UiLobbyWindow& lobby = OpenLobby();
    UiBaseWindow* battle = Root().UiBattleWindow();
    ASSERT_NE(battle, nullptr);
    // The explore tab has no world, so going there first gets rid of the idle world before its
    // scene pools are destroyed.
    Root().OpenLobbyUi(TAB::EXPLORE);
    SettleWorld();
    // The first world of a run makes the scene pools, and holds the world lock until it runs.
    GameObjectPoolManager::DestroyInstance();
    driver.Frame();
    ASSERT_TRUE(GameObjectPoolManager::IsNull());
    lobby_test::TrackStageTries();
    // SettleWorld() is left out on purpose here. The world lock has to be still held while the
    // battle and lobby switches below are tried.
    Root().OpenLobbyUi(TAB::STAGE);
    ASSERT_TRUE(GM::IsLockedWorld()) << "the idle world is being made";
    UiBaseWindow* stage = Root().UiLobbyBodyStageWindow();
    ASSERT_EQ(lobby.GetCurrentBodyWindow(), stage);

    Root().OpenBattleUi();
    EXPECT_TRUE(lobby.IsOpen(false)) << "the lobby stays";
    EXPECT_FALSE(battle->IsOpen(false));
    EXPECT_EQ(lobby_test::StageTries(), 0) << "a refused battle is no try";
    // The refusal has to cover the whole switch: the body window, the open state of both tabs and
    // the footer's mark all stay on the stage tab.
    Root().OpenLobbyUi(TAB::EXPLORE);
    EXPECT_EQ(lobby.GetCurrentBodyWindow(), stage) << "the tab stays";
    EXPECT_TRUE(stage->IsOpen(false));
    EXPECT_FALSE(Root().UiLobbyBodyExploreWindow()->IsOpen(false));
    EXPECT_EQ(lobby.GetFooterMenuTab()->CurrentTabType(), TAB::STAGE);

    // Finishing the build releases the lock. The idle world proves that the refused switches did
    // not replace the request already under way.
    SettleWorld();
    ASSERT_EQ(GameManager::Instance().GetGameType(), GAME_TYPE::IDLE) << "the idle world the stage tab asked for";
    Root().OpenBattleUi();
    EXPECT_FALSE(lobby.IsOpen(false));
    EXPECT_TRUE(battle->IsOpen(false)) << "once the world runs, the switch goes through";
    EXPECT_EQ(lobby_test::StageTries(), lobby_test::StageTryQuests());
    SettleWorld();
    for (const auto& e : errors) ADD_FAILURE() << e;
}

TEST_F(LobbyShellTest, EveryShowAndHideOfABodyTabFoldsTheTopBarCurrencyList) {
    UiLobbyWindow& lobby = OpenLobby();
    engine::SceneObject* list = lobby.Owner().Find("topBar/headerInfo/resourceList");
    ASSERT_NE(list, nullptr);
    lobby.GetHeaderInfo()->SetResourceToggle(true);
    EXPECT_TRUE(list->ActiveSelf());
    Root().OpenLobbyUi(TAB::EXPLORE);
    EXPECT_FALSE(list->ActiveSelf()) << "the stage tab's hide folded it";
    // Opened again because the first switch folded it; the second switch needs an open list to
    // show that it folds too.
    lobby.GetHeaderInfo()->SetResourceToggle(true);
    SettleWorld();
    Root().OpenLobbyUi(TAB::STAGE);
    EXPECT_FALSE(list->ActiveSelf());
}

} // namespace
