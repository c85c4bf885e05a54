// The screens' side of the player rules' notices: a stage clear's opened contents come up as one queued popup, a
// quest's rewards in the reward popup, and a repeat quest's shortcut opens the lobby tab that serves its kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tables/TableEnums.h"
#include "data/tables/TableManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "screens/lobby/UiLobbyFooterMenuTab.h"
#include "screens/lobby/UiLobbyWindow.h"
#include "screens/notices/UiPlayerNotices.h"
#include "tests/support/LobbyTestSupport.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"
#include "ui/popups/UiOpenContentsWindow.h"
#include "ui/widgets/UiItemSlot.h"
#include "net/NetManager.h"
#include "net/requests/NetRequestWatch.h"
#include "tests/support/Managers.h"
#include "player/chat/ChattingManager.h"

namespace {

using TAB = UiLobbyWindow::TAB_TYPE;
using Q = REPEAT_QUEST_TYPE;

// Fixture for notices that end in lobby screens. Each test opens the lobby, calls UiPlayerNotices
// directly, and then lets the driver run, because the popups and tabs do not have to be up when
// the call returns.
class UiPlayerNoticesTest : public lobby_test::LobbyTest {
protected:
    // The lobby's own set-up comes first; the network and chat managers are added to what it has
    // built.
    void SetUp() override {
        LobbyTest::SetUp();
        test_support::MakeManagers<NetManager, NetRequestWatch, ChattingManager>();
    }
};

TEST_F(UiPlayerNoticesTest, OpenedContentsComeUpTogetherInTheQueuedPopup) {
    OpenLobby();
    UiOpenContentsWindow* window = Root().UiOpenContentsWindow();
    ASSERT_NE(window, nullptr);
    const auto* table = TableManager::Instance().ContentsTableData();
    const ContentsTable_ContentsData* explore = table->TryFindData(UI_NOTIFICATION_TYPE::MAIN_TAB_EXPLORE);
    const ContentsTable_ContentsData* shop = table->TryFindData(UI_NOTIFICATION_TYPE::TOWN_SHOP);
    // Both pointers are checked before use, since TryFindData can come back without a row and
    // their names are read below.
    ASSERT_TRUE(explore && shop);

    // One call with two contents must give one popup with two rows, in the order passed in.
    UiPlayerNotices().AnnounceOpenContents({explore, shop});
    ASSERT_TRUE(driver.RunUntil([&] { return window->IsOpen(false); }, 30)) << "the popup comes up from the event queue";
    ASSERT_EQ(window->Rows().size(), 2u);
    // The expected texts are read from the table, so the test holds when a content is renamed
    // there.
    const std::vector<std::string> expected{explore->contents_name, shop->contents_name};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(engine::FindNamedDescendant(window->Rows()[i]->Owner(), "textInfo")->GetComponent<engine::Label>()->Text(),
                  expected[i]);
}

TEST_F(UiPlayerNoticesTest, AQuestsRewardsAreQueuedMerged) {
    OpenLobby();
    // Both rewards have the same type and id, so they share a single slot that shows 10 + 20 = 30.
    const std::vector<Reward> rewards{Reward::FromRecord(REWARD_TYPE::DIAMOND, 0, 10),
                                      Reward::FromRecord(REWARD_TYPE::DIAMOND, 0, 20)};
    UiPlayerNotices().QueueQuestReward(rewards);
    UiRewardPopupWindow* popup = Root().UiRewardPopupWindow();
    ASSERT_TRUE(driver.RunUntil([&] { return popup->IsOpen(false); }, 30));
    // Fatal on failure, because the next line reads the first slot.
    ASSERT_EQ(popup->ItemSlots().size(), 1u);
    EXPECT_EQ(popup->ItemSlots()[0]->CountLabel()->Text(), "30");
}

TEST_F(UiPlayerNoticesTest, TheFriendPointShortcutOpensTheFriendPopup) {
    OpenLobby();
    UiPlayerNotices().QuickMove(Q::GIVE_FRIEND_POINT);
    // The window is looked up after the world settles, so that the opening started by the shortcut
    // has been carried out.
    SettleWorld();
    UiBaseWindow* friends = Root().WindowByKey("UiFriendPopupWindow");
    ASSERT_NE(friends, nullptr);
    EXPECT_TRUE(friends->IsOpen(false));
}

// Pairs a quest kind with the tab that must be current afterwards. CHAT is also the starting tab,
// so as an expectation it means that the shortcut moved nothing.
struct MoveCase {
    Q kind;
    TAB tab;
};

class QuickMoveTable : public UiPlayerNoticesTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(QuickMoveTable, TheShortcutOpensTheTabOfItsKind) {
    UiLobbyWindow& lobby = OpenLobby();
    // From a tab that serves none of the kinds, so every move is seen.
    Root().OpenLobbyUi(TAB::CHAT);
    // The chat tab has to be in place before the shortcut runs; otherwise the two tab changes
    // could not be told apart.
    SettleWorld();
    UiPlayerNotices().QuickMove(GetParam().kind);
    SettleWorld();
    EXPECT_EQ(lobby.GetFooterMenuTab()->CurrentTabType(), GetParam().tab);
}

// Several kinds share a tab, so each is listed on its own: a kind that lost its mapping would stay
// on CHAT and fail by name of its index.
INSTANTIATE_TEST_SUITE_P(Kinds, QuickMoveTable,
                         ::testing::Values(MoveCase{Q::STAGE_TRY, TAB::STAGE}, MoveCase{Q::QUICK_BATTLE_TRY, TAB::STAGE},
                                           MoveCase{Q::IDLE_REWARD, TAB::STAGE}, MoveCase{Q::ARENA_TRY, TAB::EXPLORE},
                                           MoveCase{Q::INFINITY_TOWER_TRY, TAB::EXPLORE},
                                           MoveCase{Q::GUILD_RAID_TRY, TAB::EXPLORE},
                                           MoveCase{Q::SKILL_LEVEL_UP, TAB::CHARACTER},
                                           MoveCase{Q::EQUIPMENT_ENHACNE, TAB::CHARACTER},
                                           MoveCase{Q::ENCHANT_EQUIPMENT, TAB::TOWN}, MoveCase{Q::GACHA_TRY, TAB::TOWN},
                                           MoveCase{Q::SHOP_BUY, TAB::TOWN}, MoveCase{Q::EQUIPMENT_MIX, TAB::TOWN},
                                           // Past the last kind, and the friend popup (not a tab): the tab stays.
                                           MoveCase{Q::NAX, TAB::CHAT}, MoveCase{Q::GIVE_FRIEND_POINT, TAB::CHAT}));

} // namespace
