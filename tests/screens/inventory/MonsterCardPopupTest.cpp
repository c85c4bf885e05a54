// The monster card popup: an unregistered card and its registration taking the whole stack, level-ups refused by
// copies, gold or the top level, the hold that stops at the first refusal, the one record of a visit's level-ups,
// and an item of another kind leaving the card shown.
#include "tests/screens/inventory/InventoryTestSupport.h"

#include <memory>
#include <string>
#include <vector>

#include "records/NetProgressData.h"
#include "screens/inventory/UiLobbyMonsterCardPopupWindow.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiMessagePopupWindow.h"

using namespace inventory_test;

namespace {

// Sample tables: card 401 "슬라임 카드" is the single-card set 1 (ATK 5 per level); level n costs n copies and
// 2000 x n gold.
constexpr int32_t SLIME = 401, CARD_GOLD_BOX = 201;
using R = RECORD_TYPE;

class MonsterCardPopupTest : public InventoryTest {
protected:
    UiLobbyMonsterCardPopupWindow& Popup() { return *root->UiLobbyMonsterCardPopupWindow(); }
    // Puts the card straight into the store, so no game record is made and RecordKinds() still
    // starts out empty. The returned reference is the stored record, through which tests watch the
    // popup raise the level.
    NetMonsterCardData& Registered(int32_t id, int32_t level) { return AddRecord(Store().MonsterCardDatas, id, level); }
    // One stack with an amount, not several entries, as a level-up and a registration both draw on
    // the stack's count.
    NetBagData& Copies(int32_t amount) { return Add(BAG_TYPE::ITEM, SLIME, 0, 0, 0, amount); }
    /// As the inventory and the collection open it.
    void Show(int32_t id) {
        // Two setters whose names differ by one letter: this one takes the registered record, null
        // for a card not registered, and the next one takes the table id. Both come before Open(),
        // so the popup opens on the right card and state.
        Popup().SetMosterCardData(Store().FindMonsterCardData(id));
        Popup().SetMonsterCardData(id);
        Popup().Open();
    }
    // Reads the object's own active flag, not that of its parents, so a child of a hidden group
    // can still count as shown.
    bool Shown(const char* name) { return engine::FindNamedDescendant(Popup().Owner(), name)->ActiveSelf(); }
    std::string Text(const char* name) {
        return engine::FindNamedDescendant(Popup().Owner(), name)->GetComponent<engine::Label>()->Text();
    }
    // A missing entry counts as 0, so the result is the same whether a used-up stack is removed or
    // left at zero.
    int32_t HeldCopies() {
        const NetBagData* item = Store().FindItemData(SLIME);
        return item ? item->amount : 0;
    }
};

TEST_F(MonsterCardPopupTest, ACardNeitherHeldNorRegisteredOffersOnlyItsRegistration) {
    Show(SLIME);
    EXPECT_EQ(Text("_textName"), "슬라임 카드");
    // A card not registered is presented as level 1, so its stat line reads 5 x 1 = 5.
    EXPECT_EQ(Text("_textLevel"), "Lv. 1");
    EXPECT_EQ(Popup().StatLines(), (std::vector<std::string>{"공격력 +5"}));
    EXPECT_TRUE(Shown("_buttonAcquire"));
    for (const char* hidden : {"_buttonEnhance", "_costGroup", "_nextStatGroup"}) EXPECT_FALSE(Shown(hidden)) << hidden;
    Popup().OnClickAcquire();
    EXPECT_EQ(Toast(), "현재 가지고 있지 않습니다.");
    EXPECT_FALSE(UiMessagePopupWindow::Instance()->IsOpen(false)) << "no question without a card";
    Popup().Quit();
    EXPECT_TRUE(RecordKinds().empty());
}

TEST_F(MonsterCardPopupTest, RegisteringAsksThenTakesTheWholeStack) {
    Copies(3);
    Show(SLIME);
    Popup().OnClickAcquire();
    UiMessagePopupWindow::Instance()->OnClickCancel();
    EXPECT_EQ(Store().FindMonsterCardData(SLIME), nullptr) << "a cancel registers nothing";
    EXPECT_EQ(HeldCopies(), 3);

    // The cancel left the card and the stack as they were, so the same button asks the question a
    // second time.
    Popup().OnClickAcquire();
    UiMessagePopupWindow::Instance()->OnClickOk();
    const NetMonsterCardData* card = Store().FindMonsterCardData(SLIME);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->level, 1);
    EXPECT_EQ(HeldCopies(), 0) << "the extra copies go with the registration";
    EXPECT_EQ(RecordKinds(), (std::vector<R>{R::ACQUIRE_MONSTER_CARD}));
    // The popup moves on to the new record without being reopened, which is why the level-up
    // button and the next stats appear at once.
    EXPECT_EQ(Popup().CurrentCardData(), card);
    EXPECT_FALSE(Shown("_buttonAcquire"));
    EXPECT_TRUE(Shown("_buttonEnhance"));
    EXPECT_TRUE(Shown("_nextStatGroup"));
    EXPECT_EQ(Popup().StatLines(), (std::vector<std::string>{"공격력 +5", "공격력 +10"})) << "this level, then the next";
    Popup().Quit();
    // The registration was recorded when it was confirmed; closing adds nothing, since no level
    // was raised in this visit.
    EXPECT_EQ(RecordKinds().size(), 1u);
}

TEST_F(MonsterCardPopupTest, ALevelUpTakesItsCopiesAndGoldOrSaysWhatIsShort) {
    struct Case {
        const char* name;
        int32_t level, copies, gold;
        const char* toast;
        int32_t levelAfter, copiesAfter, goldAfter;
    };
    // Going from level 1 to 2 costs 2 copies and 2000 x 2 = 4000 gold. CopiesShort holds 1 copy,
    // GoldShort is one gold short at 3999, and Paid ends with 5 - 2 = 3 copies and 100000 - 4000 =
    // 96000 gold. TopLevel has plenty of both, so the level alone refuses it. A refusal leaves
    // level, copies and gold untouched.
    for (const Case& c : {Case{"CopiesShort", 1, 1, 100000, "카드가 모자랍니다.", 1, 1, 100000},
                          Case{"GoldShort", 1, 2, 3999, "재료가 부족합니다.", 1, 2, 3999},
                          Case{"Paid", 1, 5, 100000, "", 2, 3, 96000},
                          Case{"TopLevel", 5, 9, 100000, "이미 최대 레벨입니다.", 5, 9, 100000}}) {
        SCOPED_TRACE(c.name);
        // Store and toast outlive a case. A card or stack left over could be found in place of the
        // new one, and GoldShort's toast would still be read in Paid, which expects none.
        Store().MonsterCardDatas.clear();
        Store().ItemDatas.clear();
        CloseToast();
        Player().gold = c.gold;
        NetMonsterCardData& card = Registered(SLIME, c.level);
        Copies(c.copies);
        Show(SLIME);
        Popup().OnClickEnhance();
        EXPECT_EQ(Toast(), c.toast);
        EXPECT_EQ(card.level, c.levelAfter);
        EXPECT_EQ(HeldCopies(), c.copiesAfter);
        EXPECT_EQ(Player().gold, c.goldAfter);
        EXPECT_EQ(Popup().EnhancedCount(), c.levelAfter - c.level);
        Popup().Quit();
    }
}

TEST_F(MonsterCardPopupTest, TheTopLevelHidesTheLevelUpTheNextStatsAndTheCosts) {
    // Level 5, the top, costs 5 copies, so this single level-up uses the whole stack and reaches
    // it.
    Registered(SLIME, 4);
    Copies(5);
    Show(SLIME);
    EXPECT_TRUE(Shown("costSlot0")) << "the copies";
    EXPECT_TRUE(Shown("costSlot1")) << "the gold";
    EXPECT_FALSE(Shown("costSlot2"));
    Popup().OnClickEnhance();
    EXPECT_EQ(Popup().MonsterCardLevel(), 5);
    EXPECT_EQ(Text("_textLevel"), "Lv. 5");
    for (const char* hidden : {"_buttonEnhance", "_nextStatGroup", "_costGroup", "costSlot0", "costSlot1"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    // One line in place of two: 5 x 5 = 25 for this level, and no next level to compare with.
    EXPECT_EQ(Popup().StatLines(), (std::vector<std::string>{"공격력 +25"}));
    // Called directly although the button is hidden, so the refusal is shown to come from the
    // handler too.
    Popup().OnClickEnhance();
    EXPECT_EQ(Toast(), "이미 최대 레벨입니다.");
    Popup().Quit();
}

TEST_F(MonsterCardPopupTest, AVisitsLevelUpsGoOutAsOneRecordWhenItCloses) {
    NetMonsterCardData& card = Registered(SLIME, 1);
    // The costs of levels 2, 3 and 4, nine copies in all, so three level-ups leave none. The
    // fixture's gold easily covers their 4000 + 6000 + 8000.
    Copies(2 + 3 + 4);
    Show(SLIME);
    for (int i = 0; i < 3; ++i) Popup().OnClickEnhance();
    EXPECT_EQ(card.level, 4);
    EXPECT_EQ(HeldCopies(), 0);
    EXPECT_TRUE(RecordKinds().empty()) << "nothing before the popup closes";
    Popup().Quit();
    EXPECT_EQ(RecordKinds(), (std::vector<R>{R::ENHANCE_MONSTER_CARD}));
    EXPECT_EQ(Popup().CurrentCardId(), 0) << "closing clears the popup";

    Show(SLIME);
    Popup().Quit();
    EXPECT_EQ(RecordKinds().size(), 1u) << "a visit without level-ups sends nothing";
}

TEST_F(MonsterCardPopupTest, AHoldRepeatsUntilTheCopiesRunOut) {
    NetMonsterCardData& card = Registered(SLIME, 1);
    Copies(2 + 3);  // levels 2 and 3, not 4
    Show(SLIME);
    // Counted from here, the level-ups fall at 1.2 s and 1.38 s and the refusal at about 1.54 s.
    // The runs below stop at 1.19, 1.21 and 1.56 s, just around the first level-up and just after
    // the refusal.
    Popup().OnPointerDownEnhance();
    // Budget 1.0 s in steps of 0.2 s: the first level-up after six waits, then 0.18 s and 0.162 s later.
    driver.RunFor(1.19, 0.01);
    EXPECT_EQ(card.level, 1);
    driver.RunFor(0.02, 0.01);
    EXPECT_EQ(card.level, 2);
    driver.RunFor(0.35, 0.01);
    EXPECT_EQ(card.level, 3);
    EXPECT_EQ(Toast(), "카드가 모자랍니다.");
    // With the toast cleared, a hold still running would bring up a new one within the next
    // second.
    CloseToast();
    driver.RunFor(1.0, 0.01);
    EXPECT_EQ(Toast(), "") << "the refusal ended the hold";
    Popup().OnPointerUpEnhance();
    Popup().OnClickEnhance();
    EXPECT_EQ(card.level, 3) << "the release after a repeating hold adds nothing";
    Popup().Quit();
}

TEST_F(MonsterCardPopupTest, AnItemOfAnotherKindLeavesTheCardShown) {
    Popup().SetMonsterCardData(SLIME);
    // The second id belongs to an item that is no monster card, so it is turned down and the card
    // set before stays current.
    Popup().SetMonsterCardData(CARD_GOLD_BOX);
    EXPECT_EQ(Popup().CurrentCardId(), SLIME);
    Popup().Open();
    EXPECT_EQ(Text("_textName"), "슬라임 카드");
    Popup().Quit();
}

} // namespace
