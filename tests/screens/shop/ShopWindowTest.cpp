// The shop window and its tabs (which products each tab offers, sold-out products, the fillers of the last row,
// purchases counted at once), the buy popup (remaining count, price check, a product without a row, the request
// and its cover), the coupon popup and the daily free diamond on a set clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/time/TimeManager.h"
#include "data/tables/GachaShopTables.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "net/requests/NetGachaShopRequests.h"
#include "net/requests/NetGetSoldCount.h"
#include "net/requests/NetIdleRewardRequests.h"
#include "net/requests/NetMailRequests.h"
#include "data/tables/TableUtil.h"
#include "player/UserManager.h"
#include "player/shop/ShopData.h"
#include "ui/widgets/UiTimer.h"
#include "screens/shop/UiCouponPopupWindow.h"
#include "screens/shop/UiPurchaseDiamondWindow.h"
#include "screens/shop/UiSelectRewardPopupWindow.h"
#include "screens/shop/UiShopBuyPopupWindow.h"
#include "screens/shop/UiTownShopWindow.h"
#include "tests/support/SentRequests.h"
#include "tests/support/SharedUiTestSupport.h"
#include "ui/framework/UiMessagePopupWindow.h"
#include "ui/framework/UiNetworkLoadingWindow.h"
#include "ui/framework/UiSimpleMessagePopupWindow.h"
#include "ui/widgets/PointerListeners.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"
#include "ui/widgets/UiCostSlot.h"
#include "ui/widgets/UiSimpleToolTip.h"
#include "online/OnlineManager.h"

namespace lobby_test {
// Declared here and defined elsewhere, so it must stay outside the unnamed namespace below: inside
// it, the declaration would name a separate function local to this test that nothing defines.
void SetGameClock(DateTime now);
} // namespace lobby_test

namespace {

using ShopTab = UiTownShopWindow::TAB_TYPE;

// Base of the fixtures below. It loads the main scene for each test and offers helpers that drive
// the shop as a server and a finger would: OpenWith plays the counts reply, ShowTab changes the
// tab, Tap presses a slot. SlotOf and ShownProducts read the tab shown at that moment, so a test
// has to open the shop first and switch to the right tab before asking for a slot.
class ShopTest : public ui_test::SharedUiTest {
protected:
    // The shared set-up runs first and OnlineManager exists before the scene is loaded. The 1000
    // diamonds are a starting balance that tests about prices or grants overwrite. A failed ASSERT
    // here keeps the test body from running, so tests may use shop without checking it.
    void SetUp() override {
        SharedUiTest::SetUp();
        OnlineManager::CreateInstance();
        root = &LoadMainScene();
        UserManager::Instance().JobType = JOB_TYPE::FIGHTER;
        Player().diamond = 1000;
        shop = root->UiTownShopWindow();
        ASSERT_NE(shop, nullptr);
    }
    // Replaces the cleared stages with the unbroken run 1 to stage: 15 gives fifteen entries
    // numbered 1 to 15, and 0 leaves the list empty. The tests call it before opening the shop.
    static void SetCleared(int32_t stage) {
        UserManager& store = UserManager::Instance();
        store.StageClearDatas.clear();
        for (int32_t i = 1; i <= stage; ++i) {
            auto clear = std::make_unique<NetStageClearData>();
            clear->attr_idx = i;
            store.StageClearDatas.push_back(std::move(clear));
        }
    }
    /// The shop as the server's bought counts `sold` open it: the counts request answered OK.
    void OpenWith(std::vector<std::pair<int32_t, int32_t>> sold) {
        // Open alone leaves the window without a tab, since it waits for the counts. The reply is
        // handed straight to the window's handler, so no server takes part. A product left out of
        // sold has no bought count.
        shop->Open();
        NetGetSoldCount reply;
        reply.resultCode = 1;
        for (auto [id, count] : sold) {
            NetIntPairInfo pair;
            pair.first = id;
            pair.second = count;
            reply.soldCountList.push_back(pair);
        }
        shop->OnReceiveGetSoldCount(reply);
        driver.Frames(2);
    }
    void ShowTab(ShopTab tab) {
        shop->SetGroupWindowTab(tab);
        driver.Frames(2);
    }
    // The ids come in slot order, so comparing them with an expected list also checks the sorting.
    // The fillers of the last row are not among ShownSlots, and a slot that matches no product
    // appears as 0, which makes the comparison fail.
    std::vector<int32_t> ShownProducts() {
        std::vector<int32_t> ids;
        for (UiShopItemSlot* slot : shop->CurrentWindow()->Grid()->ShownSlots()) ids.push_back(ProductOf(slot));
        return ids;
    }
    /// The product a slot shows, by its reward among the tab's products.
    int32_t ProductOf(UiShopItemSlot* slot) {
        // Slots are matched by the type and index of the first reward alone, not by amount or
        // price. This identifies a product as long as no two products of the same tab start with
        // the same reward; otherwise the first one in the dictionary would be returned for both.
        for (const auto& [id, data] : shop->CurrentWindow()->Handler().GetDictionary()) {
            const auto* row = TableUtil::FindShopProductTableData(id);
            if (row && !row->reward_list.empty() && slot->CachedReward().RewardType == row->reward_list[0].RewardType &&
                slot->CachedReward().Index == row->reward_list[0].Index)
                return id;
        }
        return 0;
    }
    // Searches the shown tab only and returns null for a product of another tab, so call ShowTab
    // before asking for, say, product 7 of the package tab.
    UiShopItemSlot* SlotOf(int32_t product) {
        for (UiShopItemSlot* slot : shop->CurrentWindow()->Grid()->ShownSlots())
            if (ProductOf(slot) == product) return slot;
        return nullptr;
    }
    // Returns void because ASSERT_NE needs it. A null slot ends this helper with a recorded
    // failure, but the calling test goes on to its next line.
    static void Tap(UiShopItemSlot* slot) {
        ASSERT_NE(slot, nullptr);
        // A press, then the click, as a finger makes them.
        slot->Owner().GetComponent<PointerDownListener>()->onPointerDown.Invoke();
        slot->Owner().GetComponent<engine::Button>()->OnClick().Invoke();
    }
    // IsInstance is asked first, so Instance() is reached only when the cover's window exists. A
    // window that was never made and one that is closed both count as not shown.
    static bool CoverShown() {
        return UiNetworkLoadingWindow::IsInstance() && UiNetworkLoadingWindow::Instance()->IsOpen(false);
    }
    // Gives the text of the toast now open, or an empty string when there is none or it is closed,
    // so a missing toast shows up as a text mismatch and not as a null access.
    static std::string Toast() {
        auto* toast = UiSimpleMessagePopupWindow::Instance();
        return toast && toast->IsOpen(false)
                   ? engine::FindNamedDescendant(toast->Owner(), "textMessage")->GetComponent<engine::Label>()->Text()
                   : "";
    }

    // Both pointers are set anew by SetUp for each test and are never freed by the fixture.
    MainUiController* root = nullptr;
    UiTownShopWindow* shop = nullptr;
};

struct ShopTabCase {
    // Becomes the suffix of the test's name, so it must be unique within the suite and hold only
    // characters that GoogleTest accepts, with no spaces.
    const char* name;
    ShopTab tab;
    int32_t cleared;
    // Expected ids in the order shown; an empty list means the tab opens but offers nothing.
    std::vector<int32_t> products;
};

// Joins the fixture with GoogleTest's parameter access, so the same scene and helpers serve a body
// that runs once for each case.
class ShopTabs : public ShopTest, public ::testing::WithParamInterface<ShopTabCase> {};

TEST_P(ShopTabs, EachTabOffersItsShopsProductsForTheClearedStage) {
    SetCleared(GetParam().cleared);
    OpenWith({});
    // The shop is already on the item tab after OpenWith, so the Item case selects the tab that is
    // showing and must still get the same five products.
    ShowTab(GetParam().tab);
    EXPECT_EQ(ShownProducts(), GetParam().products);
}

// Product 7 (package) is offered from stage 10 until before stage 20; the other products at every stage.
INSTANTIATE_TEST_SUITE_P(Tabs, ShopTabs,
                         ::testing::Values(ShopTabCase{"Item", ShopTab::ITEM, 0, {1, 2, 3, 4, 5}},
                                           ShopTabCase{"Mileage", ShopTab::MAILEAGE, 0, {6}},
                                           ShopTabCase{"PackageBeforeItsStages", ShopTab::PACKAGE, 5, {}},
                                           ShopTabCase{"PackageInItsStages", ShopTab::PACKAGE, 15, {7}},
                                           ShopTabCase{"PackageAfterItsStages", ShopTab::PACKAGE, 20, {}},
                                           ShopTabCase{"Arena", ShopTab::ARENA, 0, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopTest, TheShopOpensOnTheItemTabOnceTheCountsArriveAndPadsTheLastRow) {
    shop->Open();
    // Read straight after Open, before the driver runs: without a connection the request soon ends
    // and takes the cover with it, as the next test shows.
    EXPECT_TRUE(CoverShown());
    EXPECT_EQ(shop->CurrentWindow(), nullptr) << "no tab before the counts";
    OpenWith({});
    EXPECT_FALSE(CoverShown());
    EXPECT_EQ(shop->CurrentTabType(), ShopTab::ITEM);
    UiShopGridController* grid = shop->CurrentWindow()->Grid();
    const int perRow = grid->PerCellCount();
    // With a single column no row could be incomplete, and the filler check below would hold
    // without proving anything.
    ASSERT_GT(perRow, 1);
    // Rounds the five item products up to whole rows. With 4 to a row, (5 + 3) / 4 gives 2 rows,
    // so 8 cells less 5 products leave 3 fillers; with 5 to a row there is 1 row and no filler.
    const size_t rows = (5 + perRow - 1) / perRow;
    EXPECT_EQ(grid->ShownFillers(), rows * static_cast<size_t>(perRow) - 5);
}

TEST_F(ShopTest, ARefusedOrUnsentCountRequestTakesTheCoverDownAndOpensNoTab) {
    // Made before Open, because the request to be recorded is sent by Open itself.
    ui_test::SentRequests<NetGetSoldCount> sent;
    shop->Open();
    EXPECT_EQ(sent.Bodies(driver), std::vector<std::string>{"getSoldCount {}"});
    EXPECT_FALSE(CoverShown()) << "not connected: the request ended and the cover went";
    EXPECT_EQ(shop->CurrentWindow(), nullptr);
}

TEST_F(ShopTest, ASoldOutProductToastsAndAnUnlimitedOneNeverSellsOut) {
    // Product 1 has a stock of 5 and 5 bought, so it is sold out. Product 3 is unlimited, so its
    // 100 purchases change nothing. Product 4 has a stock of 3 and 1 bought, so it can still be
    // tapped.
    OpenWith({{1, 5}, {3, 100}, {4, 1}});
    EXPECT_EQ(SlotOf(1)->CurrentState(), UiShopItemSlot::STATE_TYPE::SOLDOUT);
    EXPECT_EQ(SlotOf(3)->CurrentState(), UiShopItemSlot::STATE_TYPE::NORMAL);
    EXPECT_EQ(SlotOf(4)->CurrentState(), UiShopItemSlot::STATE_TYPE::NORMAL);
    Tap(SlotOf(1));
    // The toast says that the product cannot be purchased.
    EXPECT_EQ(Toast(), "구입 할 수 없습니다.");
    // Checked before product 4 is tapped, since that tap opens the same popup. It passes whether
    // the popup was never made or is merely closed.
    EXPECT_FALSE(UiShopBuyPopupWindow::IsInstance() && UiShopBuyPopupWindow::Instance()->IsOpen(false));
    Tap(SlotOf(4));
    ASSERT_TRUE(UiShopBuyPopupWindow::Instance()->IsOpen(false));
    EXPECT_EQ(UiShopBuyPopupWindow::Instance()->CachedTableId(), 4);
    // The text reads "2 times": the shop hands the bought count to the popup along with the
    // product, and 3 - 1 are left.
    EXPECT_EQ(UiShopBuyPopupWindow::Instance()->RemainCountText()->Text(), "2 회") << "stock 3, bought 1";
}

TEST_F(ShopTest, ASaleShowsItsBadgeAndNoSaleHidesIt) {
    // Stage 15 lies within product 7's range, so the package tab has a slot to look at. Product 1
    // is checked first, while the item tab is still shown.
    SetCleared(15);
    OpenWith({});
    EXPECT_FALSE(SlotOf(1)->SaleBadge()->ActiveSelf());
    ShowTab(ShopTab::PACKAGE);
    ASSERT_NE(SlotOf(7), nullptr);
    EXPECT_TRUE(SlotOf(7)->SaleBadge()->ActiveSelf());
    EXPECT_EQ(SlotOf(7)->SaleText()->Text(), "30 %");
}

TEST_F(ShopTest, APurchaseIsCountedAtOnceInTheShownTab) {
    Player().red_gold = 0;
    OpenWith({});
    ShowTab(ShopTab::MAILEAGE);
    EXPECT_EQ(SlotOf(6)->CurrentState(), UiShopItemSlot::STATE_TYPE::NORMAL);
    // The handler is called directly, as if the server had accepted the purchase, so this covers
    // only the counting and the redrawing of the slot. No new counts reply arrives in between.
    shop->OnReceiveBuy(6);
    // The shop was opened with no counts, so the first purchase has to add an entry of its own.
    ASSERT_EQ(shop->SoldCountList().size(), 1u) << "the day's first purchase adds a count of 1";
    EXPECT_EQ(shop->SoldCountList()[0].second, 1);
    EXPECT_EQ(SlotOf(6)->CurrentState(), UiShopItemSlot::STATE_TYPE::SOLDOUT) << "stock 1";
    // A further purchase raises the existing entry from 1 to 2 and adds no second one. The count
    // is not held at the stock of 1.
    shop->OnReceiveBuy(6);
    EXPECT_EQ(shop->SoldCountList()[0].second, 2);
}

// The two openings are only 90 minutes apart on the clock but lie on either side of UTC midnight,
// so what counts is the change of date and not 24 elapsed hours. The shop is closed in between
// because the stock is rebuilt when the tab opens again.
TEST_F(ShopTest, ANewUtcDayRebuildsTheStockOnTheTabsNextOpening) {
    lobby_test::SetGameClock(DateTime(2026, 3, 14, 23, 0, 0, DateTimeKind::Utc));
    OpenWith({});
    shop->OnReceiveBuy(1);
    EXPECT_EQ(shop->CurrentWindow()->Handler().GetDictionary().at(1)->BuyCount, 1);
    shop->Quit();
    lobby_test::SetGameClock(DateTime(2026, 3, 15, 0, 30, 0, DateTimeKind::Utc));
    OpenWith({});
    EXPECT_EQ(shop->CurrentWindow()->Handler().GetDictionary().at(1)->BuyCount, 0) << "the new day's counts";
}

// ---- the buy popup ----

struct BuyCase {
    const char* name;
    int32_t product;
    int32_t bought;
    int32_t diamonds;
    // The remaining count as the popup words it: a number of times, or the word for unlimited.
    std::string remain;
    bool enabled;
};

class BuyPopupCounts : public ShopTest, public ::testing::WithParamInterface<BuyCase> {};

// The cases take the two conditions apart. 5 - 2 leaves 3 and 1000 diamonds cover the price of 50,
// so the button is on. 5 - 5 leaves 0, which turns it off whatever the balance. 49 diamonds are
// one short with all 5 left. For the unlimited product the 40 purchases are ignored, and only the
// missing gold turns the button off.
TEST_P(BuyPopupCounts, TheButtonBuysOnlyWithPurchasesLeftAndThePrice) {
    const BuyCase& c = GetParam();
    Player().diamond = c.diamonds;
    UiShopBuyPopupWindow* popup = UiShopBuyPopupWindow::Instance();
    // The product and its bought count are set before Open, and after the balance, so that the
    // price check sees the case's diamonds.
    popup->SetShopProductId(c.product, c.bought);
    popup->Open();
    EXPECT_EQ(popup->RemainCountText()->Text(), c.remain);
    EXPECT_EQ(popup->BuyButton()->Interactable(), c.enabled);
}

// Product 1: stock 5 for 50 diamonds a day; product 3: unlimited for 20,000 gold (none held).
INSTANTIATE_TEST_SUITE_P(Counts, BuyPopupCounts,
                         ::testing::Values(BuyCase{"StockLeft", 1, 2, 1000, "3 회", true},
                                           BuyCase{"AllBoughtThoughPayable", 1, 5, 1000, "0 회", false},
                                           BuyCase{"NotPayable", 1, 0, 49, "5 회", false},
                                           BuyCase{"UnlimitedButNotPayable", 3, 40, 1000, "무제한", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopTest, ThePopupShowsTheRewardAndItsAmountFromTwoOn) {
    UiShopBuyPopupWindow* popup = UiShopBuyPopupWindow::Instance();
    popup->SetShopProductId(3, 0);
    EXPECT_TRUE(popup->AmountBadge()->ActiveSelf());
    EXPECT_EQ(popup->AmountText()->Text(), "10");
    // The same popup is filled a second time, so the badge shown for the 10 pieces of product 3
    // has to be hidden again for product 1. SetShopProductId alone updates these parts; the popup
    // is never opened here.
    popup->SetShopProductId(1, 0);
    EXPECT_FALSE(popup->AmountBadge()->ActiveSelf()) << "one piece shows no amount";
    EXPECT_EQ(popup->ItemNameText()->Text(), "<color=#79BBFF>의상 뽑기권</color>") << "in its grade's colour";
}

TEST_F(ShopTest, AProductWithoutARowCannotBeBought) {
    UiShopBuyPopupWindow* popup = UiShopBuyPopupWindow::Instance();
    popup->SetShopProductId(1, 0);
    // Proves that the button was on beforehand. Without this step, a button that had never been
    // enabled would pass the check after the unknown id.
    ASSERT_TRUE(popup->BuyButton()->Interactable());
    popup->SetShopProductId(9999, 0);
    EXPECT_FALSE(popup->BuyButton()->Interactable());
}

TEST_F(ShopTest, ConfirmingSendsThePurchaseUnderTheCoverWhichAFailureTakesDown) {
    UiShopBuyPopupWindow* popup = UiShopBuyPopupWindow::Instance();
    popup->SetShopProductId(2, 0);
    popup->Open();
    // Recording starts before the first click and spans both attempts, so a request sent by the
    // cancelled one would be caught as well.
    ui_test::SentRequests<NetBuyShopProduct> sent;
    popup->OnClickBuyButton();
    UiMessagePopupWindow* box = UiMessagePopupWindow::Instance();
    // The box asks whether to purchase; its buttons read "Purchase" and "Cancel".
    EXPECT_EQ(box->TextMessage()->Text(), "구매 하시겠습니까?");
    EXPECT_EQ(box->TextButtonOk()->Text(), "구매");
    EXPECT_EQ(box->TextButtonCancel()->Text(), "취소");
    box->OnClickCancel();
    EXPECT_TRUE(sent.Bodies(driver).empty());
    popup->OnClickBuyButton();
    UiMessagePopupWindow::Instance()->OnClickOk();
    // Has to come before the request is read through the driver, after which the failed purchase
    // has already removed the cover.
    EXPECT_TRUE(CoverShown());
    // Exactly one body: the confirmed attempt sent product 2 and the cancelled one left nothing
    // behind.
    EXPECT_EQ(sent.Bodies(driver), std::vector<std::string>{R"(buyShopProduct {"shopProductIdx":2})"});
    EXPECT_FALSE(CoverShown()) << "the unsent purchase ended and took the cover down";
    // A failed purchase leaves the popup open, so the player can try again.
    EXPECT_TRUE(popup->IsOpen(false));
}

// ---- coupon and free diamond ----

struct CouponCase {
    const char* name;
    const char* typed;
    // The request bodies expected after one tap on receive; an empty list means the code counts as
    // blank and nothing is sent.
    std::vector<std::string> sent;
};

class CouponCodes : public ShopTest, public ::testing::WithParamInterface<CouponCase> {};

// Three spaces count as blank, yet " abc " is sent with both of its spaces: the blank check does
// not trim what is sent.
TEST_P(CouponCodes, ABlankCodeSendsNothingAndAnyOtherIsSentAsTyped) {
    UiCouponPopupWindow* coupon = root->UiCouponPopupWindow();
    ASSERT_NE(coupon, nullptr);
    coupon->Open();
    EXPECT_EQ(coupon->InputField()->Text(), "");
    coupon->InputField()->SetText(GetParam().typed);
    ui_test::SentRequests<NetReceiveCouponReward> sent;
    coupon->OnClickReceive();
    EXPECT_EQ(sent.Bodies(driver), GetParam().sent);
    // The field is cleared only when a request went out. A blank code stays as typed, so the three
    // spaces are still there afterwards.
    EXPECT_EQ(coupon->InputField()->Text(), GetParam().sent.empty() ? GetParam().typed : "");
    EXPECT_TRUE(coupon->IsOpen(false));
}

INSTANTIATE_TEST_SUITE_P(Codes, CouponCodes,
                         ::testing::Values(CouponCase{"Spaces", "   ", {}}, CouponCase{"Empty", "", {}},
                                           CouponCase{"Padded", " abc ", {R"(receiveCouponReward {"couponCode":" abc "})"}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FreeCase {
    const char* name;
    // A default DateTime stands for a player who has never claimed.
    DateTime lastClaim;
    DateTime now;
    UiPurchaseDiamondWindow::FREE_STATE state;
};

class FreeDiamondDay : public ShopTest, public ::testing::WithParamInterface<FreeCase> {};

// The clock and the last claim are both set before the window opens and works out its state. A
// claim at 00:00:01 still blocks at 23:59:30, almost 24 hours later, while one made at 23:00 no
// longer does at 00:10, only 70 minutes later but on the next UTC date.
TEST_P(FreeDiamondDay, OnceAUtcDay) {
    lobby_test::SetGameClock(GetParam().now);
    Player().last_daily_free_reward_date = GetParam().lastClaim;
    UiPurchaseDiamondWindow* window = UiPurchaseDiamondWindow::Instance();
    window->Open();
    EXPECT_EQ(window->CurrentState(), GetParam().state);
}

// Half a minute before UTC midnight: still the same day as a claim made just after it began, and
// close enough to its end for the countdown test below to expect 30 seconds.
const DateTime kNight(2026, 3, 14, 23, 59, 30, DateTimeKind::Utc);
INSTANTIATE_TEST_SUITE_P(
    Days, FreeDiamondDay,
    ::testing::Values(FreeCase{"ClaimedToday", DateTime(2026, 3, 14, 0, 0, 1, DateTimeKind::Utc), kNight,
                               UiPurchaseDiamondWindow::FREE_STATE::CLAIMED},
                      FreeCase{"YesterdayLessThanADayAgo", DateTime(2026, 3, 14, 23, 0, 0, DateTimeKind::Utc),
                               DateTime(2026, 3, 15, 0, 10, 0, DateTimeKind::Utc), UiPurchaseDiamondWindow::FREE_STATE::CLAIMABLE},
                      FreeCase{"NeverClaimed", DateTime(), kNight, UiPurchaseDiamondWindow::FREE_STATE::CLAIMABLE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopTest, AClaimAtHalfAMinuteToMidnightCountsDownThirtySeconds) {
    lobby_test::SetGameClock(kNight);
    // Noon of the day before, so the reward can be claimed when the window opens.
    Player().last_daily_free_reward_date = DateTime(2026, 3, 13, 12, 0, 0, DateTimeKind::Utc);
    UiPurchaseDiamondWindow* window = UiPurchaseDiamondWindow::Instance();
    window->Open();
    ui_test::SentRequests<NetReceiveDailyFreeReward> sent;
    window->FreeButton()->OnClick().Invoke();
    EXPECT_EQ(sent.Bodies(driver), std::vector<std::string>{"receiveDailyFreeReward {}"});
    EXPECT_EQ(window->CurrentState(), UiPurchaseDiamondWindow::FREE_STATE::CLAIMED);
    // The timer runs to the next UTC midnight and not for 24 hours from the claim: from 23:59:30
    // that is 30 seconds. The tolerance of one second allows for time passing between the claim
    // and this reading.
    const double left = (window->FreeTimer()->EndTime() - TimeManager::Instance().UTCNow()).TotalSeconds();
    EXPECT_NEAR(left, 30.0, 1.0);
    lobby_test::SetGameClock(DateTime(2026, 3, 15, 0, 0, 5, DateTimeKind::Utc));
    // Closed and opened again so that the state is worked out afresh from the new clock; the claim
    // made on the 14th no longer counts on the 15th.
    window->Quit();
    window->Open();
    EXPECT_EQ(window->CurrentState(), UiPurchaseDiamondWindow::FREE_STATE::CLAIMABLE) << "a new day after midnight";
}

} // namespace

// ---- the selective reward popup ----

namespace {

// Uses the shop fixture for its scene, player and driver; the shop window itself is not opened.
// The helpers keep holding a box apart from opening its popup, so a test can do one without the
// other.
class SelectRewardTest : public ShopTest {
protected:
    /// The sample box 501 holds three rewards: 3 costume tickets, 3 equipment tickets, 300 diamonds.
    static constexpr int32_t kBox = 501;
    // Adds one bag entry whose amount is count, not count separate entries; Held reads that amount
    // back. A test that skips this call holds no box.
    void HoldBoxes(int32_t count) {
        NetBagData entry;
        entry.serial_code = 88001;
        entry.type = static_cast<int32_t>(BAG_TYPE::ITEM);
        entry.attr_idx = kBox;
        entry.amount = count;
        UserManager::Instance().AddItem(entry);
    }
    UiSelectRewardPopupWindow& Popup() {
        UiSelectRewardPopupWindow* popup = root->UiSelectRewardPopupWindow();
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    /// The popup for the sample box, open, its slots started (they take taps from their first frame).
    UiSelectRewardPopupWindow& OpenBox() {
        // The box has to be set before Open, which leaves the popup closed without a box it has
        // rewards for. Whether the player holds the box is not looked at until the choice is
        // confirmed.
        UiSelectRewardPopupWindow& popup = Popup();
        popup.SetSelectiveBox(kBox);
        popup.Open();
        driver.Frame();
        return popup;
    }
    // Press and click follow each other with no frame between them, so the press stays short.
    // Running the driver in between could turn it into a long press, whose click chooses nothing.
    static void Choose(UiSelectRewardPopupWindow& popup, size_t slot) {
        UiSelectableRewardSlot* reward = popup.SlotInstances()[slot].Get();
        reward->OnPointerDown();
        reward->OnPointerClick();
    }
    // An item missing from the bag and an entry with amount 0 both give 0.
    static int32_t Held(int32_t item) {
        const NetBagData* entry = UserManager::Instance().FindItemData(item);
        return entry ? entry->amount : 0;
    }
};

TEST_F(SelectRewardTest, ABoxWithoutItsRowsLeavesThePopupClosed) {
    UiSelectRewardPopupWindow& popup = Popup();
    popup.SetSelectiveBox(101);  // an item, but no selective box
    popup.Open();
    EXPECT_FALSE(popup.IsOpen(false));
    popup.SetSelectiveBox(987654);
    popup.Open();
    EXPECT_FALSE(popup.IsOpen(false));
}

TEST_F(SelectRewardTest, ChoosingCountsOneAndASecondChoiceReplacesTheFirst) {
    UiSelectRewardPopupWindow& popup = OpenBox();
    // Guards the slot indices used below, which go up to 2.
    ASSERT_EQ(popup.SlotInstances().size(), 3u);
    // The text reads "Selected reward (0 / 1)": chosen so far out of the number allowed.
    EXPECT_EQ(popup.SelectCountText()->Text(), "선택한 보상 (0 / 1)");
    EXPECT_EQ(popup.SlotInstances()[2]->CountLabel()->Text(), "300");
    Choose(popup, 0);
    EXPECT_EQ(popup.SelectedIndex(), 0);
    EXPECT_EQ(popup.SelectCountText()->Text(), "선택한 보상 (1 / 1)");
    // With a limit of 1 the second choice is not refused. It takes the place of the first, so the
    // count stays at 1 and the toggle of slot 0 goes off.
    Choose(popup, 2);
    EXPECT_EQ(popup.SelectedIndex(), 2);
    EXPECT_EQ(popup.ChosenSlotCount(), 1u) << "the chosen slot shows the new choice only";
    EXPECT_EQ(popup.SelectCountText()->Text(), "선택한 보상 (1 / 1)");
    EXPECT_FALSE(popup.SlotInstances()[0]->Toggle()->IsOn());
}

TEST_F(SelectRewardTest, ALongPressShowsTheTooltipInsteadOfChoosing) {
    UiSelectRewardPopupWindow& popup = OpenBox();
    UiSelectableRewardSlot* reward = popup.SlotInstances()[1].Get();
    reward->OnPointerDown();
    // The two runs enclose the threshold of 0.8 s: nothing is shown after 0.7 s, and the tooltip
    // is there after 0.9 s in total. No release comes between them, so it is a single press.
    driver.RunFor(0.7);
    EXPECT_FALSE(UiSimpleToolTip::IsInstance() && UiSimpleToolTip::Instance()->IsOpen(false)) << "not yet at 0.7 s";
    driver.RunFor(0.2);
    ASSERT_TRUE(UiSimpleToolTip::IsInstance() && UiSimpleToolTip::Instance()->IsOpen(false)) << "shown at 0.8 s";
    // The click that ends a long press only closes the tooltip. The selection stays at -1, which
    // means that nothing is chosen.
    reward->OnPointerClick();
    EXPECT_EQ(popup.SelectedIndex(), -1) << "the long press chose nothing";
    EXPECT_FALSE(UiSimpleToolTip::Instance()->IsOpen(false));
}

TEST_F(SelectRewardTest, ConfirmingOpensOneBoxGrantsTheChoiceAndQueuesItsPopup) {
    HoldBoxes(2);
    // Clears the starting balance, so the 300 found at the end is exactly the granted reward.
    Player().diamond = 0;
    UiSelectRewardPopupWindow& popup = OpenBox();
    popup.OnClickReward();
    // The message asks the player to choose a reward first. Nothing is opened, and once it is
    // dismissed the popup is still there to choose in.
    EXPECT_EQ(UiMessagePopupWindow::Instance()->TextMessage()->Text(), "보상을 선택해주세요.");
    UiMessagePopupWindow::Instance()->OnClickOk();
    EXPECT_TRUE(popup.IsOpen(false));
    Choose(popup, 2);
    popup.OnClickReward();
    // One confirmation uses up one box, 2 to 1, and grants only the chosen slot: the diamonds, not
    // the tickets.
    EXPECT_EQ(Held(kBox), 1);
    EXPECT_EQ(Player().diamond, 300);
    EXPECT_FALSE(popup.IsOpen(false));
    // Beyond closing, the popup gives up its initialized state.
    EXPECT_FALSE(popup.IsInitialized());
    UiRewardPopupWindow* rewards = root->UiRewardPopupWindow();
    EXPECT_EQ(rewards->ItemSlots().size(), 1u) << "the granted reward is shown";
}

// No box is put in the bag, yet the popup opens and takes a choice. The missing box is noticed on
// confirming, where the message says that there is no selection box, and both the grant and the
// reward popup are left out.
TEST_F(SelectRewardTest, WithoutABoxHeldNothingIsGrantedOrShown) {
    Player().diamond = 0;
    UiSelectRewardPopupWindow& popup = OpenBox();
    Choose(popup, 2);
    popup.OnClickReward();
    EXPECT_EQ(UiMessagePopupWindow::Instance()->TextMessage()->Text(), "선택 상자가 없습니다.");
    EXPECT_EQ(Player().diamond, 0);
    EXPECT_TRUE(root->UiRewardPopupWindow()->ItemSlots().empty()) << "no reward popup for a reward never granted";
}

} // namespace
