// End to end: the real client headless against the development server, with two players on two devices. The first
// lists a costume through the market's sell tab and registration popup; the second finds it through the browse tab
// and the goods list and buys it; the first, back on its device, collects the sale gold on the sales tab and
// receives a mail with a reward through the mailbox. After each step the store equals a fresh snapshot.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/RendererFactory.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScreenSize.h"
#include "engine/ui/Selectable.h"
#include "net/NetManager.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "screens/inventory/UiInventoryWindows.h"
#include "screens/lobby/UiLobbyWindow.h"
#include "screens/mail/UiMailBoxPopupWIndow.h"
#include "screens/market/UiMarketGoods.h"
#include "screens/market/UiMarketSell.h"
#include "screens/market/UiMarketWindow.h"
#include "screens/town/UiTownMarketWindow.h"
#include "shell/scene/SceneController.h"
#include "shell/scene/TitleSceneManager.h"
#include "tests/e2e/net/EconomySession.h"
#include "tests/e2e/road/RoadSetup.h"
#include "tests/support/NetValues.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiBaseDynamicMenuTab.h"
#include "ui/framework/UiMessagePopupWindow.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"
#include "ui/util/UiUtil.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using namespace road;

// Ends in a slash so that a button's name can follow directly.
const std::string kMarketMailCreate = kTitle + "UiTitleCreateCharacterPopupwindow/rootLayout/";
constexpr int32_t kHair = 20101;  // 일반 머리, a costume (LOOK_HAIR)
// The price the listing must carry after rounding. The seller's slot, the buyer's row and the
// buyer's gold are checked against it.
constexpr int32_t kPrice = 1500;

class MarketMailRoad : public RoadTest {
protected:
    void SetUp() override {
        framePause = std::chrono::milliseconds(2);
        PrepareRoadAndPictures("market_e2e", "market");
        // A failed assertion in the helper does not leave SetUp by itself, and the links below
        // need the folders it prepares.
        if (HasFatalFailure()) return;
        // The second device shares the packed resources and has a folder of its own.
        fs::create_directories(tmp / "deviceB");
        // A run is given a single folder, so the second device needs a res entry inside its own.
        // The link's parent folder has to exist first.
        fs::create_directory_symlink(tmp / "res", tmp / "deviceB" / "res");
    }
    TitleSceneManager* Title() { return SceneController::GetTitleSceneManager(); }
    bool InState(TitleSceneManager::STATE_TYPE state) { return Title() && Title()->CurrentState() == state; }
    UserManager& Store() { return UserManager::Instance(); }
    // Dereferences the controller without a test, so it must not be called before the main scene
    // has one. EnterLobby checks the pointer before its first use.
    MainUiController& Root() { return *UiUtil::GetMainUiController(); }
    /// The game on the device of `folder`, as far as the title.
    void StartRun(const fs::path& folder) {
        // Ends the previous player's game first, since both devices are played in this one
        // process. The probe needs the driver, and the wiring and the portrait size are in place
        // before the intro scene loads.
        EndGame();
        driver = std::make_unique<engine::testing::TestDriver>();
        probe = std::make_unique<engine::testing::UiProbe>(*driver);
        WireRoadGame(driver->App(), folder);
        renderer = MakeRenderer();
        engine::ScreenSize::Set(engine::kPortraitWidth, engine::kPortraitHeight);
        SceneController::LoadScene(SceneController::SCENE_TYPE::IntroScene);
    }
    /// A new device: terms, guest login, a new character, the lobby.
    void LogInNew(const fs::path& folder) {
        using STATE = TitleSceneManager::STATE_TYPE;
        // A folder that has not been played on leads to the terms popup and the login panel. A
        // folder with a stored account goes through LogInAgain, which waits for neither.
        StartRun(folder);
        ASSERT_TRUE(Run([&] { return probe->IsShown(kTerms + "_toggleTermsOfUse"); }, 30s)) << "no terms popup";
        ASSERT_TRUE(probe->Tap(kTerms + "_togglePrivacy")) << probe->LastError();
        ASSERT_TRUE(probe->Tap(kTerms + "_toggleTermsOfUse")) << probe->LastError();
        ASSERT_TRUE(Run([&] { return InState(STATE::BIND_PLATFORM) && Title()->IsLoginPanelShown(); }));
        ASSERT_TRUE(probe->Tap(kTitle + "_rectLogin/buttonGuestLogin")) << probe->LastError();
        ASSERT_TRUE(Run([&] { return probe->IsShown(kMarketMailCreate + "buttonCreateCharacter"); }, 20s));
        ASSERT_TRUE(probe->Tap(kMarketMailCreate + "buttonCreateCharacter")) << probe->LastError();
        EnterLobby();
    }
    /// A device that played before logs straight in.
    void LogInAgain(const fs::path& folder) {
        StartRun(folder);
        EnterLobby();
    }
    void EnterLobby() {
        // Shared by new and returning devices: both have to be logged in with the title complete
        // before the touch prompt is tapped.
        ASSERT_TRUE(Run([&] { return OnlineManager::Instance().IsLogin() && InState(TitleSceneManager::STATE_TYPE::COMPLETE); }, 30s));
        // Written before the tap so that the main scene starts with these values. It is a plain
        // change to the local store; nothing is sent here.
        Store().PlayerData->tutorial_step_0 = Store().PlayerData->tutorial_step_1 = -1;
        ASSERT_TRUE(probe->Tap(kTitle + "_touchPress")) << probe->LastError();
        // The controller is tested first because the polling starts while the main scene may not
        // have one yet.
        ASSERT_TRUE(Run([&] { return UiUtil::GetMainUiController() && Root().UiLobbyWindow()->IsOpen(false); }, 30s));
    }
    /// A development route the client never sends, answered OK.
    void Dev(const std::string& route, const std::string& prefix, const NetJson& body) {
        NetManager& net = NetManager::Instance();
        // The route is tied to its handler prefix before the send. The prefix is a parameter
        // because grants and mails go to different handlers.
        net.AddPacketDest(route, prefix);
        // Stands for no reply yet: the wait ends on another value, and the reply must then be
        // exactly 1. What the route causes, such as a granted item, is awaited by the caller.
        int32_t code = -1;
        net.Send(route, body, [&](const NetReply& reply) { code = test_support::ReadValue(NetManager::GetInt32Value(reply.Root(), "resultCode")); });
        ASSERT_TRUE(Run([&] { return code != -1; }, 10s));
        ASSERT_EQ(code, 1) << route;
    }
    /// The store's state, then a fresh snapshot's: they agree.
    void ExpectFreshSnapshotAgrees(const std::string& after) {
        // Taken before the marker is written and the refresh is asked for, so it holds what the
        // client worked out by itself during the step. A difference afterwards means client and
        // server disagree about the outcome.
        const VisibleState local = VisibleState::Of(Store());
        Store().PlayerData->save_count = -1;  // a marker the snapshot replaces
        OnlineManager::Instance().OnDataRefresh();
        ASSERT_TRUE(Run([&] { return Store().PlayerData && Store().LastRecordCount() != -1; }, 20s)) << "no snapshot";
        EXPECT_EQ(local, VisibleState::Of(Store())) << "after " << after;
    }
    /// Presses the button on `object` as a tap on it does, then lets a few frames pass.
    bool Press(engine::SceneObject* object) {
        // Gives false for a null object, one without a button or an inactive one, so callers can
        // pass the result of a Find directly and assert on the press. The click is invoked on the
        // button itself, with no screen position or hit test.
        auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
        if (!button || !object->ActiveInHierarchy()) return false;
        button->OnClick().Invoke();
        Settle(2);
        return true;
    }
    // The condition is never true, so Run keeps the game going until the time is up. At 40
    // milliseconds a frame, the default of 6 gives 240 milliseconds and Settle(2) gives 80.
    void Settle(int frames = 6) { Run([] { return false; }, std::chrono::milliseconds(frames * 40)); }
    /// Answers the open question box with its first button.
    void Confirm() {
        // The box is awaited because a question may open some frames after the press that asks it.
        // A missing box fails the test here.
        UiMessagePopupWindow* box = UiMessagePopupWindow::Instance();
        ASSERT_TRUE(box && Run([&] { return box->IsOpen(false); }, 5s)) << "no question asked";
        box->OnClickOk();
        Settle(2);
    }
    UiTownMarketWindow& Market() { return *Root().UiTownMarketWindow(); }
    UiBaseWindow* Tab(UiTownMarketWindow::STAT_TYPE type) { return Market().TabWindow(type); }
    engine::SceneObject* MarketNode(const char* path) { return Market().Owner().Find(path); }
    // Finds the first bag entry of the costume, skipping empty ones, and gives null when there is
    // none, so the same call serves to wait for its arrival and for its departure. The entry stays
    // owned by the store; callers look it up anew instead of keeping the pointer.
    NetBagData* HeldCostume() {
        for (const auto& entry : Store().CostumeDatas)
            if (entry && entry->attr_idx == kHair) return entry.get();
        return nullptr;
    }
};

// Three logins in turn: seller, buyer, then seller again on the first folder. The listing itself
// passes between them through the server, while the seller's id and gold are kept here for the
// last block.
TEST_F(MarketMailRoad, AListingIsSoldBetweenTwoPlayersAndCollectedAndAMailIsReceived) {
    int64_t sellerPid = 0;
    int64_t sellerGold = 0;
    {
        SCOPED_TRACE("the seller lists a costume through the sell tab");
        LogInNew(tmp);
        sellerPid = Store().Pid;
        Dev("grant", "data.devHandler.", NetJson{{"rewards", NetJson::array({{{"type", 4}, {"idx", kHair}, {"amount", 1}}})}});
        // Dev returns on the reply code, so the item's arrival in the bag is a wait of its own.
        ASSERT_TRUE(Run([&] { return HeldCostume() != nullptr; }, 20s)) << "no costume after the grant";
        // Taken before the listing, as the baseline for the gold after the collection.
        sellerGold = Store().QuorelGold();
        Market().Open();
        Settle(3);  // the tab bars bind their buttons on their first frame
        ASSERT_TRUE(Press(MarketNode("tabMarketCatogory/tab1")));
        // The cast gives null if the tab holds another kind of window, and the assertion below
        // tests that before the inventory is touched. The docked inventory is awaited too, because
        // the costume is picked from it.
        auto* sell = dynamic_cast<UiMarketSellWindow*>(Tab(UiTownMarketWindow::STAT_TYPE::SELL));
        ASSERT_TRUE(sell && Run([&] { return sell->IsOpen(false) && sell->Inventory(); }, 10s))
            << "sell tab " << (sell ? sell->IsOpen(false) : false) << ", docked " << (sell && sell->Inventory())
            << ", current tab " << (Market().CurrentTabWindow() ? Market().CurrentTabWindow()->Owner().Name() : "none");
        // The list starts empty with room for five. The label is awaited, not read once, so it may
        // fill in after the tab has opened.
        ASSERT_TRUE(Run([&] { return sell->CountLabel()->Text() == "판매중 목록 ( 0 / 5 )"; }, 10s)) << sell->CountLabel()->Text();
        Settle();
        // Looked up by the bag entry itself, so the test does not depend on where the costume sits
        // in the inventory.
        InventorySlotData* slot = sell->Inventory()->FindInventorySlot(*HeldCostume());
        ASSERT_NE(slot, nullptr) << "the costume shows in the docked inventory";
        sell->Inventory()->OnClickInvneorySlot(slot);
        UiMarketSellPopupWindow* popup = Root().UiMarketSellPopupWindow();
        ASSERT_TRUE(Run([&] { return popup->IsOpen(false); }, 5s)) << "no sell popup";
        EXPECT_EQ(popup->NameLabel()->Text(), "일반 머리");
        ASSERT_TRUE(Press(&popup->GetSellButton()->Owner()));
        UiMarketRegisterPopupWindow* registration = Root().UiMarketRegisterPopupWindow();
        ASSERT_TRUE(Run([&] { return registration->IsOpen(false); }, 5s)) << "no registration popup";
        registration->PriceField()->SetTextWithoutNotify("1450");  // typed; the press rounds it to 1,500
        Shot("road-sell-register");
        ASSERT_TRUE(Press(registration->Owner().Find("panel/buttonRegister")));
        Confirm();
        // Both sides of the move are awaited together: the costume gone from the bag and one slot
        // in the selling list.
        ASSERT_TRUE(Run([&] { return HeldCostume() == nullptr && sell->Slots().size() == 1; }, 10s))
            << "the costume left the bag for the listing";
        EXPECT_EQ(sell->CountLabel()->Text(), "판매중 목록 ( 1 / 5 )");
        // The typed 1450 must have become 1500 in the listing itself, not just in the input field.
        EXPECT_EQ(sell->Slots().begin()->second->CurrentMarketData().price, kPrice);
        // The notice may or may not be open at this moment. If it is, its text is checked and it
        // is closed so that it does not stay over the market; if not, that is no failure.
        if (UiMessagePopupWindow* box = UiMessagePopupWindow::Instance(); box && box->IsOpen(false)) {
            EXPECT_EQ(box->TextMessage()->Text(), "경매장에 등록했습니다.");
            box->OnClickOk();
        }
        Shot("road-sell-tab");
        Market().Quit();
        ExpectFreshSnapshotAgrees("the registration");
    }
    {
        SCOPED_TRACE("the buyer finds it through the browse tab and buys it");
        LogInNew(tmp / "deviceB");
        // A different id shows that the second folder really acts as a separate device with its
        // own account.
        ASSERT_NE(Store().Pid, sellerPid);
        // The grant of 5000 covers the price of 1500.
        Dev("grant", "data.devHandler.", NetJson{{"rewards", NetJson::array({{{"type", 2}, {"idx", 0}, {"amount", 5000}}})}});
        ASSERT_TRUE(Run([&] { return Store().QuorelGold() >= 5000; }, 20s));
        // Read after the grant has arrived, so the purchase is the one change between this value
        // and the check below; with 5000 here, 3500 must remain.
        const int64_t gold = Store().QuorelGold();
        Market().Open();
        Settle(3);  // the tab bars bind their buttons on their first frame
        // No tab is pressed here: the market has to open on the buying tab by itself.
        auto* browse = dynamic_cast<UiMarketWindow*>(Tab(UiTownMarketWindow::STAT_TYPE::BUY));
        ASSERT_TRUE(browse && browse->IsOpen(false));
        ASSERT_TRUE(Press(browse->Owner().Find("_uiMarketMainCategoryTab/mainTab3")));
        Settle(2);
        engine::SceneObject* hair = nullptr;
        // The sub-category is found by its category, not by its position. If none matches, hair
        // stays null, Press answers false and the assertion reports it.
        for (const auto& tab : browse->SubCategoryTab()->SubTabInstances())
            if (auto* s = dynamic_cast<UiMarketSubCategorySlot*>(tab.Get()); s && s->CachedMarketCategory == MARKET_CATEGORY::LOOK_HAIR)
                hair = &s->Owner();
        ASSERT_TRUE(Press(hair)) << "no hair sub-category";
        ASSERT_TRUE(Run([&] { return browse->SelectState() == UiMarketWindow::MARKET_SELECT_STATE::ShowList; }, 10s));
        Settle();
        UiMarketInfoCellView* row = nullptr;
        // Looks through the views the recycling list has active at the moment, hence the pause
        // before it. A view may have no data, so that is tested before the item id is compared.
        for (engine::RecyclingCellView* view : browse->Controller()->ScrollRectEx()->ActiveCellViews())
            if (auto* r = static_cast<UiMarketInfoCellView*>(view); r->Data() && r->Data()->AttrId == kHair) row = r;
        ASSERT_NE(row, nullptr) << "no row of the listed costume";
        EXPECT_EQ(row->PriceLabel()->Text(), std::to_string(kPrice));
        Shot("road-browse");
        ASSERT_TRUE(Press(&row->DetailButton()->Owner()));
        UiMarketGoodsListPopupWindow& list = *Root().UiMarketGoodsListPopupWindow();
        // The browse row stands for the kind of item, while this popup lists the single offers;
        // the seller's must be the one there.
        ASSERT_TRUE(Run([&] { return list.IsOpen(false) && list.Slots().size() == 1; }, 10s)) << "the goods list shows the listing";
        Shot("road-goods-list");
        ASSERT_TRUE(Press(&list.Slots().begin()->second->Owner()));
        Confirm();
        // The purchase is done when the costume is in the buyer's bag and the offer has left the
        // list, so both are awaited before the gold is compared.
        ASSERT_TRUE(Run([&] { return HeldCostume() != nullptr && list.Slots().empty(); }, 10s)) << "not bought";
        EXPECT_EQ(Store().QuorelGold(), gold - kPrice);
        list.Quit();
        Market().Quit();
        // A reward popup may be open after the purchase; it is closed if so, and its absence is
        // accepted.
        if (UiRewardPopupWindow* reward = Root().UiRewardPopupWindow(); reward && reward->IsOpen(false)) reward->Quit();
        ExpectFreshSnapshotAgrees("the purchase");
    }
    {
        SCOPED_TRACE("the seller collects the sale gold and receives a mail");
        LogInAgain(tmp);
        // The stored account must bring back the same player, or the sold listing would not be
        // this one's to collect.
        ASSERT_EQ(Store().Pid, sellerPid);
        Market().Open();
        Settle(3);  // the tab bars bind their buttons on their first frame
        ASSERT_TRUE(Press(MarketNode("tabMarketCatogory/tab2")));
        auto* payment = dynamic_cast<UiMarketPaymentWindow*>(Tab(UiTownMarketWindow::STAT_TYPE::PAYMENT));
        // The single slot is the listing sold in the block before, which reached this device
        // through the server while its game was not running.
        ASSERT_TRUE(payment && Run([&] { return payment->Slots().size() == 1; }, 10s)) << "no sold listing";
        Shot("road-payment");
        ASSERT_TRUE(Press(&payment->Slots().begin()->second->Owner()));
        Confirm();
        ASSERT_TRUE(Run([&] { return payment->Slots().empty(); }, 10s)) << "not collected";
        // Compared with the gold from before the listing. More is required, not an exact sum, so
        // the test does not fix the size of a fee.
        EXPECT_GT(Store().QuorelGold(), sellerGold) << "the sale's gold (less any fee the server takes)";
        Market().Quit();
        ExpectFreshSnapshotAgrees("the collection");

        // Sent while the player is logged in and before the mailbox opens, so the list requested
        // below can contain it. The markup in the message is there for the check of the displayed
        // text.
        Dev("sendMail", "data.economyDevHandler.",
            NetJson{{"rewardType", 3}, {"rewardAmount", 70}, {"message", "<b>선물</b>입니다"}});
        // The reward is credited when the mail is received, not when it is sent, so this is still
        // the value before it.
        const int64_t diamonds = Store().PlayerData->diamond;
        UiMailBoxPopupWIndow* box = Root().UiMailBoxPopupWIndow();
        box->Open();
        // The rows are looked at once the mailbox has reached its normal state, not straight after
        // Open.
        ASSERT_TRUE(Run([&] { return box->State() == UiMailBoxPopupWIndow::STATE_TYPE::NORMAL; }, 10s)) << "no mail listed";
        UiMailBoxCellController& mails = *box->Controller();
        ASSERT_EQ(mails.GetDataCount(), 1);
        auto* mailRow = static_cast<UiMailBoxCellView*>(mails.ScrollRectEx()->GetCellViewAtDataIndex(0));
        ASSERT_NE(mailRow, nullptr);
        // The tags must appear as plain characters: a message is text from outside the layout and
        // must not be able to style it.
        EXPECT_EQ(mailRow->Message()->Text(), "<b>선물</b>입니다") << "shown as written";
        mails.OnClickReceiveButton(mailRow);
        UiMailReceivePopupWindow* receive = Root().UiMailReceivePopupWindow();
        ASSERT_TRUE(Run([&] { return receive->IsOpen(false); }, 5s));
        // The button is searched for by name below the popup, whatever its depth. If it is
        // missing, Press gets null and the assertion fails.
        ASSERT_TRUE(Press(engine::FindNamedDescendant(receive->Owner(), "buttonReceive")));
        // Exactly 70 more diamonds and an empty mailbox, awaited together, so a reward without the
        // mail's removal does not pass.
        ASSERT_TRUE(Run([&] { return Store().PlayerData->diamond == diamonds + 70 && mails.GetDataCount() == 0; }, 10s))
            << "the mail's reward did not arrive";
        box->Quit();
        ExpectFreshSnapshotAgrees("the mail");
    }
}

} // namespace
