// The market drawn offscreen in portrait and landscape: the browse tab with goods and an expanded equipment row,
// the goods list and a listing's detail, and the sell tab with its listings and the registration popup. The PNGs
// go to <build>/evidence/market/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "net/requests/NetMarketRequests.h"
#include "player/UserManager.h"
#include "screens/market/UiMarketGoods.h"
#include "screens/market/UiMarketSell.h"
#include "screens/market/UiMarketWindow.h"
#include "screens/town/UiTownMarketWindow.h"
#include "tests/support/ScreenshotSupport.h"
#include "ui/framework/MainUiController.h"

using namespace screenshot_test;

namespace {

namespace fs = std::filesystem;

// Draws the market's browse tab, goods list, listing detail and sell tab in each orientation, and
// checks where the content lies in the pictures. SetUp opens the market window with a known amount
// of gold. The tests build server replies from Listing and Info and hand them to the windows'
// receive handlers, so no market server is needed. Each test lets frames pass after changing a
// window, because cells and layout must be up to date before Draw saves the picture.
NetMarketData Listing(int64_t serial, GOODS_TYPE type, int32_t id, int32_t level, int32_t amount, int32_t price) {
    NetMarketData m;
    m.serial_code = serial;
    m.pid = 99;
    m.goods_type = static_cast<int32_t>(type);
    m.goods_attr_idx = id;
    m.goods_level = level;
    m.goods_amount = amount;
    m.price = price;
    m.tradeable = 3;
    m.option_idx_0 = 2;
    return m;
}

NetMarketCategoryInfo Info(int32_t id, int32_t level, int64_t price, int32_t count) {
    NetMarketCategoryInfo e;
    e.attrIdx = id;
    e.level = level;
    e.lowPrice = price;
    e.count = count;
    return e;
}

class MarketPictureTest : public PopupScreenshotTest {
protected:
    void SetUp() override {
        PopupScreenshotTest::SetUp();
        folder = fs::path(CLIENT_BINARY_DIR) / "evidence" / "market";
        fs::create_directories(folder);
        // The gold is set before the window opens, so the first drawing already has it. It exceeds
        // each single price used in these tests.
        UserManager::Instance().PlayerData->gold = 50000;
        market = root->UiTownMarketWindow();
        market->Open();
        driver.Frames(3);
    }
    UiMarketWindow& Browse() { return *dynamic_cast<UiMarketWindow*>(market->TabWindow(UiTownMarketWindow::STAT_TYPE::BUY)); }
    UiMarketSellWindow& Sell() { return *dynamic_cast<UiMarketSellWindow*>(market->TabWindow(UiTownMarketWindow::STAT_TYPE::SELL)); }
    // The node must exist under the window and carry a RectTransform, since the result is returned
    // as a reference.
    engine::RectTransform& Rect(UiBaseWindow& window, const char* node) {
        return *window.Owner().Find(node)->GetComponent<engine::RectTransform>();
    }
    UiTownMarketWindow* market = nullptr;
};

TEST_P(MarketPictureTest, TheBrowseTabWithGoods) {
    // The equipment type is chosen before the reply arrives, so that the tab is on equipment when
    // the sword category's entries come in.
    Browse().OnClickEquipTypeButton(0);
    NetGetMarketCategoryInfoList reply;
    reply.marketCategory = static_cast<int32_t>(MARKET_CATEGORY::SWORD);
    // The six entries cover four ids: 101001 appears at levels 0, 1 and 3, and the other ids
    // appear once.
    reply.infoList = {Info(101001, 0, 1200, 3), Info(101001, 1, 2500, 2), Info(101001, 3, 9800, 1), Info(101004, 0, 800, 4),
                      Info(101006, 0, 15000, 1), Info(101002, 2, 4300, 2)};
    Browse().OnGetMarketCategoryListInfo(reply);
    // The row views are looked up only after these frames, because the list has to lay out its new
    // data before the views are active.
    driver.Frames(2);
    // Views are reused and their order need not follow the data, so the first row is found by its
    // dataIndex. Expanding it changes the layout, hence the frames that follow.
    for (engine::RecyclingCellView* view : Browse().Controller()->ScrollRectEx()->ActiveCellViews())
        if (view->dataIndex == 0) static_cast<UiMarketInfoCellView*>(view)->ExpandToggle()->SetIsOn(true);
    driver.Frames(2);
    const fs::path file = Draw("market_browse");
    const Shot shot(file);
    ASSERT_TRUE(shot.Ok());
    const SDL_Rect list = Box(Rect(Browse(), "_uiMarketCellController"));
    EXPECT_GE(list.y, 0);
    EXPECT_LE(list.y + list.h, GetParam().height) << "the row list lies inside the screen";
    // The list must take more than a third of the screen's height, for example over 640 on a
    // screen 1920 high, so a collapsed list fails even when it lies inside the screen.
    EXPECT_GT(list.h, GetParam().height / 3);
}

TEST_P(MarketPictureTest, TheGoodsListAndAListingsDetail) {
    UiMarketGoodsListPopupWindow* list = root->UiMarketGoodsListPopupWindow();
    // The item and level are set before opening and match the listings in the reply below.
    list->SetGetListOption(101001, 3, 0);
    list->Open();
    NetGetMarketGoodsList page;
    page.page = 1;
    page.totalPage = 2;
    // The six listings have serials 10 to 15 and prices rising by 700, from 9800 to 13300, so the
    // rows can be told apart in the picture.
    for (int i = 0; i < 6; ++i) page.marketObjectList.push_back(Listing(10 + i, GOODS_TYPE::EQUIPMENT, 101001, 3, 1, 9800 + 700 * i));
    list->OnReceiveMarketGoodList(page);
    driver.Frames(2);
    const fs::path goods = Draw("market_goods_list");
    ExpectPanelWithContent(goods, Rect(*list, "panel"));
    // The goods list is closed first so that it does not remain behind the detail popup in the
    // second picture.
    list->Quit();

    UiMarketGoodPopupWindow* detail = root->UiMarketGoodPopupWindow();
    detail->SetEquipment(Listing(10, GOODS_TYPE::EQUIPMENT, 101001, 3, 1, 9800), nullptr);
    detail->SetBuyState();
    detail->Open();
    driver.Frames(2);
    const fs::path file = Draw("market_listing_detail");
    ExpectPanelWithContent(file, Rect(*detail, "panel"));
}

TEST_P(MarketPictureTest, TheSellTabWithTheRegistrationPopup) {
    // The sell tab is selected before its reply is passed in, so that the listings are laid out in
    // the tab being drawn.
    market->SetMainMarketWindow(static_cast<int>(UiTownMarketWindow::STAT_TYPE::SELL));
    NetGetMyMarketGoodsList mine;
    mine.marketObjectList = {Listing(41, GOODS_TYPE::COSTUME, 20101, 0, 1, 3000), Listing(42, GOODS_TYPE::ITEM, 101, 0, 5, 1200)};
    Sell().OnReceiveMyGetMakretList(mine);
    driver.Frames(2);
    UiMarketRegisterPopupWindow* registration = root->UiMarketRegisterPopupWindow();
    NetBagData ticket;
    ticket.serial_code = 61;
    ticket.type = static_cast<int32_t>(BAG_TYPE::ITEM);
    ticket.attr_idx = 101;
    ticket.amount = 4;
    ticket.tradeable = 1;
    // The bag entry is set before the popup opens, and OnClickPlus comes after, when there is an
    // entry to work on.
    registration->SetBagInfo(ticket);
    registration->Open();
    registration->OnClickPlus();
    // The text is set without a notification, so OnSelectInputText is called by hand to make the
    // popup handle the new price.
    registration->PriceField()->SetTextWithoutNotify("1500");
    registration->OnSelectInputText();
    driver.Frames(2);
    const fs::path file = Draw("market_sell_register");
    ExpectPanelWithContent(file, Rect(*registration, "panel"));
}

// Every test runs once per orientation, and the orientation's name is the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Screens, MarketPictureTest, Orientations(),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
