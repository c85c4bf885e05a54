// The monster card tab over the sample tables (single-card sets 1 to 4 of cards 401 to 404; set 5 of all four):
// the card slots' and rows' states, the bonus of the set's level, registering a held card (and its refusals), the
// rows keeping their data until a list is built again, and the registered card list popup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "player/record/RecordType.h"
#include "screens/collection/UiMonsterCardListPopupWindow.h"
#include "screens/collection/UiTownCollectionMonsterCardWindow.h"
#include "screens/inventory/UiLobbyMonsterCardPopupWindow.h"
#include "tests/screens/collection/CollectionTestSupport.h"
#include "ui/widgets/UiCollectionWidgets.h"

namespace collection_test {
namespace {

using SLOT = UiMonsterCardSlot::SLOT_STATE;
using ROW = UiMonsterCardSetView::STATE_TYPE;

// Shared by the tab's tests and by those of the card list popup, which is opened from this tab.
class MonsterCards : public CollectionTest {
protected:
    // The tab starts on the multi-card sets, and `singles` switches to the single-card ones. Cards
    // have to be registered or held before this call if the rows' counts are to include them,
    // because the rows' data is gathered when the list is built.
    UiTownCollectionMonsterCardWindow* OpenCards(bool singles = false) {
        window->Open();
        window->SetGroupWindowTab(UiTownCollectionWindow::TAB_TYPE::MONSTERCARD);
        UiTownCollectionMonsterCardWindow* cards = window->MonsterCardWindow();
        if (singles) cards->SetCardState();
        driver.Frames(2);
        return cards;
    }
    // Returns null when no row is in view. Only the parameterised test checks for it; the others
    // rely on the sample tables having a first row.
    UiMonsterCardSetView* FirstRow(UiTownCollectionMonsterCardWindow& cards) {
        std::vector<UiMonsterCardSetView*> views = cards.Controller()->Views();
        return views.empty() ? nullptr : views.front();
    }
    // Pairs state and level text in slot order. The text is empty unless the card is registered,
    // so one comparison covers both.
    static std::vector<std::pair<SLOT, std::string>> Slots(const UiMonsterCardSetView& row) {
        std::vector<std::pair<SLOT, std::string>> slots;
        for (UiMonsterCardSlot* slot : row.CardSlots()) slots.emplace_back(slot->State(), slot->LevelText());
        return slots;
    }
    // Goes through the button's own click event, so it also fails when a slot was spawned without
    // its handler being attached.
    void Tap(UiMonsterCardSlot& slot) { slot.GetButton()->OnClick().Invoke(); }
};

// Set 5 is the only set with several cards, hence one row; the switch lists the four single sets
// in table order.
TEST_F(MonsterCards, OpensOnTheMultiCardSetsAndSwitchesToTheSingleCards) {
    UiTownCollectionMonsterCardWindow* cards = OpenCards();
    EXPECT_EQ(cards->CurrentState(), UiTownCollectionMonsterCardWindow::STATE_TYPE::SET);
    EXPECT_EQ(cards->Controller()->CurrentType(), MONSTER_CARD_SET_TYPE::MULTIPLE);
    ASSERT_EQ(cards->Controller()->GetDataCount(), 1);
    EXPECT_EQ(FirstRow(*cards)->SetName(), "몬스터 도감");
    cards->SetCardState();
    driver.Frames(2);
    EXPECT_EQ(cards->Controller()->GetDataCount(), 4);
    std::vector<std::string> names;
    for (UiMonsterCardSetView* row : cards->Controller()->Views()) names.push_back(row->SetName());
    EXPECT_EQ(names, (std::vector<std::string>{"카드 401", "카드 402", "카드 403", "카드 404"}));
}

// `registered` cards have a level and `held` ones are only in the bag; the two lead to different
// slot states.
struct SetCase {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> registered;  // card, level
    std::vector<int32_t> held;
    std::vector<std::pair<SLOT, std::string>> slots;
    ROW row;
    std::string bonus;
    bool bonusActive;
};

class MonsterCardSetStates : public MonsterCards, public ::testing::WithParamInterface<SetCase> {};

TEST_P(MonsterCardSetStates, SlotsRowAndBonusFollowTheRegisteredCardsAndTheirHighestLevel) {
    const SetCase& c = GetParam();
    // Registration and holding come before OpenCards, so the first build of the list already sees
    // them.
    for (const auto& [card, level] : c.registered) Register(card, level);
    for (int32_t card : c.held) Hold(card, 2);
    UiTownCollectionMonsterCardWindow* cards = OpenCards();
    UiMonsterCardSetView* row = FirstRow(*cards);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Slots(*row), c.slots);
    EXPECT_EQ(row->State(), c.row);
    ASSERT_EQ(row->SetSlots().size(), 1u);
    UiCollectionSetSlot* bonus = row->SetSlots().front();
    // The bonus follows the highest registered level, not the lowest or the sum. Levels 2 and 4
    // show the level 4 bonus, health 400 and defence 40, and levels 1, 5, 1 and 3 show the one for
    // level 5, 500 and 50. With nothing registered there is no level and the text is empty.
    EXPECT_EQ(bonus->StatText(), c.bonus);
    EXPECT_EQ(bonus->SetOrderText(), "4 피스");
    // The text alone does not mean that the bonus counts: it is shown from the first registered
    // card, but it is active only when all four are registered.
    EXPECT_EQ(bonus->IsToggleOn(), c.bonusActive);
}

// Held cards change only their own slots: the row stays NONE while none is registered, becomes
// ENOUGH with two of four, and COMPLETE with all.
INSTANTIATE_TEST_SUITE_P(
    Cases, MonsterCardSetStates,
    ::testing::Values(
        SetCase{"NothingHeldOrRegistered", {}, {}, {{SLOT::NONE, ""}, {SLOT::NONE, ""}, {SLOT::NONE, ""}, {SLOT::NONE, ""}}, ROW::NONE, "", false},
        SetCase{"HeldCardsAreOfferedForRegistration", {}, {402, 403}, {{SLOT::NONE, ""}, {SLOT::NORMAL, ""}, {SLOT::NORMAL, ""}, {SLOT::NONE, ""}}, ROW::NONE, "", false},
        SetCase{"LevelsTwoAndFourShowTheLevelFourBonus", {{401, 2}, {404, 4}}, {402},
                {{SLOT::ACQUIRED, "Lv. 2"}, {SLOT::NORMAL, ""}, {SLOT::NONE, ""}, {SLOT::ACQUIRED, "Lv. 4"}}, ROW::ENOUGH,
                "최대 체력 +400 방어력 +40 ", false},
        SetCase{"EveryCardRegistered", {{401, 1}, {402, 5}, {403, 1}, {404, 3}}, {},
                {{SLOT::ACQUIRED, "Lv. 1"}, {SLOT::ACQUIRED, "Lv. 5"}, {SLOT::ACQUIRED, "Lv. 1"}, {SLOT::ACQUIRED, "Lv. 3"}},
                ROW::COMPLETE, "최대 체력 +500 방어력 +50 ", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MonsterCards, RegisteringAHeldCardTakesItsWholeStackAndReportsIt) {
    Register(401, 1);
    Register(404, 1);
    Hold(402, 3);
    UiTownCollectionMonsterCardWindow* cards = OpenCards();
    // Index 1 is card 402, since the slots follow the set's card order from 401 on.
    UiMonsterCardSlot* card402 = FirstRow(*cards)->CardSlots()[1];
    ASSERT_EQ(card402->State(), SLOT::NORMAL);

    Tap(*card402);
    EXPECT_EQ(Message(), "몬스터카드를 등록하시겠습니까?");
    // Declining must leave all three places untouched: no record, the stack still in the bag and
    // no registered card.
    Answer(false);
    EXPECT_TRUE(RecordKinds().empty()) << "cancelled: nothing reported";
    EXPECT_NE(Store().FindItemData(402), nullptr);
    EXPECT_EQ(Store().FindMonsterCardData(402), nullptr);

    // The slot is fetched anew for the second tap instead of reusing the earlier pointer, as slots
    // may be given back and spawned again.
    Tap(*FirstRow(*cards)->CardSlots()[1]);
    Answer(true);
    driver.Frames(2);
    EXPECT_EQ(RecordKinds(), (std::vector<RECORD_TYPE>{RECORD_TYPE::ACQUIRE_MONSTER_CARD}));
    ASSERT_NE(Store().FindMonsterCardData(402), nullptr);
    // The number of copies has no effect on the level: three are taken, and the card still starts
    // at 1.
    EXPECT_EQ(Store().FindMonsterCardData(402)->level, 1);
    EXPECT_EQ(Store().FindItemData(402), nullptr) << "all three copies left the bag";
    UiMonsterCardSetView* row = FirstRow(*cards);
    EXPECT_EQ(Slots(*row)[1], (std::pair<SLOT, std::string>{SLOT::ACQUIRED, "Lv. 1"})) << "the slot is spawned again";
    EXPECT_EQ(row->State(), ROW::ENOUGH) << "the row keeps the data of its build";
    // The slot and its row differ on purpose after a registration. The slot reads the store when
    // it is spawned, while the row's count stays at the 2 cards found when the list was built.
    EXPECT_EQ(row->CachedData()->OwnCount, 2);

    // Choosing the state that is already shown still builds the list again, and this refreshes the
    // count from 2 to 3.
    cards->SetSetState();
    driver.Frames(2);
    EXPECT_EQ(FirstRow(*cards)->CachedData()->OwnCount, 3) << "built again, the row counts the new card";
}

TEST_F(MonsterCards, RegisteringTheLastCardOfASingleSetCompletesIt) {
    Hold(403, 1);
    UiTownCollectionMonsterCardWindow* cards = OpenCards(true);
    std::vector<UiMonsterCardSetView*> rows = cards->Controller()->Views();
    ASSERT_EQ(rows.size(), 4u);
    // The third row is the single set of card 403, so its one card slot is at index 0. One
    // registration fills the whole set.
    Tap(*rows[2]->CardSlots()[0]);
    Answer(true);
    // The handler is asked at once, with no frame run in between, so completeness has to be
    // updated during the registration itself.
    const std::vector<int> complete = Store().CardCollectionHandler->GetCompleteGroupIds();
    EXPECT_EQ(complete, (std::vector<int>{3}));
}

TEST_F(MonsterCards, ACardThatLeftTheBagBeforeTheAnswerIsNotRegistered) {
    NetBagData& held = Hold(402, 1);
    UiTownCollectionMonsterCardWindow* cards = OpenCards();
    Tap(*FirstRow(*cards)->CardSlots()[1]);
    // The card goes while the question is still open. The answer must look in the bag again and
    // not rely on what was held at the tap. `held` may not be used after this line.
    Store().RemoveItem(held);
    Answer(true);
    EXPECT_TRUE(RecordKinds().empty());
    EXPECT_EQ(Store().FindMonsterCardData(402), nullptr);
}

TEST_F(MonsterCards, OnlyTheRowsInViewHoldCardSlotsAndTheyKeepTheirTaps) {
    Register(401, 1);
    Hold(402, 1);
    UiTownCollectionMonsterCardWindow* cards = OpenCards(true);
    UiCollectionCardSetController* list = cards->Controller();
    // A viewport of two rows: the rows below it give their card slots back.
    engine::RecyclingScrollList* scroll = list->ScrollRectEx();
    auto* rect = scroll->GetRectTransform();
    // Only the surplus height is taken off the size delta, because the rectangle's real height
    // also depends on its anchors. With a height of 1000 and a delta of -80, the delta becomes -80
    // - 400 = -480 and the height 600.
    rect->SetSizeDelta({rect->SizeDelta().x, rect->SizeDelta().y - (rect->RectSize().y - 600)});
    // The list has to be reloaded for the smaller viewport, and the frames after it let the rows
    // outside give their slots back.
    scroll->ReloadData(0);
    driver.Frames(2);
    std::vector<UiMonsterCardSetView*> rows = list->Views();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(list->CardSlotInstances().size(), 2u) << "one card slot per row in view";
    EXPECT_EQ(rows[0]->CardSlots()[0]->State(), SLOT::ACQUIRED);
    EXPECT_FALSE(rows[0]->CardSlots()[0]->Icon().empty());
    UiMonsterCardSlot* held = rows[1]->CardSlots()[0];
    EXPECT_EQ(held->State(), SLOT::NORMAL);
    EXPECT_FALSE(held->Icon().empty());
    // This slot was spawned during the reload, so the tap shows that a recycled slot still has its
    // click handler, besides its state and icon.
    Tap(*held);
    EXPECT_EQ(Message(), "몬스터카드를 등록하시겠습니까?");
    Answer(false);
}

TEST_F(MonsterCards, ARegisteredCardOpensItsDetailPopupAndTheListReloadsWhenItCloses) {
    Register(401, 2);
    UiTownCollectionMonsterCardWindow* cards = OpenCards();
    Tap(*FirstRow(*cards)->CardSlots()[0]);
    UiLobbyMonsterCardPopupWindow* popup = root->UiLobbyMonsterCardPopupWindow();
    ASSERT_TRUE(popup->IsOpen(false));
    EXPECT_EQ(popup->CurrentCardId(), 401);
    // The level is raised behind the open popup, as an upgrade there would do. Closing the popup
    // is the only signal the card tab gets to draw its slots again.
    Store().FindMonsterCardData(401)->level = 3;
    popup->Quit();
    driver.Frames(2);
    EXPECT_EQ(Slots(*FirstRow(*cards))[0].second, "Lv. 3") << "the slots are spawned again with the new level";
}

// ---- the registered card list ----

class CardList : public MonsterCards {
protected:
    // The popup is opened through the tab's own button handler and not directly, and it needs the
    // card tab to be open first. The frames give its list time to create its views.
    UiMonsterCardListPopupWindow* OpenList() {
        UiTownCollectionMonsterCardWindow* cards = OpenCards();
        cards->OnClickChnageState();
        UiMonsterCardListPopupWindow* popup = root->UiMonsterCardListPopupWindow();
        driver.Frames(2);
        return popup;
    }
};

TEST_F(CardList, ListsTheCompleteSingleSetsOnlyWithTheirLevelAndStats) {
    UiMonsterCardListPopupWindow* empty = OpenList();
    ASSERT_TRUE(empty->IsOpen(false));
    EXPECT_EQ(empty->Controller()->GetDataCount(), 0) << "nothing registered, nothing listed";
    // Both the popup and the collection window are closed before the second OpenList, which opens
    // them again from the start and so gathers the new cards.
    empty->Quit();
    window->Quit();

    // Four registered cards also complete the set of four, so a count of 5 would mean that the
    // list had not filtered by set type.
    for (const int32_t card : {401, 402, 403, 404}) Register(card, 2);
    UiMonsterCardListPopupWindow* popup = OpenList();
    ASSERT_EQ(popup->Controller()->GetDataCount(), 4) << "the four single sets, not the set of four";
    std::vector<UiMonsterCardSingleView*> views = popup->Controller()->Views();
    ASSERT_FALSE(views.empty());
    EXPECT_EQ(views[0]->CurrentData()->TableId, 401);
    EXPECT_EQ(views[0]->LevelText(), "2");
    // The bar is the level's share of five: level 2 fills 0.4 and level 3 fills 0.6. The attack
    // bonus grows along with it, from 10 to 15.
    EXPECT_FLOAT_EQ(views[0]->LevelBar(), 0.4f);
    EXPECT_EQ(views[0]->StatText(), "[등록시] 공격력 + 10\n");
    EXPECT_FALSE(views[0]->CardImage().empty());
}

TEST_F(CardList, ALevelRaisedInTheDetailPopupShowsWhenItCloses) {
    Register(401, 2);
    UiMonsterCardListPopupWindow* popup = OpenList();
    UiMonsterCardSingleView* cell = popup->Controller()->Views().at(0);
    cell->GetButton()->OnClick().Invoke();
    UiLobbyMonsterCardPopupWindow* detail = root->UiLobbyMonsterCardPopupWindow();
    ASSERT_TRUE(detail->IsOpen(false));
    EXPECT_EQ(detail->CurrentCardId(), 401);
    // The first visit changes nothing and only has to leave the cell as it was; the second repeats
    // it with a raised level, so the two together cover both ways of closing.
    detail->Quit();
    EXPECT_EQ(popup->Controller()->Cell(0)->MonsterCardLevel, 2) << "no change, nothing to redraw";

    // The cell's view is fetched again after the popup closed, and once more after the second
    // close, so no pointer is kept across a possible redraw.
    popup->Controller()->Views().at(0)->GetButton()->OnClick().Invoke();
    Store().FindMonsterCardData(401)->level = 3;
    detail->Quit();
    // No frame runs between closing the popup and this read: the cell has to be redrawn within
    // Quit itself.
    cell = popup->Controller()->Views().at(0);
    EXPECT_EQ(cell->LevelText(), "3");
    EXPECT_FLOAT_EQ(cell->LevelBar(), 0.6f);
    EXPECT_EQ(cell->StatText(), "[등록시] 공격력 + 15\n");
}

// The height is worked out from the level in the cell's data on each call. Changing that level
// alone lowers the result to 150, with no rebuild in between.
TEST_F(CardList, ACellIsAsTallAsItsFixedPartPlusItsStatText) {
    Register(401, 1);
    UiMonsterCardListPopupWindow* popup = OpenList();
    UiMonsterCardSingleConstroller* list = popup->Controller();
    const float withStats = list->GetCellSize(0);
    EXPECT_GT(withStats, 150.f);
    // Level 0 has no stats: "[등록시] " with nothing after it, and only the fixed part's height.
    list->Cell(0)->MonsterCardLevel = 0;
    EXPECT_FLOAT_EQ(list->GetCellSize(0), 150.f);
    // Card 1 at level 0 gives an empty text, and it is this empty text that adds no height to the
    // cell.
    EXPECT_EQ(UiMonsterCardSingleView::GetAcquieText(1, 0), "");
}

} // namespace
} // namespace collection_test
