// The gacha and shop screens drawn offscreen to PNG in portrait and landscape over the sample game's tables, kept
// in <build>/evidence/gacha/ and <build>/evidence/shop/ for people to look at: the gacha window, the rates popup,
// the result of a draw of eleven with every card turned, the shop on each tab, the buy popup and the coupon popup.
// The checks are pixel statistics only (the window's box is on the screen and carries more than its background).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "net/requests/NetGetSoldCount.h"
#include "screens/gacha/UiGachaBannerSlot.h"
#include "screens/gacha/UiGachaRatePopupWindow.h"
#include "screens/gacha/UiGachaResultWindow.h"
#include "screens/gacha/UiTownGachaWindow.h"
#include "screens/shop/UiCouponPopupWindow.h"
#include "screens/shop/UiPurchaseDiamondWindow.h"
#include "screens/shop/UiShopBuyPopupWindow.h"
#include "screens/shop/UiTownShopWindow.h"
#include "tests/support/ScreenshotSupport.h"

using namespace screenshot_test;

namespace {

namespace fs = std::filesystem;

// Gives each picture the same player, a way to choose the output folder, and one check for drawn
// content. The tests call the windows' own methods to reach a state, then save and measure the
// frame.
class GachaShopPicture : public PopupScreenshotTest {
protected:
    void SetUp() override {
        // The base set-up runs first, and the player's values are written over what it leaves
        // behind.
        PopupScreenshotTest::SetUp();
        UserManager::Instance().JobType = JOB_TYPE::FIGHTER;
        Player().level = 10;
        Player().diamond = 2400;
        Player().gold = 50000;
    }
    // `folder` belongs to the fixture and Draw receives just a name, so the folder must be set
    // before Draw is called. Creating it again is harmless, because create_directories accepts a
    // folder that already exists.
    fs::path DrawTo(const std::string& capability, const std::string& name) {
        folder = fs::path(CLIENT_BINARY_DIR) / "evidence" / capability;
        fs::create_directories(folder);
        return Draw(name);
    }
    /// The PNG shows the window's own box, and more than one colour in it.
    void ExpectDrawn(const fs::path& file, const engine::RectTransform& box) {
        const Shot shot(file);
        ASSERT_TRUE(shot.Ok()) << IMG_GetError();
        const SDL_Rect r = Box(box);
        // An empty box would have no pixels to take a share of, so the size is checked before the
        // colours.
        EXPECT_GT(r.w, 0);
        EXPECT_GT(r.h, 0);
        // Counts the pixels close to the background colour. The share must stay under 0.97, so
        // more than 3 % of the box has to differ: in a box of 400 by 300, that is more than 3,600
        // of 120,000 pixels.
        EXPECT_LT(shot.ShareNear(r, SDL_Color{0x16, 0x18, 0x1E, 0xFF}), 0.97) << "something is drawn on the window";
    }
    UiTownGachaWindow* Gacha() { return root->UiTownGachaWindow(); }
    // Opens the shop and passes it a sold-count reply built by hand, so the pictures do not depend
    // on a server. The reply follows Open, in the order a real answer would arrive, and a few
    // frames run before the shop is returned.
    UiTownShopWindow* OpenShop() {
        UiTownShopWindow* shop = root->UiTownShopWindow();
        shop->Open();
        NetGetSoldCount reply;
        reply.resultCode = 1;
        NetIntPairInfo sold;
        sold.first = 2;
        sold.second = 5;
        reply.soldCountList.push_back(sold);
        shop->OnReceiveGetSoldCount(reply);
        driver.Frames(3);
        return shop;
    }
    // Dereferences the component without a check, so it may be called only on objects that have a
    // RectTransform.
    static engine::RectTransform& RectOf(engine::SceneObject& object) { return *object.GetComponent<engine::RectTransform>(); }
};

// The window stays open between the two pictures and just the tab changes, so the second also
// shows that the first tab's banners have gone.
TEST_P(GachaShopPicture, GachaWindowOnEachTab) {
    Gacha()->Open();
    ExpectDrawn(DrawTo("gacha", "gacha-costume"), RectOf(Gacha()->Owner()));
    Gacha()->SetGroupWindowTab(UiTownGachaWindow::TAB_TYPE::EQUIPMENT);
    ExpectDrawn(DrawTo("gacha", "gacha-equipment"), RectOf(Gacha()->Owner()));
}

TEST_P(GachaShopPicture, RatesPopup) {
    Gacha()->Open();
    Gacha()->SetGroupWindowTab(UiTownGachaWindow::TAB_TYPE::EQUIPMENT);
    // The popup is reached through banner 2's rates button, so it is drawn with that banner's
    // group already set.
    Gacha()->GachaEquipmentWindow()->FindSlot(2)->OnClickPecerent();
    UiGachaRatePopupWindow* rates = UiGachaRatePopupWindow::Instance();
    // Measures the child named "panel" and not the popup's root, so the check looks at the visible
    // box itself.
    ExpectDrawn(DrawTo("gacha", "gacha-rates"), RectOf(*rates->Owner().Find("panel")));
}

TEST_P(GachaShopPicture, ResultOfElevenWithEveryCardTurned) {
    Gacha()->Open();
    std::vector<NetBagData> drawn;
    // Eleven ids to fill the row of gacha 6, mixed across several leading groups so that the
    // picture holds different kinds of cards.
    const std::vector<int32_t> ids{101001, 102003, 103002, 101004, 104001, 101006, 102007, 105002, 101008, 103005, 102001};
    for (int32_t id : ids) {
        NetBagData entry;
        // The size is read before the push, so the serials run from 5000 to 5010 without a repeat.
        entry.serial_code = 5000 + static_cast<int64_t>(drawn.size());
        entry.type = static_cast<int32_t>(BAG_TYPE::EQUIPMENT);
        entry.attr_idx = id;
        entry.amount = 1;
        drawn.push_back(entry);
    }
    Gacha()->SetGachaResult(drawn, 6);
    UiGachaResultWindow* result = Gacha()->GachaResultWindow();
    result->OnClickOpenAllCard();
    // Lets the first card begin its turn before skip is pressed; the rest then turn at the quicker
    // pace and the wait is shorter.
    driver.RunFor(0.2);
    result->OnClickSkipOpenAllCard();
    ASSERT_TRUE(driver.RunUntil([&] { return result->CurrentState() == UiGachaResultWindow::STATE_TYPE::RETRY_GACHA; }, 1200));
    // The picture is taken a little after the retry state is reached, not on the very frame in
    // which it changes.
    driver.RunFor(0.6);
    ExpectDrawn(DrawTo("gacha", "gacha-result-eleven"), RectOf(result->Owner()));
}

// The shop is opened once and its tabs are switched in place. Each tab is paired with its own file
// name, so the four pictures do not overwrite one another.
TEST_P(GachaShopPicture, ShopOnEachTab) {
    UiTownShopWindow* shop = OpenShop();
    const std::vector<std::pair<UiTownShopWindow::TAB_TYPE, const char*>> tabs{
        {UiTownShopWindow::TAB_TYPE::ITEM, "shop-item"}, {UiTownShopWindow::TAB_TYPE::MAILEAGE, "shop-mileage"},
        {UiTownShopWindow::TAB_TYPE::ARENA, "shop-arena"}, {UiTownShopWindow::TAB_TYPE::PACKAGE, "shop-package"}};
    for (const auto& [tab, name] : tabs) {
        shop->SetGroupWindowTab(tab);
        ExpectDrawn(DrawTo("shop", name), RectOf(shop->Owner()));
    }
}

TEST_P(GachaShopPicture, BuyPopup) {
    OpenShop();
    UiShopBuyPopupWindow* popup = UiShopBuyPopupWindow::Instance();
    // The product is set before Open, so the popup already has its content when it appears.
    popup->SetShopProductId(3, 0);
    popup->Open();
    ExpectDrawn(DrawTo("shop", "shop-buy-popup"), RectOf(*popup->Owner().Find("panel")));
}

// Two popups share one test, each with its own picture. The coupon field is filled first so that
// its picture shows typed text and not an empty field.
TEST_P(GachaShopPicture, CouponPopupAndFreeDiamond) {
    UiCouponPopupWindow* coupon = root->UiCouponPopupWindow();
    coupon->Open();
    coupon->InputField()->SetText("WELCOME");
    ExpectDrawn(DrawTo("shop", "shop-coupon-popup"), RectOf(*coupon->Owner().Find("panel")));
    // Closed before the next popup opens; otherwise the coupon popup would still be on the screen
    // in the second picture.
    coupon->Quit();
    UiPurchaseDiamondWindow* diamond = UiPurchaseDiamondWindow::Instance();
    diamond->Open();
    ExpectDrawn(DrawTo("shop", "shop-free-diamond"), RectOf(*diamond->Owner().Find("panel")));
}

// Runs each picture test once per orientation, with the orientation's name as the suffix.
INSTANTIATE_TEST_SUITE_P(Screens, GachaShopPicture, Orientations(),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
