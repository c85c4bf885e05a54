// The market's screens on the sample tables: the browse tab's strips, rows and level lines; the goods list's
// pages, own listings and purchase; the listing line texts; the sales collection; the sell tab's listings,
// recall and inventory choices; the sell popup's details and the registration's count and price.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "net/requests/NetMarketRequests.h"
#include "player/UserManager.h"
#include "player/inventory/InventorySlotData.h"
#include "screens/market/UiMarketGoods.h"
#include "screens/market/UiMarketSell.h"
#include "screens/market/UiMarketWindow.h"
#include "screens/town/UiTownMarketWindow.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SentRequests.h"
#include "tests/support/SharedUiTestSupport.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiBaseDynamicMenuTab.h"
#include "ui/framework/UiMessagePopupWindow.h"
#include "ui/framework/UiSimpleMessagePopupWindow.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"
#include "ui/widgets/UiPage.h"

using namespace ui_test;

namespace {

// Hands hand-built replies to the market windows' own handlers and reads back labels, slots and
// gold, while SentRequests catches the JSON bodies of what the windows would send. The fixture
// makes the player number 7 with 1000 gold, which separates own listings from others and gives the
// purchase and collection tests their starting sum. Windows that ask for data on opening get a few
// frames so that this request is over before the test's reply or recorder comes in. Actions that
// need confirming follow one path: press a line, answer the shared message popup, check the
// request, then deliver a refused and an accepted reply.
constexpr int32_t kSword = 101001;   // 일반 검, fighters only
constexpr int32_t kHelmet = 101004;  // 일반 투구
constexpr int32_t kHair = 20101;     // 일반 머리
constexpr int32_t kTicket = 101;     // 의상 뽑기권, tradeable
constexpr int64_t kMe = 7;

// The fixed values show up in the expected texts: amount 5 as "x 5", level 3 as "+3" and tradeable
// 2 as the trades left. The default seller, 99, is not the player, so such a listing can be
// bought; pass kMe for an own one.
NetMarketData Listing(int64_t serial, GOODS_TYPE type, int32_t id, int32_t price, int64_t seller = 99) {
    NetMarketData m;
    m.serial_code = serial;
    m.pid = seller;
    m.name = "<color=red>판매자</color>";
    m.goods_type = static_cast<int32_t>(type);
    m.goods_attr_idx = id;
    m.goods_amount = 5;
    m.goods_level = 3;
    m.price = price;
    m.tradeable = 2;
    return m;
}

// An entry stands for one goods at one level. Several entries with the same id end up in a single
// row of the browse tab.
NetMarketCategoryInfo MarketInfo(int32_t id, int32_t level, int64_t price, int32_t count) {
    NetMarketCategoryInfo e;
    e.attrIdx = id;
    e.level = level;
    e.lowPrice = price;
    e.count = count;
    return e;
}

NetBagData Bag(int64_t serial, BAG_TYPE type, int32_t id, int32_t amount = 1) {
    NetBagData b;
    b.serial_code = serial;
    b.type = static_cast<int32_t>(type);
    b.attr_idx = id;
    b.amount = amount;
    b.tradeable = 1;
    return b;
}

// A missing label gives a text that no test expects, so the comparison fails with a readable
// message instead of the test crashing.
std::string Text(engine::Label* label) { return label ? label->Text() : "<none>"; }

class MarketTest : public SharedUiTest {
protected:
    void SetUp() override {
        SharedUiTest::SetUp();
        root = &LoadMainScene();
        // Sets the values the tests compare with: listings whose seller is this Pid count as the
        // player's own, and 1000 is the gold that must survive a refused purchase.
        UserManager::Instance().Pid = kMe;
        UserManager::Instance().PlayerData->gold = 1000;
        market = root->UiTownMarketWindow();
        ASSERT_NE(market, nullptr);
    }
    // This accessor and the two below turn the tab's base pointer into its concrete window. They
    // read the market pointer, so they can be used only once SetUp has found it.
    UiMarketWindow& Browse() { return *dynamic_cast<UiMarketWindow*>(market->TabWindow(UiTownMarketWindow::STAT_TYPE::BUY)); }
    UiMarketSellWindow& Sell() { return *dynamic_cast<UiMarketSellWindow*>(market->TabWindow(UiTownMarketWindow::STAT_TYPE::SELL)); }
    UiMarketPaymentWindow& Payment() {
        return *dynamic_cast<UiMarketPaymentWindow*>(market->TabWindow(UiTownMarketWindow::STAT_TYPE::PAYMENT));
    }
    // The views in use need not come in list order, so they are sorted by data index and rows[0]
    // is the first entry. Fetch them again after the layout changes, because a view can then serve
    // another entry.
    std::vector<UiMarketInfoCellView*> Rows() {
        std::vector<UiMarketInfoCellView*> rows;
        for (engine::RecyclingCellView* view : Browse().Controller()->ScrollRectEx()->ActiveCellViews())
            rows.push_back(static_cast<UiMarketInfoCellView*>(view));
        std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->dataIndex < b->dataIndex; });
        return rows;
    }
    /// The browse tab showing the reply `entries` for `category`.
    void ShowCategory(MARKET_CATEGORY category, std::vector<NetMarketCategoryInfo> entries) {
        market->Open();
        NetGetMarketCategoryInfoList reply;
        reply.marketCategory = static_cast<int32_t>(category);
        reply.infoList = std::move(entries);
        Browse().OnGetMarketCategoryListInfo(reply);
        // The rows are built from the reply while frames run, so Rows is read only after these.
        driver.Frames(2);
    }
    static UiMessagePopupWindow& Message() { return *UiMessagePopupWindow::Instance(); }
    static bool MessageOpen() { return UiMessagePopupWindow::Instance()->IsOpen(false); }
    // Gives an empty string both when no toast exists and when it is closed, so a test can expect
    // "" to say that none was shown.
    static std::string Toast() {
        auto* toast = UiSimpleMessagePopupWindow::Instance();
        return toast && toast->IsOpen(false)
                   ? engine::FindNamedDescendant(toast->Owner(), "textMessage")->GetComponent<engine::Label>()->Text()
                   : "";
    }
    UiMarketGoodsListPopupWindow& GoodsList() { return *root->UiMarketGoodsListPopupWindow(); }

    MainUiController* root = nullptr;
    UiTownMarketWindow* market = nullptr;
};

// ---- browse ----

TEST_F(MarketTest, TheStripFollowsTheMainButtonAndEmptiesWhenASubCategoryIsAsked) {
    market->Open();
    EXPECT_EQ(market->CurrentTabWindow(), &Browse());
    EXPECT_EQ(Browse().SelectState(), UiMarketWindow::MARKET_SELECT_STATE::NoneSelect);
    struct Case { int index; std::vector<std::string> labels; };
    // Button 2 comes last on purpose: its strip holds the ring category, which is pressed right
    // after the loop. Going from six labels to three also shows that old slots don't stay behind.
    for (const Case& c : {Case{1, {"머리 보호구: 전사", "머리 보호구: 궁수", "머리 보호구: 마법사", "가슴 보호구: 전사", "가슴 보호구: 궁수",
                                   "가슴 보호구: 마법사"}},
                          Case{4, {"소모품", "스크롤", "재료"}}, Case{2, {"반지", "귀걸이", "목걸이"}}}) {
        Browse().OnClickEquipTypeButton(c.index);
        std::vector<std::string> labels;
        // Children of the strip that are not sub-category slots are passed over and add no label.
        for (const auto& slot : Browse().SubCategoryTab()->SubTabInstances())
            if (auto* s = dynamic_cast<UiMarketSubCategorySlot*>(slot.Get())) labels.push_back(Text(s->Label()));
        EXPECT_EQ(labels, c.labels) << "main button " << c.index;
    }
    // The recorder starts only after the main buttons were pressed, so the one body it must hold
    // belongs to the sub-category.
    SentRequests<NetGetMarketCategoryInfoList> sent;
    Browse().SubCategoryTab()->OnClickTabButton(static_cast<int>(MARKET_CATEGORY::RING));
    EXPECT_EQ(Browse().SelectState(), UiMarketWindow::MARKET_SELECT_STATE::Loading);
    EXPECT_TRUE(Browse().SubCategoryTab()->SubTabInstances().empty()) << "a main button is chosen again for the next one";
    EXPECT_EQ(sent.Bodies(driver), std::vector<std::string>{R"(getMarketCategoryInfoList {"marketCategory":17})"});
}

TEST_F(MarketTest, RowsShowTheirLowestPriceAndCountAndAnEquipmentRowExpandsIntoLevelLines) {
    // Three entries make two rows, as both sword levels share one. Its count is 2 + 3 = 5, and its
    // lowest price is 1500000 because the price 0 of level 0 is passed over.
    ShowCategory(MARKET_CATEGORY::SWORD, {MarketInfo(kSword, 0, 0, 2), MarketInfo(kSword, 2, 1500000, 3), MarketInfo(kHelmet, 0, 900, 1)});
    EXPECT_EQ(Browse().SelectState(), UiMarketWindow::MARKET_SELECT_STATE::ShowList);
    std::vector<UiMarketInfoCellView*> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Text(rows[0]->NameLabel()), "일반 검");
    EXPECT_EQ(Text(rows[0]->PriceLabel()), "1500000") << "plain digits, and an unpriced level does not count";
    EXPECT_EQ(Text(rows[0]->CountLabel()), "목록 보기 ( 5 )");
    // Equipment shows the toggle and hides the detail button; the costume test below expects the
    // toggle hidden.
    EXPECT_TRUE(rows[0]->ExpandToggle()->Owner().ActiveSelf());
    EXPECT_FALSE(rows[0]->DetailButton()->Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(Browse().Controller()->GetCellSize(0), 200);

    // Two levels make the cell 200 + 2 * 150 = 500 high. The size comes from the controller, and
    // the rows are fetched anew before the level lines are read.
    rows[0]->ExpandToggle()->SetIsOn(true);
    driver.Frames(2);
    EXPECT_FLOAT_EQ(Browse().Controller()->GetCellSize(0), 500) << "200 and 150 per level";
    rows = Rows();
    ASSERT_EQ(rows[0]->LevelSlots().size(), 2u);
    // The level-0 line shows no "+0", only the leading space that stands before the name.
    EXPECT_EQ(Text(rows[0]->LevelSlots()[0]->NameLabel()), " 일반 검");
    EXPECT_EQ(Text(rows[0]->LevelSlots()[1]->NameLabel()), " +2 일반 검");
    EXPECT_EQ(Text(rows[0]->LevelSlots()[1]->CountLabel()), "목록 보기 ( 3 )");
    SentRequests<NetGetMarketGoodsList> sent;
    // The second line is level 2, and that level, not its position 1, must reach the request
    // together with the first page.
    rows[0]->LevelSlots()[1]->GetButton()->OnClick().Invoke();
    EXPECT_TRUE(GoodsList().IsOpen(false));
    EXPECT_EQ(sent.Bodies(driver),
              std::vector<std::string>{
                  R"(getMarketGoodsList {"attrIdx":101001,"level":2,"page":1,"countPerPage":10,"sortReverse":0})"});

    Browse().OnChangeDropDownList(1);
    driver.Frames(2);
    EXPECT_EQ(Browse().Controller()->CurrentSortOrder(), UIMarketCellController::SortOrder::Higher);
}

TEST_F(MarketTest, ACostumeRowNeverExpandsAndItsButtonOpensTheListAtLevelZero) {
    // A costume has no level lines, so its count appears on the detail button's label and the
    // button itself asks for level 0.
    ShowCategory(MARKET_CATEGORY::LOOK_HAIR, {MarketInfo(kHair, 0, 300, 4)});
    std::vector<UiMarketInfoCellView*> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0]->ExpandToggle()->Owner().ActiveSelf());
    EXPECT_EQ(Text(rows[0]->DetailLabel()), "목록 보기 ( 4 )");
    SentRequests<NetGetMarketGoodsList> sent;
    rows[0]->DetailButton()->OnClick().Invoke();
    EXPECT_EQ(sent.Bodies(driver),
              std::vector<std::string>{
                  R"(getMarketGoodsList {"attrIdx":20101,"level":0,"page":1,"countPerPage":10,"sortReverse":0})"});
}

TEST_F(MarketTest, GoodsUnknownToThisClientAreSkippedWithALogLineAndTheRestShow) {
    LogCapture log;
    // The unknown goods come first, so the test also shows that skipping them doesn't end the loop
    // over the reply. The capture above has to be in place before the reply arrives.
    ShowCategory(MARKET_CATEGORY::SWORD, {MarketInfo(999999, 0, 100, 1), MarketInfo(kSword, 1, 200, 1)});
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Text(Rows()[0]->NameLabel()), "일반 검");
    EXPECT_TRUE(log.Contains("999999"));
    // The second reply arrives with a row still on screen; an empty one has to remove that row and
    // switch the state.
    ShowCategory(MARKET_CATEGORY::SWORD, {});
    EXPECT_EQ(Browse().SelectState(), UiMarketWindow::MARKET_SELECT_STATE::Empty);
    EXPECT_TRUE(Rows().empty());
}

// ---- goods list ----

struct LineCase {
    // Becomes part of the test's name, so it must be unique and free of spaces.
    const char* name;
    NetMarketData listing;
    std::string nameText, option, price;
};

class MarketLines : public MarketTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(MarketLines, ALineShowsItsGoods) {
    const LineCase& c = GetParam();
    // The goods are set before Open, since opening the list already asks for its first page with
    // them. The reply that follows is handed over directly.
    GoodsList().SetGetListOption(c.listing.goods_attr_idx, 0, 0);
    GoodsList().Open();
    NetGetMarketGoodsList reply;
    reply.page = reply.totalPage = 1;
    reply.marketObjectList = {c.listing};
    GoodsList().OnReceiveMarketGoodList(reply);
    ASSERT_EQ(GoodsList().Slots().size(), 1u);
    // The slots are keyed by serial; with exactly one asserted above, the first is the line in
    // question.
    UiMarketGoodSlot* line = GoodsList().Slots().begin()->second.Get();
    EXPECT_EQ(Text(line->NameLabel()), c.nameText);
    EXPECT_EQ(Text(line->OptionLabel()), c.option);
    EXPECT_EQ(Text(line->PriceLabel()), c.price);
}

// Here prices are grouped, 1234567 as "1,234,567", unlike the plain digits of the browse rows, and
// 0 leaves the label empty. Only equipment shows its level and only the item shows its amount. The
// item reads as unlimited although its listing also carries tradeable 2.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MarketLines,
    ::testing::Values(LineCase{"Costume", Listing(1, GOODS_TYPE::COSTUME, kHair, 1500), " 일반 머리", "남은 거래가능 횟수 : 2", "1,500"},
                      LineCase{"Equipment", Listing(1, GOODS_TYPE::EQUIPMENT, kSword, 700), " +3 일반 검", "남은 거래가능 횟수 : 2", "700"},
                      LineCase{"ItemIsAlwaysUnlimited", Listing(1, GOODS_TYPE::ITEM, kTicket, 1234567), "의상 뽑기권 x 5",
                               "남은 거래가능 횟수 : 무한", "1,234,567"},
                      LineCase{"PriceZeroShowsNothing", Listing(1, GOODS_TYPE::COSTUME, kHair, 0), " 일반 머리", "남은 거래가능 횟수 : 2", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MarketTest, OwnListingsAreNeverBoughtAndAnotherIsBoughtAfterConfirming) {
    GoodsList().SetGetListOption(kHair, 0, 0);
    GoodsList().Open();
    NetGetMarketGoodsList page;
    page.page = page.totalPage = 1;
    // Listing 11 has the player as seller and 12 the default one, so the two differ in who may buy
    // them.
    page.marketObjectList = {Listing(11, GOODS_TYPE::COSTUME, kHair, 300, kMe), Listing(12, GOODS_TYPE::COSTUME, kHair, 400)};
    GoodsList().OnReceiveMarketGoodList(page);
    SentRequests<NetBuyMarketGoods> sent;
    GoodsList().Slots().at(11)->GetButton()->OnClick().Invoke();
    EXPECT_EQ(Text(Message().TextMessage()), "자신이 등록한 물품은 구매할 수 없습니다.");
    // The same popup serves every question, so OK is pressed here to show that on an own listing
    // it only closes the notice and sends nothing.
    Message().OnClickOk();
    EXPECT_TRUE(sent.Bodies(driver).empty());

    GoodsList().Slots().at(12)->GetButton()->OnClick().Invoke();
    EXPECT_EQ(Text(Message().TextMessage()), "물품을 구매하시겠습니까?");
    // Cancel and OK are tried on the same line: a cancelled question sends nothing and leaves the
    // line ready to be pressed again.
    Message().OnClickCancel();
    EXPECT_TRUE(sent.Bodies(driver).empty());
    GoodsList().Slots().at(12)->GetButton()->OnClick().Invoke();
    Message().OnClickOk();
    EXPECT_EQ(sent.Bodies(driver), std::vector<std::string>{R"(buyMarketGoods {"marketSerialCode":12})"});

    NetBuyMarketGoods refused;
    refused.resultCode = 52;
    refused.marketSerialCode = 12;
    GoodsList().OnReceiveBuyGoodsList(refused);
    EXPECT_EQ(GoodsList().Slots().size(), 2u) << "a refused purchase changes nothing";
    EXPECT_EQ(UserManager::Instance().QuorelGold(), 1000);

    // Serial 77 has no line on this page. The purchase still counts: the gold becomes the reply's
    // 800, while both lines stay.
    NetBuyMarketGoods other;
    other.resultCode = 1;
    other.marketSerialCode = 77;
    other.goods = Bag(501, BAG_TYPE::COSTUME, kHair);
    other.updatedGold = 800;
    GoodsList().OnReceiveBuyGoodsList(other);
    EXPECT_EQ(GoodsList().Slots().size(), 2u) << "a listing of another page removes no line";
    EXPECT_EQ(UserManager::Instance().QuorelGold(), 800);

    NetBuyMarketGoods bought;
    bought.resultCode = 1;
    bought.marketSerialCode = 12;
    bought.goods = Bag(502, BAG_TYPE::COSTUME, kHair);
    // The gold is set to the sum in the reply, not worked out from the price on the line.
    bought.updatedGold = 400;
    GoodsList().OnReceiveBuyGoodsList(bought);
    EXPECT_EQ(GoodsList().Slots().count(12), 0u);
    EXPECT_EQ(UserManager::Instance().QuorelGold(), 400);
    EXPECT_FALSE(root->UiRewardPopupWindow()->ItemSlots().empty()) << "the bought goods wait in the reward popup";
}

TEST_F(MarketTest, PagesOfTheGoodsList) {
    GoodsList().SetGetListOption(kHair, 0, 0);
    GoodsList().Open();
    driver.Frames(3);  // the first page's request ends unsent
    // Looks up a page button by its object name and tells whether it can be pressed.
    const auto arrow = [&](const char* name) {
        return engine::FindNamedDescendant(GoodsList().Owner(), name)->GetComponent<engine::Button>()->Interactable();
    };
    const auto label = [&] { return Text(engine::FindNamedDescendant(GoodsList().Owner(), "pageLabel")->GetComponent<engine::Label>()); };
    // A reply left at its defaults has page 0 of 0, which must turn both arrows off.
    NetGetMarketGoodsList empty;
    GoodsList().OnReceiveMarketGoodList(empty);
    EXPECT_EQ(label(), "0 / 0");
    EXPECT_FALSE(arrow("pageLeft"));
    EXPECT_FALSE(arrow("pageRight"));
    NetGetMarketGoodsList second;
    // Page 2 of 3 has a neighbour on each side, so both arrows are on, and one step forward asks
    // for page 3.
    second.page = 2;
    second.totalPage = 3;
    second.marketObjectList = {Listing(1, GOODS_TYPE::COSTUME, kHair, 10)};
    GoodsList().OnReceiveMarketGoodList(second);
    EXPECT_EQ(label(), "2 / 3");
    EXPECT_TRUE(arrow("pageLeft"));
    EXPECT_TRUE(arrow("pageRight"));
    SentRequests<NetGetMarketGoodsList> sent;
    GoodsList().PageHandler()->OnClickArrow(+1);
    EXPECT_TRUE(GoodsList().Slots().empty()) << "a page change clears the lines";
    EXPECT_EQ(sent.Bodies(driver),
              std::vector<std::string>{
                  R"(getMarketGoodsList {"attrIdx":20101,"level":0,"page":3,"countPerPage":10,"sortReverse":0})"});
}

// ---- sales collection ----

TEST_F(MarketTest, ASoldListingIsCollectedForItsGold) {
    market->Open();
    market->SetMainMarketWindow(static_cast<int>(UiTownMarketWindow::STAT_TYPE::PAYMENT));
    driver.Frames(3);  // the tab's own request ends unsent first
    NetMarketData sealed = Listing(31, GOODS_TYPE::EQUIPMENT, kSword, 2500);
    // The two sold listings differ in their option indices: all four set to 4 gives the red text,
    // while the untouched defaults of listing 30 give the other one.
    sealed.option_idx_0 = sealed.option_idx_1 = sealed.option_idx_2 = sealed.option_idx_3 = 4;
    NetGetMyMarketGoodsSoldList sold;
    sold.marketObjectList = {Listing(30, GOODS_TYPE::COSTUME, kHair, 1200), sealed};
    Payment().OnReceiveMyGetMakretSoldList(sold);
    ASSERT_EQ(Payment().Slots().size(), 2u);
    EXPECT_EQ(Text(Payment().Slots().at(30)->OptionLabel()), "인첸트 가능");
    EXPECT_EQ(Text(Payment().Slots().at(31)->OptionLabel()), "<color=red>인첸트 불가능</color>");
    EXPECT_EQ(Text(Payment().Slots().at(31)->NameLabel()), " +3 일반 검");

    SentRequests<NetBringSaleGold> sent;
    // The question names the listing's price, 1200, in plain digits. Nothing is sent until OK is
    // pressed.
    Payment().Slots().at(30)->GetButton()->OnClick().Invoke();
    EXPECT_EQ(Text(Message().TextMessage()), "물품을 회수하시겠습니까? \n 1200 쿼렐 골드를 획득 할 수 있습니다.");
    Message().OnClickOk();
    EXPECT_EQ(sent.Bodies(driver), std::vector<std::string>{R"(bringSaleGold {"marketSerialCode":30})"});
    NetBringSaleGold refused;
    refused.resultCode = 52;
    refused.marketSerialCode = 30;
    Payment().OnBringSaleGold(refused);
    EXPECT_EQ(Payment().Slots().size(), 2u);
    NetBringSaleGold collected;
    collected.resultCode = 1;
    collected.marketSerialCode = 30;
    // The reply's 2200 is the starting 1000 plus the price of 1200. The refused reply before it
    // left both lines in place.
    collected.updatedGold = 2200;
    Payment().OnBringSaleGold(collected);
    EXPECT_EQ(Payment().Slots().count(30), 0u);
    EXPECT_EQ(UserManager::Instance().QuorelGold(), 2200);
}

// ---- sell tab ----

TEST_F(MarketTest, TheSellTabListsAndRecallsListings) {
    market->Open();
    // The recorder is made before the tab is switched, because here the request that the tab sends
    // on opening is itself under test.
    SentRequests<NetGetMyMarketGoodsList> listed;
    market->SetMainMarketWindow(static_cast<int>(UiTownMarketWindow::STAT_TYPE::SELL));
    EXPECT_EQ(listed.Bodies(driver), std::vector<std::string>{"getMyMarketGoodsList {}"});
    EXPECT_NE(Sell().Inventory(), nullptr) << "the all-goods inventory is docked";
    // Lets the tab's own request finish, so that its outcome cannot arrive after the list given
    // below and replace it.
    driver.Frames(3);
    NetGetMyMarketGoodsList mine;
    mine.marketObjectList = {Listing(41, GOODS_TYPE::COSTUME, kHair, 100, kMe), Listing(42, GOODS_TYPE::ITEM, kTicket, 300, kMe)};
    Sell().OnReceiveMyGetMakretList(mine);
    // The first number is the count of own listings just received, the second the limit shown
    // beside it.
    EXPECT_EQ(Text(Sell().CountLabel()), "판매중 목록 ( 2 / 5 )");
    SentRequests<NetUnregisterGoodsFromMarket> sent;
    Sell().Slots().at(42)->GetButton()->OnClick().Invoke();
    EXPECT_EQ(Text(Message().TextMessage()), "물품을 회수하시겠습니까?");
    Message().OnClickOk();
    EXPECT_EQ(sent.Bodies(driver), std::vector<std::string>{R"(unregisterGoodsFromMarket {"serialCode":42})"});
    NetUnregisterGoodsFromMarket refused;
    refused.resultCode = 52;
    refused.serialCode = 42;
    Sell().OnUnregisterFormMarket(refused);
    EXPECT_EQ(Sell().Slots().size(), 2u) << "a refused recall keeps the line";
    NetUnregisterGoodsFromMarket back;
    // Only this code takes the line away; the refused reply above carried the same serial and
    // changed nothing.
    back.resultCode = 1;
    back.serialCode = 42;
    Sell().OnUnregisterFormMarket(back);
    EXPECT_EQ(Sell().Slots().count(42), 0u);

    SentRequests<NetGetMyMarketGoodsList> again;
    market->OnMyGoodsRegisted();
    EXPECT_EQ(again.Bodies(driver), std::vector<std::string>{"getMyMarketGoodsList {}"}) << "a registration asks again";
    market->SetMainMarketWindow(static_cast<int>(UiTownMarketWindow::STAT_TYPE::BUY));
    market->OnMyGoodsRegisted();
    // Bodies gives what was sent since it was last read. The earlier request was already taken out
    // above, so an empty result means that this second registration asked for nothing.
    EXPECT_TRUE(again.Bodies(driver).empty()) << "not while another tab shows";
}

// One kind of inventory slot and what choosing it must open: a toast, a message, the sell popup
// or, with all left empty, nothing.
struct ChoiceCase {
    const char* name;
    // A function and not a ready slot, because the slot keeps the address of a bag entry that
    // exists only inside the test.
    std::function<std::unique_ptr<InventorySlotData>(const NetBagData&)> slot;
    std::string toast, message;
    bool sellPopup;
};

class MarketChoices : public MarketTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(MarketChoices, WhatChoosingAnInventoryEntryOpens) {
    const ChoiceCase& c = GetParam();
    market->Open();
    market->SetMainMarketWindow(static_cast<int>(UiTownMarketWindow::STAT_TYPE::SELL));
    // The same ticket entry serves every case, even the equipment and costume ones, so the outcome
    // depends on the slot's type and flags and not on the entry. It is declared before the slot,
    // which points to it, and so outlives it.
    const NetBagData entry = Bag(61, BAG_TYPE::ITEM, kTicket, 3);
    std::unique_ptr<InventorySlotData> slot = c.slot(entry);
    Sell().OnSelectInventory(slot.get());
    EXPECT_EQ(Toast(), c.toast);
    // The text is read only while the popup is open; a closed one counts as an empty message.
    EXPECT_EQ(MessageOpen() ? Text(Message().TextMessage()) : "", c.message);
    EXPECT_EQ(root->UiMarketSellPopupWindow()->IsOpen(false), c.sellPopup);
}

// This helper and the two below store the address of the entry, so the caller must keep the entry
// alive as long as the slot.
std::unique_ptr<InventorySlotData> Item(const NetBagData& e, bool tradable) {
    auto slot = std::make_unique<ItemInventorySlotData>();
    slot->ItemDatas.push_back(&e);
    slot->Tradable = tradable;
    return slot;
}
std::unique_ptr<InventorySlotData> Equipment(const NetBagData& e, bool worn) {
    auto slot = std::make_unique<EquipmentInventorySlotData>();
    slot->EquipmentDatas.push_back(&e);
    // Marked tradeable, so that in the worn case only the worn flag can stop the sale.
    slot->Tradeable = 1;
    slot->IsEquiped = worn;
    return slot;
}
std::unique_ptr<InventorySlotData> Costume(const NetBagData& e, bool worn) {
    auto slot = std::make_unique<CostumeInventorySlotData>();
    slot->CostumeDatas.push_back(&e);
    slot->Tradeable = 1;
    slot->IsEquip = worn;
    return slot;
}

// Goods that cannot be traded give a toast, while worn ones give a message to be confirmed, and
// neither opens the sell popup. A skill slot is passed over without any notice.
INSTANTIATE_TEST_SUITE_P(
    Slots, MarketChoices,
    ::testing::Values(
        ChoiceCase{"Tradeable", [](const NetBagData& e) { return Item(e, true); }, "", "", true},
        ChoiceCase{"NotTradeable", [](const NetBagData& e) { return Item(e, false); }, "거래가 불가능한 물품입니다.", "", false},
        ChoiceCase{"WornEquipment", [](const NetBagData& e) { return Equipment(e, true); }, "", "장착 중인 장비는 판매할 수 없습니다.", false},
        ChoiceCase{"WornCostume", [](const NetBagData& e) { return Costume(e, true); }, "", "장착 중인 코스튬은 판매할 수 없습니다.", false},
        ChoiceCase{"Skill", [](const NetBagData&) { return std::unique_ptr<InventorySlotData>(new SkillInventorySlotData()); }, "", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MarketTest, TheSellPopupGoesOnToTheRegistration) {
    market->Open();
    market->SetMainMarketWindow(static_cast<int>(UiTownMarketWindow::STAT_TYPE::SELL));
    const NetBagData entry = Bag(61, BAG_TYPE::ITEM, kTicket, 3);
    auto slot = Item(entry, true);
    Sell().OnSelectInventory(slot.get());
    UiMarketSellPopupWindow* popup = root->UiMarketSellPopupWindow();
    EXPECT_EQ(Text(popup->NameLabel()), "의상 뽑기권");
    EXPECT_EQ(Text(popup->JobLabel()), "-");
    // The sell button closes this popup and hands the chosen entry on: the registration must hold
    // serial 61 in its cached data. The count starts at 1 although three are held.
    popup->GetSellButton()->OnClick().Invoke();
    EXPECT_FALSE(popup->IsOpen(false));
    UiMarketRegisterPopupWindow* registration = root->UiMarketRegisterPopupWindow();
    ASSERT_TRUE(registration->IsOpen(false));
    // The cached entry is optional, so its presence is asserted before it is read.
    ASSERT_TRUE(registration->CachedBagData().has_value());
    EXPECT_EQ(registration->CachedBagData()->serial_code, 61);
    EXPECT_EQ(Text(registration->CountLabel()), "1");
}

TEST_F(MarketTest, EquipmentDetailsShowTheJobAndTheMasteryGain) {
    UserManager& user = UserManager::Instance();
    // The sword is for fighters only, so with a mage as the player the job label has to turn red.
    user.PlayerData->job = static_cast<int32_t>(JOB_TYPE::MAGE);
    UiMarketSellPopupWindow* popup = root->UiMarketSellPopupWindow();
    struct Case { int level; bool gain; };
    for (const Case& c : {Case{1, true}, Case{100, false}}) {
        // Each round starts from an empty list; otherwise the sword would have two mastery entries
        // in the second round.
        user.MasteryDatas.clear();
        auto mastery = std::make_unique<NetMasteryData>();
        mastery->attr_idx = kSword;
        mastery->level = c.level;
        user.MasteryDatas.push_back(std::move(mastery));
        // The data is set before Open and the popup closed at the end of each round, so the second
        // round shows the new mastery level.
        popup->SetBagData(Bag(71, BAG_TYPE::EQUIPMENT, kSword), false);
        popup->Open();
        EXPECT_NE(Text(popup->JobLabel()).find("<color=red>"), std::string::npos) << "a fighter's sword for a mage";
        EXPECT_EQ(Text(popup->LevelLabel()), "LV." + std::to_string(c.level));
        ASSERT_FALSE(popup->StatLines().empty());
        // The green colour in the first stat line marks the gain. It is there at mastery 1 and
        // gone at 100, where the line shows no further increase.
        EXPECT_EQ(Text(popup->StatLines()[0].Get()).find("#7EFF00") != std::string::npos, c.gain) << "mastery " << c.level;
        popup->Quit();
    }
}

TEST_F(MarketTest, TheRegistrationChecksCountAndPriceWhenPressed) {
    UiMarketRegisterPopupWindow* popup = root->UiMarketRegisterPopupWindow();
    popup->SetBagInfo(Bag(81, BAG_TYPE::ITEM, kTicket, 3));
    popup->Open();
    EXPECT_EQ(Text(popup->NameLabel()).find("의상 뽑기권") != std::string::npos, true);
    popup->OnClickMinus();
    EXPECT_EQ(popup->CurrentCount(), 1);
    // The count stands at 1, where minus left it. Four presses would make 5, but it stops at the 3
    // held; the minus after that gives the 2 seen in the question and the request.
    for (int i = 0; i < 4; ++i) popup->OnClickPlus();
    EXPECT_EQ(popup->CurrentCount(), 3) << "never above the amount held";
    popup->OnClickMinus();

    SentRequests<NetRegisterGoodsToMarket> sent;
    for (const char* refused : {"", "0", "-100"}) {
        // Setting the text without notifying skips the field's own events, so only the check made
        // by the press itself can refuse these prices.
        popup->PriceField()->SetTextWithoutNotify(refused);
        popup->OnClickRegisterButton();
        EXPECT_EQ(Toast(), "가격을 입력해주세요.") << "'" << refused << "'";
        EXPECT_FALSE(MessageOpen());
    }
    // Typed and never left: the press checks the price all the same.
    popup->PriceField()->SetTextWithoutNotify("150");
    popup->OnClickRegisterButton();
    ASSERT_TRUE(MessageOpen());
    // The typed 150 becomes 200 before the question is built, so the question, the field and the
    // request all carry the same price. It is the price of one piece, with the count of 2 beside
    // it.
    EXPECT_EQ(Text(Message().TextMessage()), " " + Text(popup->NameLabel()) + " 를 개당 200 에 2 개를 판매 하시겠습니까?");
    EXPECT_EQ(popup->PriceField()->Text(), "200");
    Message().OnClickOk();
    EXPECT_FALSE(popup->IsOpen(false)) << "the popup closes before the reply";
    EXPECT_EQ(sent.Bodies(driver), std::vector<std::string>{R"(registerGoodsToMarket {"serialCode":81,"price":200,"amount":2})"});

    NetRegisterGoodsToMarket ok;
    ok.resultCode = 1;
    // The popup is already closed when the reply comes, yet its handler must still report the
    // success.
    popup->OnReceiveRegisterGoodsToMarket(ok);
    EXPECT_EQ(Text(Message().TextMessage()), "경매장에 등록했습니다.");
}

TEST_F(MarketTest, LeavingThePriceFieldNormalisesIt) {
    UiMarketRegisterPopupWindow* popup = root->UiMarketRegisterPopupWindow();
    popup->SetBagInfo(Bag(81, BAG_TYPE::ITEM, kTicket, 3));
    popup->Open();
    struct Case { const char* typed; const char* shown; };
    // 150 goes up to the next hundred, 200. 100000050 is cut to the limit of 100000000, and
    // 99999950 lands exactly on that limit by rounding. 0 stays as typed here; refusing it is left
    // to the register button.
    for (const Case& c : {Case{"150", "200"}, Case{"100000050", "100000000"}, Case{"99999950", "100000000"}, Case{"0", "0"}}) {
        popup->PriceField()->SetTextWithoutNotify(c.typed);
        popup->OnDeSelectInputText();
        EXPECT_EQ(popup->PriceField()->Text(), c.shown) << c.typed;
    }
}

} // namespace
