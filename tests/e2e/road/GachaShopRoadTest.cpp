// End to end: the game wired as the client wires it, on the test driver, against the development server: a new
// player in the lobby is given diamonds, opens the fortune-teller from the town tab and draws one and eleven,
// watching the cards turn; a draw it cannot pay asks for nothing; it opens the merchant, buys a product through
// the buy popup, redeems a coupon (used and unknown codes refused) and takes the daily free diamond. After each
// step the store shows what a fresh snapshot of the server holds.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiProbe.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "net/NetManager.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "records/NetFullPlayerData.h"
#include "screens/gacha/UiGachaBannerSlot.h"
#include "screens/gacha/UiGachaResultWindow.h"
#include "screens/gacha/UiTownGachaWindow.h"
#include "screens/lobby/UiLobbyFooterMenuTab.h"
#include "screens/lobby/UiLobbyWindow.h"
#include "screens/shop/UiCouponPopupWindow.h"
#include "screens/shop/UiPurchaseDiamondWindow.h"
#include "screens/shop/UiShopBuyPopupWindow.h"
#include "screens/shop/UiTownShopWindow.h"
#include "screens/town/UiLobbyBodyTownWindow.h"
#include "shell/scene/SceneController.h"
#include "shell/scene/TitleSceneManager.h"
#include "tests/e2e/net/EconomySession.h"
#include "tests/e2e/road/RoadSetup.h"
#include "tests/e2e/road/TownRoad.h"
#include "tests/support/NetValues.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiMessagePopupWindow.h"
#include "ui/framework/UiSimpleMessagePopupWindow.h"
#include "ui/util/UiUtil.h"
#include "world/driver/GM.h"
#include "world/driver/GameManager.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using namespace road;

// Plays the shop and fortune-teller on one player in a single test, so each scoped block starts
// from the diamonds and open windows the block before it left behind. Draw carries a whole draw
// from the banner tap back to the banner tab, and the test body checks balances and counts around
// it. Reordering the blocks or changing a price means redoing the sums, which run from the
// starting balance: +1400, +1300, +300, +250.
class GachaShopRoad : public TownRoad {
protected:
    void SetUp() override { StartRoad("gacha_shop_e2e"); }
    /// Draws from the costume banner: waits for the result, turns every card and goes back.
    void Draw(bool multiple, size_t cards) {
        UiTownGachaWindow* gacha = Root().UiTownGachaWindow();
        // The same banner slot is used for both draw sizes; a missing slot ends the helper before
        // the buttons are read.
        UiGachaBannerSlot* banner = gacha->GachaCostumeWindow()->FindSlot(1);
        ASSERT_NE(banner, nullptr);
        // The flag picks both the button and the expected message, but not the card count, so
        // callers must pass matching pairs: false with 1, true with 11.
        engine::Button* button = multiple ? banner->MultiTryButton() : banner->SingleTryButton();
        ASSERT_TRUE(probe->Tap(PathOf(&button->Owner()))) << probe->LastError();
        // The text carries the price: 100 for one card and 1,000 for eleven. The test subtracts
        // the same amounts from the balance afterwards.
        Confirm(multiple ? "다이아 1,000 를 소모하여 뽑기를 진행합니다." : "다이아 100 를 소모하여 뽑기를 진행합니다.");
        UiGachaResultWindow* result = gacha->GachaResultWindow();
        // The cards are read only once the result window is open. A failed ASSERT here leaves
        // Draw, not the test that called it.
        ASSERT_TRUE(Run([&] { return result->IsOpen(false); }, 15s)) << "no result";
        EXPECT_EQ(result->ShownCards().size(), cards);
        result->OnClickOpenAllCard();
        // The condition is never true, so this simply lets the game run for 300 ms, which gives
        // the turning time to start before it is skipped.
        Run([] { return false; }, 300ms);
        result->OnClickSkipOpenAllCard();
        // The cards are judged only in the retry state; checked earlier, some could still be face
        // down in the middle of the turn.
        ASSERT_TRUE(Run([&] { return result->CurrentState() == UiGachaResultWindow::STATE_TYPE::RETRY_GACHA; }, 30s));
        for (UiGachaCard* card : result->ShownCards()) EXPECT_TRUE(card->IsFaceUp());
        ASSERT_TRUE(probe->Tap(PathOf(result->BackButton()))) << probe->LastError();
        // There is no wait between the tap and these checks, so the window must have closed by the
        // time Tap returns.
        EXPECT_FALSE(result->IsOpen(false));
        EXPECT_TRUE(gacha->GachaCostumeWindow()->IsOpen(false)) << "the banner tab shows again";
    }
};

TEST_F(GachaShopRoad, DrawsPurchasesACouponAndTheFreeDiamondAreTheServers) {
    EnterLobby();
    // A fatal failure inside EnterLobby ends only that helper; this check stops the test before
    // PlayerData is read without a login.
    ASSERT_FALSE(HasFatalFailure());
    // Later balances are written relative to this value, so the test does not depend on what a new
    // player starts with, as long as the refused draw further down stays out of reach.
    const int64_t start = Store().PlayerData->diamond;
    // 1400 pays for a draw of one (100) and a draw of eleven (1000) and leaves 300 over the start:
    // enough for the merchant's product at 50, and short of another 1000 as long as the start is
    // below 700.
    ASSERT_EQ(test_support::ReadValue(NetManager::GetInt32Value(Call("grant", {{"rewards", {{{"type", 3}, {"idx", 0}, {"amount", 1400}}}}}).Root(),
                                        "resultCode")),
              1);
    ASSERT_TRUE(Run([&] { return Store().PlayerData->diamond == start + 1400; }, 15s)) << "the grant reloads the player";
    {
        SCOPED_TRACE("the fortune-teller: a draw of one and of eleven");
        UiLobbyBodyTownWindow* town = TownTab();
        ASSERT_NE(town, nullptr);
        town->OpenNpcWindow(NPC_CATEGORY_TYPE::FORTUNE_TELLER);
        UiTownGachaWindow* gacha = Root().UiTownGachaWindow();
        ASSERT_TRUE(gacha->IsOpen(false));
        Run([] { return false; }, 200ms);  // the new banners start before they take taps
        // The checks below expect one new entry for each card, so a costume drawn twice must still
        // add an entry: 1 after the first draw, 1 + 11 = 12 after the second.
        const size_t costumes = Store().CostumeDatas.size();
        Draw(false, 1);
        // 1400 - 100 = 1300. It is read without a wait, so the price must be in the store by the
        // time the result window has closed.
        EXPECT_EQ(Store().PlayerData->diamond, start + 1300);
        EXPECT_EQ(Store().CostumeDatas.size(), costumes + 1);
        ExpectStoreMatchesSnapshot("a draw of one");
        Draw(true, 11);
        // 1300 - 1000 = 300, which is also the balance the refused draw below relies on.
        EXPECT_EQ(Store().PlayerData->diamond, start + 300);
        EXPECT_EQ(Store().CostumeDatas.size(), costumes + 12);
        ExpectStoreMatchesSnapshot("a draw of eleven");
    }
    {
        SCOPED_TRACE("a draw the player cannot pay sends nothing");
        // The fortune-teller is still open from the block above, so its banner is looked up again
        // without going through the town tab.
        UiGachaBannerSlot* banner = Root().UiTownGachaWindow()->GachaCostumeWindow()->FindSlot(1);
        ASSERT_TRUE(probe->Tap(PathOf(&banner->MultiTryButton()->Owner()))) << probe->LastError();
        Confirm("다이아가 부족합니다.");
        // Something that should not happen needs time to show itself: half a second of frames
        // would let a result window open if a request had gone out after all.
        Run([] { return false; }, 500ms);
        EXPECT_FALSE(Root().UiTownGachaWindow()->GachaResultWindow()->IsOpen(false));
        // The comparison also catches a charge made on the server that the client never showed.
        ExpectStoreMatchesSnapshot("a refused draw");
        Root().UiTownGachaWindow()->Quit();
    }
    {
        SCOPED_TRACE("the merchant: a purchase through the buy popup");
        UiLobbyBodyTownWindow* town = TownTab();
        town->OpenNpcWindow(NPC_CATEGORY_TYPE::MERCHANT);
        UiTownShopWindow* shop = Root().UiTownShopWindow();
        // CurrentWindow is null until the counts are in, and the search below reads its grid, so
        // this wait has to come first.
        ASSERT_TRUE(Run([&] { return shop->CurrentWindow() != nullptr; }, 15s)) << "the bought counts arrive";
        EXPECT_EQ(shop->CurrentTabType(), UiTownShopWindow::TAB_TYPE::ITEM);
        Run([] { return false; }, 200ms);
        UiShopItemSlot* product = nullptr;
        // The product is found by its reward, item 101, and not by its position, so moving it in
        // the grid does not break the test. The loop does not stop at a hit: with two matches the
        // last one is tapped.
        for (UiShopItemSlot* slot : shop->CurrentWindow()->Grid()->ShownSlots())
            if (slot->CachedReward().RewardType == REWARD_TYPE::ITEM && slot->CachedReward().Index == 101) product = slot;
        ASSERT_NE(product, nullptr);
        ASSERT_TRUE(probe->Tap(PathOf(&product->Owner()))) << probe->LastError();
        UiShopBuyPopupWindow* popup = UiShopBuyPopupWindow::Instance();
        ASSERT_TRUE(popup->IsOpen(false));
        EXPECT_EQ(popup->RemainCountText()->Text(), "5 회");
        ASSERT_TRUE(probe->Tap(PathOf(&popup->BuyButton()->Owner()))) << probe->LastError();
        Confirm("구매 하시겠습니까?");
        // The label going from 5 to 4 is the sign that the purchase went through; the balance is
        // compared only after it.
        ASSERT_TRUE(Run([&] { return popup->RemainCountText()->Text() == "4 회"; }, 15s)) << "the purchase is counted";
        // 300 - 50 = 250.
        EXPECT_EQ(Store().PlayerData->diamond, start + 250);
        ExpectStoreMatchesSnapshot("a purchase");
        popup->Quit();
    }
    {
        SCOPED_TRACE("coupons: a good one, the same again, an unknown one");
        UiCouponPopupWindow* coupon = Root().UiCouponPopupWindow();
        coupon->Open();
        // The order matters: the first WELCOME uses the code up so that the second is refused. A
        // used code and an unknown one give the same text.
        const std::vector<std::pair<const char*, const char*>> codes{
            {"WELCOME", "메일함으로 보상이 지급되었습니다."},
            {"WELCOME", "이미 사용하거나 존재하지 않은 쿠폰입니다."},
            {"NOSUCHCODE", "이미 사용하거나 존재하지 않은 쿠폰입니다."}};
        for (const auto& [code, toast] : codes) {
            coupon->InputField()->SetText(code);
            coupon->OnClickReceive();
            const std::string expected = toast;
            EXPECT_TRUE(Run([&] { return Toast() == expected; }, 10s)) << code << ": " << Toast();
            // The second and third codes expect the same toast, so the old one must fade first;
            // otherwise the third check could pass on the text left by the second.
            Run([&] { return Toast().empty(); }, 3s);
        }
        coupon->Quit();
        ExpectStoreMatchesSnapshot("the coupons (their rewards wait in the mailbox)");
    }
    {
        SCOPED_TRACE("the daily free diamond, once");
        // The merchant's window was not closed above, only its buy popup, and the diamond window
        // is opened from it.
        UiTownShopWindow* shop = Root().UiTownShopWindow();
        shop->OnClickFreeDiamond();
        UiPurchaseDiamondWindow* window = UiPurchaseDiamondWindow::Instance();
        ASSERT_TRUE(window->IsOpen(false));
        EXPECT_EQ(window->CurrentState(), UiPurchaseDiamondWindow::FREE_STATE::CLAIMABLE);
        const int64_t before = Store().PlayerData->diamond;
        ASSERT_TRUE(probe->Tap(PathOf(&window->FreeButton()->Owner()))) << probe->LastError();
        // The state is checked before the wait for the diamonds, so the button must turn to
        // claimed without waiting for the new balance.
        EXPECT_EQ(window->CurrentState(), UiPurchaseDiamondWindow::FREE_STATE::CLAIMED);
        // Only a rise is required, so the size of the daily gift can change without touching this
        // test.
        ASSERT_TRUE(Run([&] { return Store().PlayerData->diamond > before; }, 15s)) << "the free diamonds arrive";
        ExpectStoreMatchesSnapshot("the free diamond");
        // Closing and opening again makes the window work out its state anew, which shows that the
        // claim is remembered beyond the tap.
        window->Quit();
        window->Open();
        EXPECT_EQ(window->CurrentState(), UiPurchaseDiamondWindow::FREE_STATE::CLAIMED) << "once a day";
    }
}

} // namespace
