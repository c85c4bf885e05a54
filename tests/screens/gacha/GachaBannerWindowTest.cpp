// The gacha NPC window and its banner tabs: which banners a job and level see and in what order and look, which
// price variant each draw offers, the shortfall and confirmation messages and the request they send, the
// advert draw with its countdown, the tutorial's mark, and the result window's reopening of the tab.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "screens/gacha/UiGachaResultWindow.h"
#include "tests/screens/gacha/GachaTestSupport.h"
#include "screens/tutorial/UiGachaTutorialEvent.h"
#include "ui/framework/UiEventManager.h"
#include "ui/framework/UiNotifyTarget.h"
#include "ui/widgets/UiCostSlot.h"

namespace gacha_test {
namespace {

using Slot = UiGachaBannerSlot;

// One row of the banner list test. `banners` holds the ids expected in display order and `states`
// the look of each slot in that same order, so the two vectors run in step. `name` becomes the
// suffix of the generated test's name.
struct ListCase {
    const char* name;
    JOB_TYPE job;
    int32_t level;
    std::vector<int32_t> banners;
    std::vector<Slot::SLOT_STATE> states;
};

class EquipmentBannerList : public GachaTest, public ::testing::WithParamInterface<ListCase> {};

// Job and level are set before the window opens, so whatever the window reads on opening already
// belongs to the case. The slots are then compared twice: by id for order, and by state for the
// locked or unlocked look.
TEST_P(EquipmentBannerList, OnlyTheJobsBannersShowUnlockedFirst) {
    const ListCase& c = GetParam();
    UserManager::Instance().JobType = c.job;
    Player().level = c.level;
    gacha->Open();
    gacha->SetGroupWindowTab(UiTownGachaWindow::TAB_TYPE::EQUIPMENT);
    UiGachaEquipmentWindow* window = gacha->GachaEquipmentWindow();
    ASSERT_TRUE(window->IsOpen(false));
    std::vector<int32_t> shown;
    std::vector<Slot::SLOT_STATE> states;
    // A slot is turned back into its id by asking FindSlot for each expected id and comparing
    // pointers. A slot matching none of them adds nothing to `shown` but still adds its state, so
    // a surplus banner is caught by the second comparison. If the level 10 mage were also shown
    // banner 3, `shown` would still be {2} while `states` would hold two entries.
    for (const auto& ref : window->GachaSlotInstances()) {
        for (int32_t id : c.banners)
            if (window->FindSlot(id) == ref.Get()) shown.push_back(id);
        states.push_back(ref->CurrentState());
    }
    EXPECT_EQ(shown, c.banners);
    EXPECT_EQ(states, c.states);
}

// Banner 2 (every job) unlocks at level 5, banner 3 (fighters) at 20; banner 3 comes first by its order only
// when both are unlocked... it has the later order, so locked or not it follows banner 2, and a locked banner 2
// goes after an unlocked banner 3.
INSTANTIATE_TEST_SUITE_P(
    Jobs, EquipmentBannerList,
    ::testing::Values(ListCase{"FighterLevel10", JOB_TYPE::FIGHTER, 10, {2, 3}, {Slot::SLOT_STATE::NORMAL, Slot::SLOT_STATE::DISABLE}},
                      ListCase{"FighterLevel20", JOB_TYPE::FIGHTER, 20, {2, 3}, {Slot::SLOT_STATE::NORMAL, Slot::SLOT_STATE::NORMAL}},
                      ListCase{"MageLevel10", JOB_TYPE::MAGE, 10, {2}, {Slot::SLOT_STATE::NORMAL}},
                      ListCase{"FighterLevel3", JOB_TYPE::FIGHTER, 3, {2, 3}, {Slot::SLOT_STATE::DISABLE, Slot::SLOT_STATE::DISABLE}}),
    [](const auto& info) { return std::string(info.param.name); });

// Relies on the fixture's level 10 fighter, who is short of banner 3's level 20. Locking changes
// the look and adds the level text, yet both draw events stay bound to the slot.
TEST_F(GachaTest, ALockedBannerShowsItsLevelAndKeepsItsDrawActions) {
    gacha->Open();
    gacha->SetGroupWindowTab(UiTownGachaWindow::TAB_TYPE::EQUIPMENT);
    Slot* locked = gacha->GachaEquipmentWindow()->FindSlot(3);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(Text(locked->LimitLevelText()), "20 레벨 이후 부터 사용 가능");
    EXPECT_TRUE(locked->HasSingleEvent());
    EXPECT_TRUE(locked->HasMultipleEvent());
    // Equipment banners carry a sub text; banner 2 puts its main text top left (label 3) and the multiple draw's
    // texts replace the single draw's.
    Slot* open = gacha->GachaEquipmentWindow()->FindSlot(2);
    // AnchorText counts from zero, so index 2 is the label called 3 above, and index 5 is another
    // label that has to stay empty for this banner.
    EXPECT_EQ(Text(open->AnchorText(2)), "장비 11회 뽑기");
    EXPECT_EQ(Text(open->AnchorText(5)), "");
}

// Follows the window through its first tab, a tab without a window of its own, and closing. The
// costume banner fills exactly one of its anchor labels; the loop over the others starts at 1
// because index 0 is the one in use.
TEST_F(GachaTest, TheCostumeTabOpensFirstAndPlacesItsTextAtItsAnchor) {
    gacha->Open();
    EXPECT_EQ(gacha->CurrentTabType(), UiTownGachaWindow::TAB_TYPE::COSTUME);
    EXPECT_TRUE(gacha->GachaCostumeWindow()->IsOpen(false));
    EXPECT_FALSE(gacha->GachaEquipmentWindow()->IsOpen(false));
    Slot* banner = gacha->GachaCostumeWindow()->FindSlot(1);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(Text(banner->AnchorText(0)), "의상 11회 뽑기") << "anchor BOTTOM is the first label";
    for (size_t i = 1; i < Slot::ANCHOR_TEXT_COUNT; ++i) EXPECT_EQ(Text(banner->AnchorText(i)), "") << i;
    // Choosing PET has nothing to open, and the costume window must not be closed in exchange, or
    // the player would face an empty screen.
    gacha->SetGroupWindowTab(UiTownGachaWindow::TAB_TYPE::PET);
    EXPECT_TRUE(gacha->GachaCostumeWindow()->IsOpen(false)) << "the pet tab has no window";
    // Quitting the outer window has to close the tab window with it, not just hide the frame
    // around it.
    gacha->Quit();
    EXPECT_FALSE(gacha->GachaCostumeWindow()->IsOpen(false));
}

TEST_F(GachaTest, AnAnchorOfNoneShowsNothingAndTheEighthAnchorUsesTheEighthLabel) {
    gacha->Open();
    Slot* banner = gacha->GachaCostumeWindow()->FindSlot(1);
    // Opening has already written the banner's own text at index 0. Without clearing it first, the
    // loop below would find that text where it expects an empty label.
    banner->ClearText();
    banner->SetBannerText(GACHA_BANNER_ANCHOR::NONE, "없음");
    banner->SetBannerText(GACHA_BANNER_ANCHOR::CENTER_LEFT, "왼쪽");
    // Checking all the labels proves both halves at once: CENTER_LEFT lands at index 7 and nowhere
    // else, and the text given to NONE appears in no label.
    for (size_t i = 0; i < Slot::ANCHOR_TEXT_COUNT; ++i) EXPECT_EQ(Text(banner->AnchorText(i)), i == 7 ? "왼쪽" : "") << i;
}

// One wallet and its outcome. `tickets` is the amount held of item 101 and `diamonds` the balance;
// between them they decide which variant is offered.
struct DrawCase {
    const char* name;
    int32_t tickets;
    int32_t diamonds;
    /// What pressing the single draw shows.
    std::string message;
    /// What confirming sends ("" when nothing can be confirmed).
    std::string sent;
};

class SingleDrawVariant : public GachaTest, public ::testing::WithParamInterface<DrawCase> {};

// Banner 1's single draws: gacha 1 for a costume ticket (item 101), then gacha 2 for 100 diamonds.
TEST_P(SingleDrawVariant, TheFirstPayableVariantIsOfferedElseTheLast) {
    const DrawCase& c = GetParam();
    // A count of 0 adds no entry at all, so the cases without a ticket run with the item missing
    // from the bag, not present with an amount of zero.
    HoldItem(101, c.tickets);
    Player().diamond = c.diamonds;
    gacha->Open();
    Slot* banner = gacha->GachaCostumeWindow()->FindSlot(1);
    // Created before the click, so that the request sent on confirmation falls within its
    // lifetime.
    ui_test::SentRequests<NetGacha> sent;
    banner->OnClickSingleButton();
    EXPECT_EQ(Message(), c.message);
    // In the shortfall case the open box has nothing to confirm, so OK is left alone and the
    // request list must stay empty.
    if (!c.sent.empty()) PressOk();
    const std::vector<std::string> bodies = sent.Bodies(driver);
    // Comparing whole vectors also fixes the number of requests: a confirmed draw that was sent
    // twice would fail here as surely as one with the wrong body.
    EXPECT_EQ(bodies, c.sent.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.sent});
}

// With one ticket the first variant is payable, so gacha 1 is sent although there are no diamonds.
// Without a ticket, 150 diamonds cover the price of 100 and gacha 2 is sent. With 99 diamonds
// neither can be paid, so the last variant is the one reported and the message speaks of diamonds,
// not tickets.
INSTANTIATE_TEST_SUITE_P(
    Wallets, SingleDrawVariant,
    ::testing::Values(
        DrawCase{"Ticket", 1, 0, "알림|<color=#79BBFF>의상 뽑기권</color> 1 를 소모하여 뽑기를 진행합니다.", R"(gacha {"gacha_idx":1,"free":0})"},
        DrawCase{"Diamonds", 0, 150, "알림|다이아 100 를 소모하여 뽑기를 진행합니다.", R"(gacha {"gacha_idx":2,"free":0})"},
        DrawCase{"Neither", 0, 99, "알림|다이아가 부족합니다.", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The balance of 5000 covers the multiple draw's 1,000, so the box is a real confirmation and not
// a shortfall. The expected text also pins the comma between thousands.
TEST_F(GachaTest, CancellingTheConfirmationSendsNothing) {
    Player().diamond = 5000;
    gacha->Open();
    ui_test::SentRequests<NetGacha> sent;
    gacha->GachaCostumeWindow()->FindSlot(1)->OnClickMultipleButton();
    EXPECT_EQ(Message(), "알림|다이아 1,000 를 소모하여 뽑기를 진행합니다.");
    PressCancel();
    EXPECT_TRUE(sent.Bodies(driver).empty());
    EXPECT_EQ(Player().diamond, 5000) << "no price is taken before the server answers";
}

// An absent free count is treated like a spent one: the cover is up, the countdown runs and the
// button does nothing.
TEST_F(GachaTest, TheAdvertDrawIsUsedWithoutAFreeCountAndCountsDownToMidnight) {
    // The clock is set before opening because the countdown is derived from it. From 21:30:15 to
    // midnight is 2 hours, 29 minutes and 45 seconds.
    lobby_test::SetGameClock(DateTime(2026, 3, 14, 21, 30, 15, DateTimeKind::Utc));
    UserManager::Instance().FreeGachas.reset();
    gacha->Open();
    UiGachaCostumeWindow* window = gacha->GachaCostumeWindow();
    EXPECT_TRUE(window->UsedAdGacha());
    EXPECT_TRUE(window->AdCover()->ActiveSelf());
    const std::string timer = Text(window->AdTimerText());
    // Both 45 and 44 seconds are accepted, since the clock may pass into the next second between
    // setting it and reading the label.
    EXPECT_TRUE(timer == "남은시간\n02:29:45" || timer == "남은시간\n02:29:44") << timer;
    ui_test::SentRequests<NetGacha> sent;
    window->OnClickAdSingleGacha();
    EXPECT_TRUE(sent.Bodies(driver).empty()) << "a used advert draw plays nothing";
}

// Calls the advert's completion handler directly, so no advert has to play. The skipped case comes
// first because it must leave the free count untouched for the watched case that follows.
TEST_F(GachaTest, AWatchedAdvertSpendsTheFreeCountAndSendsAFreeDraw) {
    UserManager::Instance().SetFreeGacha(FreeGachaCount{1, 1});
    gacha->Open();
    UiGachaCostumeWindow* window = gacha->GachaCostumeWindow();
    EXPECT_FALSE(window->UsedAdGacha());
    EXPECT_FALSE(window->AdCover()->ActiveSelf());
    ui_test::SentRequests<NetGacha> sent;
    window->OnCompleteAd(false);
    EXPECT_TRUE(sent.Bodies(driver).empty()) << "a skipped advert changes nothing";
    EXPECT_FALSE(window->UsedAdGacha());
    window->OnCompleteAd(true);
    // Just one request is expected, from the watched advert. It carries `free` as 1, where the
    // paid draws in the other tests carry 0.
    EXPECT_EQ(sent.Bodies(driver), std::vector<std::string>{R"(gacha {"gacha_idx":1,"free":1})"});
    EXPECT_EQ(UserManager::Instance().FreeGachas->front().Count, 0);
    EXPECT_TRUE(window->UsedAdGacha());
    EXPECT_TRUE(window->AdCover()->ActiveSelf());
}

// Walks through the tutorial's flag on the costume tab: marking, a draw without confirmation, a
// draw that cannot be paid, and the reset on reopening. The balance is changed between the steps
// so that each click takes the intended path.
TEST_F(GachaTest, TheTutorialMarksTheFirstMultipleDrawOnceAndSkipsItsConfirmationUntilReopened) {
    Player().diamond = 5000;
    gacha->Open();
    UiGachaCostumeWindow* window = gacha->GachaCostumeWindow();
    // Called twice on purpose. The second call has to reuse the mark already on the button,
    // otherwise the component count below would be 2.
    gacha->SetNotifyTarget();
    gacha->SetNotifyTarget();
    engine::Button* multiple = window->FindSlot(1)->MultiTryButton();
    const std::vector<UiNotifyTarget*> marks = multiple->Owner().GetComponents<UiNotifyTarget>();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0]->NotificationType, UI_NOTIFICATION_TYPE::TOWN_GACHA_COSTUME_MULTI);
    ui_test::SentRequests<NetGacha> sent;
    window->FindSlot(1)->OnClickMultipleButton();
    EXPECT_EQ(Message(), "") << "no confirmation while the tutorial plays";
    EXPECT_EQ(sent.Bodies(driver), std::vector<std::string>{R"(gacha {"gacha_idx":3,"free":0})"});
    // 10 diamonds are far below the draw's price of 1,000. The tutorial skips the question, not
    // the check that the price can be paid.
    Player().diamond = 10;
    window->FindSlot(1)->OnClickMultipleButton();
    EXPECT_EQ(Message(), "알림|다이아가 부족합니다.") << "a shortfall still shows";
    // The shortfall box has to be closed here. Left open, it would satisfy the last check, which
    // asks only for a message that is not empty.
    PressOk();
    Player().diamond = 5000;
    // Opening the tab window again is what ends the tutorial state, and with it the draw without
    // confirmation.
    window->Open();
    EXPECT_FALSE(window->IsPlayingTutorial());
    window->FindSlot(1)->OnClickMultipleButton();
    EXPECT_NE(Message(), "") << "after reopening, the draw asks again";
}

// Here the mark is requested through the event manager instead of a direct call. The gacha type
// carried by the event selects the tab window, so the equipment window enters the tutorial while
// the costume window stays out of it.
TEST_F(GachaTest, TheTutorialsGachaStepMarksTheTabOfItsGachaType) {
    gacha->Open();
    gacha->SetGroupWindowTab(UiTownGachaWindow::TAB_TYPE::EQUIPMENT);
    // The type is set on the event before Notify, because the listeners read it while the
    // notification runs.
    UiEventManager::Instance().GetUiEvent<UiGachaTutorialEvent>().SetGacha(GACHA_TYPE::EQUIPMENT).Notify();
    EXPECT_TRUE(gacha->GachaEquipmentWindow()->IsPlayingTutorial());
    // Banner 2 is the first slot for a level 10 fighter, as banner 3 is still locked and follows
    // it.
    auto* mark = gacha->GachaEquipmentWindow()->FindSlot(2)->MultiTryButton()->Owner().GetComponent<UiNotifyTarget>();
    ASSERT_NE(mark, nullptr) << "the first banner carries the mark";
    EXPECT_EQ(mark->NotificationType, UI_NOTIFICATION_TYPE::TOWN_GACHA_EQUIPMENT_MULTI);
    EXPECT_FALSE(gacha->GachaCostumeWindow()->IsPlayingTutorial());
}

// Pooled banners are used again, so a mark left on one would turn up later on an unrelated banner.
TEST_F(GachaTest, AMarkedBannerGoesBackToThePoolWithoutItsMark) {
    gacha->Open();
    UiGachaCostumeWindow* window = gacha->GachaCostumeWindow();
    window->SetTutorial();
    // The button is fetched before ClearSlot because the slot can no longer be looked up by its id
    // afterwards. It can still be read then, since the banner goes back to the pool and is not
    // destroyed.
    engine::Button* multiple = window->FindSlot(1)->MultiTryButton();
    window->ClearSlot();
    auto* mark = multiple->Owner().GetComponent<UiNotifyTarget>();
    // Either way of unmarking is accepted: the component may be gone, or it may remain with its
    // type set back to NONE.
    EXPECT_TRUE(!mark || mark->NotificationType == UI_NOTIFICATION_TYPE::NONE);
    window->InitializeGachaBanner();
    window->SetTutorial();
    EXPECT_TRUE(window->IsPlayingTutorial()) << "a reused banner can be marked again";
}

// The result window brings the tab back through a quit callback. That callback must be dropped
// once it has run, or the next closing would reopen a tab from an earlier draw.
TEST_F(GachaTest, ClosingTheResultReopensTheTabThatWasShowingOnce) {
    gacha->Open();
    gacha->SetGroupWindowTab(UiTownGachaWindow::TAB_TYPE::EQUIPMENT);
    int opens = 0;
    gacha->GachaEquipmentWindow()->SetQuitCallBack([&] { ++opens; });
    gacha->SetGachaResult({Drawn(1, BAG_TYPE::EQUIPMENT, 101001)}, 5);
    UiGachaResultWindow* result = gacha->GachaResultWindow();
    ASSERT_TRUE(result->IsOpen(false));
    EXPECT_TRUE(gacha->GachaEquipmentWindow()->IsOpen(false)) << "the result opens over the tab";
    result->Quit();
    EXPECT_TRUE(gacha->GachaEquipmentWindow()->IsOpen(false));
    EXPECT_EQ(result->QuitCallBackCount(), 0u) << "the reopening is one-shot";
    // The outer window must also regard the reopened tab as its current one, so that its own
    // record agrees with what is on screen.
    EXPECT_EQ(gacha->CurrentWindow(), gacha->GachaEquipmentWindow());
}

// A result can arrive while the gacha window is closed. Handing it over must open the outer window
// too, and as no tab was chosen, closing the result leads to the costume tab, the one that opens
// first.
TEST_F(GachaTest, AResultForAClosedWindowOpensItSoTheCardsAreSeen) {
    ASSERT_FALSE(gacha->IsOpen(false));
    gacha->SetGachaResult({Drawn(1, BAG_TYPE::COSTUME, 20101)}, 2);
    EXPECT_TRUE(gacha->IsOpen(false));
    ASSERT_TRUE(gacha->GachaResultWindow()->IsOpen(false));
    gacha->GachaResultWindow()->Quit();
    EXPECT_TRUE(gacha->GachaCostumeWindow()->IsOpen(false));
}

} // namespace
} // namespace gacha_test
