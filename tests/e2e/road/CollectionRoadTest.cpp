// End to end: the game wired as the client wires it, on the test driver, against the development server: a new
// player is given a costume and monster cards, opens the collection from the town's goddess, registers a card that
// completes its single-card set (the server takes the whole stack), sees it in the registered card list, receives
// by mail the costume that makes a costume group reach its first bonus (the set-complete notice plays and the
// bonus joins the player's stats), and after a reload from the server still finds the set complete. After each
// step the store shows what a fresh snapshot of the server holds.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "data/stats/ActorStats.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiProbe.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "net/NetManager.h"
#include "net/requests/NetMailRequests.h"
#include "tests/support/NetValues.h"
#include "ui/framework/UiBaseMenuTab.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "player/collection/CollectionUtil.h"
#include "records/NetFullPlayerData.h"
#include "records/NetProgressData.h"
#include "screens/collection/UiCollectionNotifyWindow.h"
#include "screens/collection/UiMonsterCardListPopupWindow.h"
#include "screens/collection/UiTownCollectionMonsterCardWindow.h"
#include "screens/collection/UiTownCollectionWindow.h"
#include "screens/lobby/UiLobbyFooterMenuTab.h"
#include "screens/lobby/UiLobbyWindow.h"
#include "screens/town/UiLobbyBodyTownWindow.h"
#include "tests/e2e/net/EconomySession.h"
#include "tests/e2e/road/TownRoad.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiMessagePopupWindow.h"
#include "ui/util/UiUtil.h"
#include "world/driver/GM.h"
#include "world/driver/GameManager.h"

using namespace std::chrono_literals;

namespace {

using namespace road;

class CollectionRoad : public TownRoad {
protected:
    void SetUp() override { StartRoad("collection_e2e"); }
    /// Gives the rewards and waits for the reload the server asks for.
    void Grant(const NetJson& rewards, const std::function<bool()>& arrived) {
        ASSERT_EQ(test_support::ReadValue(NetManager::GetInt32Value(Call("grant", {{"rewards", rewards}}).Root(), "resultCode")), 1);
        ASSERT_TRUE(Run(arrived, 15s)) << "the grant reloads the player";
    }
    /// The single-card set row of `card` in the shown list, or null.
    UiMonsterCardSetView* RowOf(UiTownCollectionMonsterCardWindow& cards, int32_t card) {
        for (UiMonsterCardSetView* row : cards.Controller()->Views())
            if (row->CachedData() && !row->CachedData()->CollectionGroupData.empty() &&
                row->CachedData()->CollectionGroupData.front().AttrId == card)
                return row;
        return nullptr;
    }
    int32_t Attack() { return Store().PlayerStats.FindStat(STAT_TYPE::ATK).Value(); }
};

TEST_F(CollectionRoad, ACardRegisteredAndACostumeCollectedCompleteTheirSetsOnTheServer) {
    EnterLobby();
    ASSERT_FALSE(HasFatalFailure());
    Grant({{{"type", 4}, {"idx", 20101}, {"amount", 1}}, {{"type", 5}, {"idx", 401}, {"amount", 2}}},
          [&] { return Store().FindItemData(401) && Store().FindCollectionData(20101); });
    ASSERT_FALSE(HasFatalFailure());

    UiTownCollectionWindow* window = nullptr;
    {
        SCOPED_TRACE("the goddess opens the collection on its costume tab");
        UiLobbyBodyTownWindow* town = TownTab();
        ASSERT_NE(town, nullptr);
        town->OpenNpcWindow(NPC_CATEGORY_TYPE::GODDESS);
        window = Root().UiTownCollectionWindow();
        ASSERT_TRUE(window->IsOpen(false));
        EXPECT_EQ(window->CurrentTabType(), UiTownCollectionWindow::TAB_TYPE::COSTUME);
    }
    {
        SCOPED_TRACE("registering card 401 completes its single-card set");
        // Tapped once the town's loading cover has gone.
        const std::string tab = PathOf(&window->MenuTab()->TabButton(1)->Owner());
        ASSERT_TRUE(Run([&] { return probe->Tap(tab); }, 10s)) << probe->LastError();
        UiTownCollectionMonsterCardWindow* cards = window->MonsterCardWindow();
        ASSERT_TRUE(cards->IsOpen(false));
        cards->SetCardState();
        Run([] { return false; }, 200ms);
        UiMonsterCardSetView* row = RowOf(*cards, 401);
        ASSERT_NE(row, nullptr);
        UiMonsterCardSlot* slot = row->CardSlots().at(0);
        ASSERT_EQ(slot->State(), UiMonsterCardSlot::SLOT_STATE::NORMAL);
        ASSERT_TRUE(probe->Tap(PathOf(&slot->Owner()))) << probe->LastError();
        UiMessagePopupWindow* box = UiMessagePopupWindow::Instance();
        ASSERT_TRUE(box && box->IsOpen(false));
        EXPECT_EQ(box->TextMessage()->Text(), "몬스터카드를 등록하시겠습니까?");
        box->OnClickOk();
        EXPECT_EQ(Store().CardCollectionHandler->GetCompleteGroupIds(), std::vector<int>{1});
        EXPECT_EQ(RowOf(*cards, 401)->CardSlots().at(0)->State(), UiMonsterCardSlot::SLOT_STATE::ACQUIRED);
        // The record reached the server: its snapshot has the card and no longer the two copies.
        ASSERT_TRUE(Run([&] {
            const NetFullPlayerData snapshot = Snapshot();
            return snapshot.monsterCardList.size() == 1 && snapshot.monsterCardList[0].attr_idx == 401;
        }, 15s)) << "the server registered the card";
        ExpectStoreMatchesSnapshot("the registration");
        EXPECT_EQ(Store().FindItemData(401), nullptr);

        cards->OnClickChnageState();
        UiMonsterCardListPopupWindow* list = Root().UiMonsterCardListPopupWindow();
        ASSERT_TRUE(list->IsOpen(false));
        Run([] { return false; }, 100ms);
        ASSERT_EQ(list->Controller()->GetDataCount(), 1);
        EXPECT_EQ(list->Controller()->Cell(0)->TableId, 401);
        list->Quit();
    }
    {
        SCOPED_TRACE("a costume by mail brings group 1 to two pieces: the notice plays and attack rises by 10");
        const int32_t attack = Attack();
        const NetReply sent = Call("sendMail", {{"rewardType", 4}, {"rewardIdx", 20102}, {"rewardAmount", 1}});
        ASSERT_EQ(test_support::ReadValue(NetManager::GetInt32Value(sent.Root(), "resultCode")), 1);
        std::vector<int32_t> received;
        // A personal mail (target 0), as the mailbox receives it.
        OnlineManager::Instance().SendReceiveMail(0, test_support::ReadValue(NetManager::GetInt64Value(sent.Root(), "serialCode")),
                                                  [&](NetReceiveMail& reply) { received.push_back(reply.resultCode); });
        UiCollectionNotifyWindow* notice = UiCollectionNotifyWindow::Instance();
        ASSERT_TRUE(Run([&] { return notice->IsOpen(false); }, 15s)) << "the notice shows";
        EXPECT_EQ(notice->TextMessage()->Text(), "일반 의상 수집 2 피스 완성!");
        EXPECT_EQ(notice->TextStatus()->Text(), "공격력 +10\n");
        EXPECT_EQ(received, std::vector<int32_t>{1});
        EXPECT_EQ(Attack(), attack + 10);
        ASSERT_TRUE(Run([&] { return !notice->IsOpen(false); }, 5s)) << "and closes after its 1.2 s";
        ExpectStoreMatchesSnapshot("the mail");
    }
    {
        SCOPED_TRACE("after a reload from the server the sets are still complete");
        window->Quit();
        // A gold piece the server gives makes it send the whole player again, as any outside change does.
        const int64_t gold = Store().PlayerData->gold;
        Grant({{{"type", 2}, {"idx", 0}, {"amount", 1}}}, [&] { return Store().PlayerData->gold == gold + 1; });
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(Store().CardCollectionHandler->GetCompleteGroupIds(), std::vector<int>{1});
        EXPECT_EQ(CollectionUtil::GetHasSetListCount(*Store().CostumeCollectionHandler, 1), 2);
        window->Open();
        window->SetGroupWindowTab(UiTownCollectionWindow::TAB_TYPE::MONSTERCARD);
        UiTownCollectionMonsterCardWindow* cards = window->MonsterCardWindow();
        cards->SetCardState();
        Run([] { return false; }, 200ms);
        UiMonsterCardSetView* row = RowOf(*cards, 401);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->State(), UiMonsterCardSetView::STATE_TYPE::COMPLETE);
        ExpectStoreMatchesSnapshot("the reload");
        window->Quit();
    }
}

} // namespace
