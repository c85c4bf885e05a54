// The town's smaller windows: the menu fold-out, the town chat popup (its fade kept between openings, blank lines
// not sent, re-docking, the channel line, Escape), and the store, overview and market hosts' tab switching.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSize.h"
#include "engine/ui/Selectable.h"
#include "player/chat/ChattingManager.h"
#include "screens/lobby/UiHeaderStack.h"
#include "screens/town/UiLobbyBodyTownWindow.h"
#include "screens/town/UiOverViewWindow.h"
#include "screens/chat/UiChatCellController.h"
#include "screens/town/UiTownChattingWindow.h"
#include "screens/town/UiTownMarketWindow.h"
#include "screens/town/UiTownMenuExpand.h"
#include "screens/town/UiTownStoreWindow.h"
#include "tests/support/SharedUiTestSupport.h"
#include "ui/framework/UiBaseMenuTab.h"

using namespace ui_test;

namespace {

// Drives each window through its own methods and reads the outcome from labels, parents, tab
// indices and open states; the fixture loads the main scene but starts no town world. Most windows
// are created under the main canvas, while the chat popup is fetched as a shared instance and fed
// through the chat manager made in setup. The hosts are checked for what they do to others when
// switched or closed: their child windows, their tab bar or the header stack.
class TownWindowsTest : public SharedUiTest {
protected:
    void SetUp() override {
        SharedUiTest::SetUp();
        ChattingManager::CreateInstance();
        LoadMainScene();
    }
    void TearDown() override {
        // The screen size is global and one test turns it to landscape, so it is put back here,
        // where it happens even if that test fails.
        engine::ScreenSize::Set(1080, 1920);
        SharedUiTest::TearDown();
    }
    UiTownChattingWindow& Chat() {
        UiTownChattingWindow* chat = UiTownChattingWindow::Instance();
        EXPECT_NE(chat, nullptr);
        return *chat;
    }
    // Holds the key for one frame so the windows can see it, then runs another with the key up, so
    // no pressed state is left over when the caller checks the result.
    static void PressEscape(engine::testing::TestDriver& driver) {
        engine::Input::SetKey(engine::KeyCode::ESCAPE, true);
        driver.Frame();
        engine::Input::SetKey(engine::KeyCode::ESCAPE, false);
        driver.Frame();
    }
};

TEST_F(TownWindowsTest, TheFoldOutSlidesByItsOwnWidthAndFoldsWhenTheDeviceTurns) {
    auto* tab = Create<UiLobbyBodyTownWindow>(true, UiUtil::MainCanvas());
    ASSERT_NE(tab, nullptr);
    auto* menu = tab->Owner().Find("quickMenu")->GetComponent<UiTownMenuExpand>();
    ASSERT_NE(menu, nullptr);
    driver.Frame();
    EXPECT_EQ(menu->CurrentState(), UiTownMenuExpand::STATE_TYPE::FOLD);
    engine::RectTransform* content = menu->ContentsRect();
    const float width = content->RectSize().x;
    // With a width of 0 the check for -width below would hold without the content having moved.
    ASSERT_GT(width, 0);
    menu->OnClickExpand();
    EXPECT_EQ(menu->CurrentState(), UiTownMenuExpand::STATE_TYPE::EXPAND);
    // The distance comes from the content's measured width: a content 300 wide would go from x 0
    // to -300.
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, -width) << "it slides out to the left";
    // Swapping width and height is how a turned device looks to the menu; the frames after it let
    // the menu notice and fold.
    engine::ScreenSize::Set(1920, 1080);
    driver.Frames(2);
    EXPECT_EQ(menu->CurrentState(), UiTownMenuExpand::STATE_TYPE::FOLD);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, 0);
}

TEST_F(TownWindowsTest, TheChatFadeStartsFullAndIsKeptBetweenOpenings) {
    UiTownChattingWindow& chat = Chat();
    chat.Open();
    EXPECT_EQ(chat.AlphaLabel()->Text(), "100%");
    EXPECT_FLOAT_EQ(chat.ChatCanvasGroup()->Alpha(), 1.0f);
    chat.OnClickAlphaButton();
    EXPECT_EQ(chat.AlphaLabel()->Text(), "50%");
    EXPECT_FLOAT_EQ(chat.ChatCanvasGroup()->Alpha(), 0.5f);
    chat.Quit();
    chat.Open();
    // State, label and canvas alpha are checked apart, because a kept state is of use only if
    // reopening leaves the visible parts in step with it.
    EXPECT_EQ(chat.CurrentAlphaState(), UiTownChattingWindow::ALPHA_STATE::HALF);
    EXPECT_EQ(chat.AlphaLabel()->Text(), "50%");
    EXPECT_FLOAT_EQ(chat.ChatCanvasGroup()->Alpha(), 0.5f);
    EXPECT_FALSE(chat.ExpandToggle()->IsOn());
}

TEST_F(TownWindowsTest, TheChatListsTheTownLinesAndAppendsOnlyNewTownLines) {
    ChattingManager& lines = ChattingManager::Instance();
    const auto push = [&](CHAT_CATEGORY category, const char* text, uint64_t sequence) {
        ChatInfo* line = ChattingManager::GetInstance();
        line->SetSequnceId(sequence).SetChatCategory(category).SetCommunityType(CHAT_COMMUNITY_TYPE::CHATTING).SetChatText(text);
        lines.AddChatInfo(line, true);
    };
    // Added before the popup opens, so it can only come from the filling of the list on opening;
    // the two lines pushed later test appending to an open list.
    push(CHAT_CATEGORY::TOWN, "먼저 온 줄", 1);
    UiTownChattingWindow& chat = Chat();
    chat.Open();
    ASSERT_NE(chat.ChatList(), nullptr);
    EXPECT_EQ(chat.ChatList()->GetDataCount(), 1) << "the lines so far";
    push(CHAT_CATEGORY::TOWN, "새 줄", 2);
    push(CHAT_CATEGORY::USER, "채널 줄", 3);
    // Three lines were pushed but only two are listed, as the USER line does not belong to the
    // town. The assertion also guards the access to index 1 below.
    ASSERT_EQ(chat.ChatList()->GetDataCount(), 2);
    EXPECT_EQ(chat.ChatList()->Line(1)->ChatText, "새 줄");
}

// The input is all the test observes, so a cleared field is taken as the sign that the line was
// accepted.
struct SendCase {
    const char* name;
    const char* typed;
    bool cleared;
};

class TownChatSend : public TownWindowsTest, public ::testing::WithParamInterface<SendCase> {};

TEST_P(TownChatSend, OnlyAnUnblankLineIsSentAndClearsTheInput) {
    UiTownChattingWindow& chat = Chat();
    chat.Open();
    int changes = 0;
    chat.InputWorldChat()->SetText(GetParam().typed);
    // Added after the text is set, so that setting it is not counted and a change can come only
    // from the send.
    chat.InputWorldChat()->OnValueChanged().AddListener([&](const std::string&) { ++changes; });
    chat.OnClickSendChat();
    EXPECT_EQ(chat.InputWorldChat()->Text(), GetParam().cleared ? "" : GetParam().typed);
    EXPECT_EQ(changes, 0) << "the input is cleared without a change notification";
}

INSTANTIATE_TEST_SUITE_P(Lines, TownChatSend,
                         ::testing::Values(SendCase{"SpacesOnly", "   ", false}, SendCase{"Empty", "", false},
                                           SendCase{"AWord", "안녕", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TownWindowsTest, TheChatPanelMovesBetweenItsTwoPlacesAndShowsTheTownChannel) {
    // Set before the popup opens, because the label is checked right after opening.
    ChattingManager::Instance().FindChannelData(CHAT_CHANNEL::TOWN)->SetChannlIndex(3);
    UiTownChattingWindow& chat = Chat();
    chat.Open();
    EXPECT_EQ(chat.ChannelLabel()->Text(), "3 채널");
    chat.OnClickExpandButton();
    // There is one panel that changes parent, not a second copy for the expanded place.
    EXPECT_EQ(chat.ChatPanel()->Owner().Parent(), &chat.DockExpandPannel()->Owner());
    EXPECT_TRUE(chat.ExpandToggle()->IsOn());
    // Zero offsets put the panel's edges on its anchors, so no margin from the previous dock is
    // carried along.
    EXPECT_EQ(chat.ChatPanel()->OffsetMin(), (engine::Vector2{0, 0}));
    EXPECT_EQ(chat.ChatPanel()->OffsetMax(), (engine::Vector2{0, 0}));
    chat.OnClickContractButton();
    EXPECT_EQ(chat.ChatPanel()->Owner().Parent(), &chat.DockPannel()->Owner());
    EXPECT_FALSE(chat.ExpandToggle()->IsOn());
    PressEscape(driver);
    EXPECT_FALSE(chat.IsOpen(false)) << "Escape closes the popup";
}

TEST_F(TownWindowsTest, TheStoreHostShowsOneChildPerTabAndNoneForRepurchase) {
    auto* store = Create<UiTownStoreWindow>(false, UiUtil::MainCanvas());
    ASSERT_NE(store, nullptr);
    auto* buy = store->Owner().Find("uiStoreBuyWindow")->GetComponent<UiTownStoreBuyWindow>();
    auto* sell = store->Owner().Find("uiStoreSellWindow")->GetComponent<UiTownStoreSellWindow>();
    auto* tabs = store->Owner().Find("tabCharacterMenu")->GetComponent<UiBaseMenuTab>();
    store->Open();
    driver.Frame();  // the tab bar binds its buttons before its first frame
    EXPECT_TRUE(buy->IsOpen(false));
    EXPECT_EQ(store->CurrentWindow(), buy);
    // Switches through the bar's own button, while the calls below go through the host's method;
    // both routes must close the old child.
    tabs->TabButton(1)->OnClick().Invoke();
    EXPECT_FALSE(buy->IsOpen(false));
    EXPECT_TRUE(sell->IsOpen(false));
    store->SetGroupWindowTab(UiTownStoreWindow::TAB_TYPE::REPURCHASE);
    EXPECT_FALSE(sell->IsOpen(false));
    EXPECT_EQ(store->CurrentWindow(), nullptr);
    // The bar's index follows the host even though no button was pressed for this switch.
    EXPECT_EQ(tabs->CurrentTabIndex(), 2);
    // Opens a child again, since after REPURCHASE there would be none left for closing the host to
    // close.
    store->SetGroupWindowTab(UiTownStoreWindow::TAB_TYPE::SELL);
    store->Quit();
    EXPECT_FALSE(sell->IsOpen(false)) << "closing the host closes its child";
    EXPECT_EQ(store->CurrentWindow(), nullptr);
}

TEST_F(TownWindowsTest, TheOverviewActsOnlyForItsTwoTabs) {
    auto* overview = Create<UiOverViewWindow>(false, UiUtil::MainCanvas());
    ASSERT_NE(overview, nullptr);
    overview->Open();
    EXPECT_EQ(overview->CurrentTabType(), UiOverViewWindow::TAB_TYPE::EQUIPMENT);
    // Index 2 belongs to neither tab and must leave the selection alone; index 1 afterwards shows
    // that the handler does react to a valid one.
    overview->OnClickTabButton(2);
    EXPECT_EQ(overview->CurrentTabType(), UiOverViewWindow::TAB_TYPE::EQUIPMENT);
    overview->OnClickTabButton(1);
    EXPECT_EQ(overview->CurrentTabType(), UiOverViewWindow::TAB_TYPE::SKILL);
}

TEST_F(TownWindowsTest, TheMarketHostPushesTheGoldHeaderAndPopsItWhenItCloses) {
    auto* market = Create<UiTownMarketWindow>(false, UiUtil::MainCanvas());
    ASSERT_NE(market, nullptr);
    // Taken as a baseline because other windows may already have headers on the stack.
    const size_t before = UiHeaderStack::Instance().headerDataList.size();
    market->Open();
    auto& stack = UiHeaderStack::Instance().headerDataList;
    // Fatal on failure, as back() below needs a stack that is not empty.
    ASSERT_EQ(stack.size(), before + 1);
    EXPECT_EQ(stack.back().CoinFlag, RESOURCE_COIN_FLAG::GOLD);
    EXPECT_EQ(stack.back().Title, UiTownMarketWindow::TitleText);
    EXPECT_EQ(market->Owner().Find("tabMarketCatogory")->GetComponent<UiBaseMenuTab>()->CurrentTabIndex(), 0);
    market->Quit();
    // Back to the baseline, so the market removed its own header and no other.
    EXPECT_EQ(UiHeaderStack::Instance().headerDataList.size(), before);
}

} // namespace
