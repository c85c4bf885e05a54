// The tooltip and context menu placement, the context menu's entries, the nickname popup's rule, price and reply,
// and the opened-contents rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/time/TimeManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSize.h"
#include "engine/ui/Selectable.h"
#include "net/requests/NetChangePlayerName.h"
#include "screens/lobby/UiNickNameChangePopupWindow.h"
#include "tests/support/SharedUiTestSupport.h"
#include "ui/framework/UiSimpleMessagePopupWindow.h"
#include "ui/popups/UiContextMenuPopupWindow.h"
#include "ui/popups/UiOpenContentsWindow.h"
#include "ui/widgets/UiEdgePlacement.h"
#include "ui/widgets/UiSimpleToolTip.h"

using namespace ui_test;

namespace {

// ---- edge placement ----

struct PlacementCase {
    const char* name;
    // Anchored position given to the element before placement. With the pivot at (0, 0) it is the
    // element's lower-left corner, measured from the window's centre.
    engine::Vector2 at;
    engine::Vector3 windowScale;
    // Expected position afterwards, in the window's own unscaled units.
    engine::Vector2 placed;
};

class EdgePlacementTest : public ::testing::TestWithParam<PlacementCase> {
protected:
    engine::testing::TestDriver driver;
};

TEST_P(EdgePlacementTest, StaysInsideTheWindow) {
    const PlacementCase& c = GetParam();
    engine::SceneObject* window = engine::SceneObject::Create("Window");
    auto* windowRect = window->AddComponent<engine::RectTransform>();
    windowRect->SetSizeDelta({1080, 1920});
    windowRect->SetLocalScale(c.windowScale);
    auto* element = engine::SceneObject::Create("Panel", window)->AddComponent<engine::RectTransform>();
    element->SetSizeDelta({400, 300});
    // The lower-left pivot makes the position a corner, so the element covers 400 to the right and
    // 300 upwards from it. The test also requires that this pivot is still in force after the
    // placement.
    element->SetPivot({0, 0});
    element->SetAnchoredPosition(c.at);
    PlaceInsideWindow(*element, *windowRect);
    EXPECT_EQ(element->Pivot(), (engine::Vector2{0, 0}));
    EXPECT_EQ(element->AnchoredPosition(), c.placed);
}

// The window reaches from -540 to 540 and from -960 to 960. At x 300 the right edge would be 700,
// so the element flips by its own width to -100; at y 800 the top would be 1100, so it drops by
// its height to 500. At (140, 660) the edges land exactly on 540 and 960, which still fits. With
// scale 2, x 500 first becomes 250, whose right edge 650 is too far, giving -150.
INSTANTIATE_TEST_SUITE_P(
    Edges, EdgePlacementTest,
    ::testing::Values(PlacementCase{"PastTheRightEdgeOpensLeft", {300, 0}, {1, 1, 1}, {-100, 0}},
                      PlacementCase{"PastTheTopOpensBelow", {0, 800}, {1, 1, 1}, {0, 500}},
                      PlacementCase{"TopRightCornerOpensLeftAndBelow", {500, 900}, {1, 1, 1}, {100, 600}},
                      PlacementCase{"LowerLeftOpensRightAndAbove", {-500, -900}, {1, 1, 1}, {-500, -900}},
                      PlacementCase{"JustFittingStays", {140, 660}, {1, 1, 1}, {140, 660}},
                      PlacementCase{"TheWindowScaleIsTakenOut", {500, 0}, {2, 2, 1}, {-150, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

class SmallPopupsTest : public SharedUiTest {
protected:
    // Half a pixel of rounding is allowed at the right and top edges, none at the left and bottom.
    // On a screen 1080 wide a right edge at 1080.4 passes and 1080.6 fails.
    bool OnScreen(const engine::RectTransform& rect) {
        const engine::Rect r = engine::RectTransformUtility::ScreenRect(rect);
        return r.x >= 0 && r.y >= 0 && r.x + r.width <= engine::ScreenSize::Width() + 0.5f &&
               r.y + r.height <= engine::ScreenSize::Height() + 0.5f;
    }
};

TEST_F(SmallPopupsTest, TooltipAtAScreenCornerIsKeptOnTheScreen) {
    // At this size each of the four points below lies 30 pixels from its two nearest edges, too
    // near for the panel to open towards them.
    engine::ScreenSize::Set(1080, 1920);
    UiSimpleToolTip* tooltip = UiSimpleToolTip::Instance();
    ASSERT_NE(tooltip, nullptr);
    tooltip->SetTooltipText(UiUtil::ToTooltipText(Reward(REWARD_TYPE::ITEM, 201, 1)));
    for (const engine::Vector3 corner : {engine::Vector3{1050, 1890, 0}, engine::Vector3{30, 30, 0},
                                         engine::Vector3{1050, 30, 0}, engine::Vector3{30, 1890, 0}}) {
        SCOPED_TRACE(std::to_string(corner.x) + "," + std::to_string(corner.y));
        // The position is set before Open, and a frame runs before the box is read. Quit closes
        // the one shared tooltip, so every corner starts from a fresh opening.
        tooltip->SetPosition(corner);
        tooltip->Open();
        driver.Frame();
        EXPECT_TRUE(OnScreen(*tooltip->Pannel()));
        tooltip->Quit();
    }
    // Without this, a panel collapsed to nearly nothing would pass all four checks above.
    EXPECT_GT(tooltip->Pannel()->RectSize().y, 150) << "the panel fits its text";
}

TEST_F(SmallPopupsTest, AContextEntryRunsItsActionOnceThenTheMenuClosesEmpty) {
    LoadMainScene();
    UiContextMenuPopupWindow* menu = UiContextMenuPopupWindow::Instance();
    ASSERT_NE(menu, nullptr);
    // The actions capture this list by reference, so it has to outlive every press on an entry.
    std::vector<std::string> ran;
    menu->AddContextMenu("귓속말 하기", [&] { ran.push_back("whisper"); });
    menu->AddContextMenu("친구 추가하기", [&] { ran.push_back("friend"); });
    menu->SetPosition({900, 1800, 0});
    menu->Open();
    driver.Frame();
    ASSERT_EQ(menu->Entries().size(), 2u);
    EXPECT_TRUE(OnScreen(*menu->Group()));
    // The entry is kept as a plain pointer because the list is empty after the press, while its
    // action count is still read below.
    UiContextMenu* second = menu->Entries()[1].Get();
    EXPECT_EQ(engine::FindNamedDescendant(second->Owner(), "textContext")->GetComponent<engine::Label>()->Text(),
              "친구 추가하기");
    second->Owner().GetComponent<engine::Button>()->Press();
    // Comparing the whole list shows that the pressed entry ran exactly once and that the other
    // entry did not run.
    EXPECT_EQ(ran, std::vector<std::string>{"friend"});
    EXPECT_FALSE(menu->IsOpen(false));
    EXPECT_TRUE(menu->Entries().empty());
    EXPECT_EQ(second->ActionCount(), 0u);

    menu->AddContextMenu("길드 나가기", [&] { ran.push_back("leave"); });
    EXPECT_EQ(menu->Entries().size(), 1u) << "a new menu starts from an empty list";
}

TEST_F(SmallPopupsTest, RemovingAnEntrysActionNeedsThatOneAction) {
    LoadMainScene();
    UiContextMenuPopupWindow* menu = UiContextMenuPopupWindow::Instance();
    menu->AddContextMenu("a", nullptr);
    UiContextMenu* entry = menu->Entries()[0].Get();
    // Clearing starts the count from zero, whatever adding an entry with a null action has left in
    // it.
    entry->Clear();
    // Lambdas without captures are converted to plain function pointers here, because two pointers
    // can be compared for equality and two lambdas cannot.
    void (*only)() = [] {};
    void (*other)() = [] {};
    entry->SetAddAction(only);
    entry->SetRemoveAction(other);
    EXPECT_EQ(entry->ActionCount(), 1u);
    entry->SetRemoveAction(only);
    EXPECT_EQ(entry->ActionCount(), 0u);
    entry->SetAddAction(only);
    entry->SetAddAction(only);
    // The same action now stands in the list twice. Removal does not take one of the two away: it
    // acts when the entry holds that single action and nothing else, so the count stays 2.
    entry->SetRemoveAction(only);
    EXPECT_EQ(entry->ActionCount(), 2u) << "two actions are not exactly that one";
}

// ---- nickname ----

struct NameCase {
    const char* name;
    // Source text in UTF-8, where one Hangul syllable takes three bytes.
    const char* nickname;
    bool valid;
};

class NicknameRuleTest : public SharedUiTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NicknameRuleTest, Validation) {
    EXPECT_EQ(UiNickNameChangePopupWindow::IsValidNickName(GetParam().nickname), GetParam().valid);
}

// Length runs from two to eight, counted in characters and not in bytes: "가" is three bytes long
// and still too short. Eight Latin letters pass, nine fail, and nine syllables fail as well.
// Blanks alone do not make a name, and a lone jamo spoils it even next to whole syllables, as in
// "용사ㄱ".
INSTANTIATE_TEST_SUITE_P(
    Names, NicknameRuleTest,
    ::testing::Values(NameCase{"OneCharacter", "가", false}, NameCase{"TwoSyllables", "용사", true},
                      NameCase{"EightUnits", "abcdefgh", true}, NameCase{"NineUnits", "abcdefghi", false},
                      NameCase{"NineHangul", "가나다라마바사아자", false}, NameCase{"OnlyBlanks", "   ", false},
                      NameCase{"Empty", "", false}, NameCase{"WithAJamo", "용사ㄱ", false},
                      NameCase{"LoneVowelJamo", "ㅏㅏ", false}),
    [](const auto& info) { return std::string(info.param.name); });

class NicknamePopupTest : public SharedUiTest {
protected:
    void SetUp() override {
        SharedUiTest::SetUp();
        root = &LoadMainScene();
        popup = root->UiNickNameChangePopupWindow();
        ASSERT_NE(popup, nullptr);
    }
    // Text of the message popup while it is open. A popup that does not exist and one that is
    // closed both give an empty string, so comparing with "" means that no message is on the
    // screen.
    std::string Toast() {
        auto* toast = UiSimpleMessagePopupWindow::Instance();
        return toast && toast->IsOpen(false) ? engine::FindNamedDescendant(toast->Owner(), "textMessage")
                                                   ->GetComponent<engine::Label>()
                                                   ->Text()
                                             : "";
    }
    MainUiController* root = nullptr;
    UiNickNameChangePopupWindow* popup = nullptr;
};

TEST_F(NicknamePopupTest, APriceShowsOnlyAfterAFirstChange) {
    // Asking the root again has to give the popup that SetUp got, not a second window.
    EXPECT_EQ(root->UiNickNameChangePopupWindow(), popup) << "one popup, reused";
    EXPECT_EQ(popup->Owner().Parent(), &root->PopupFixedSizeCanvas()->Owner());
    popup->Open();
    EXPECT_FALSE(popup->Diamond()->Owner().ActiveSelf());
    EXPECT_EQ(popup->Caption()->Text(), "변경");
    // The popup is closed while the date changes, and the next Open brings the price in. In the
    // first round no earlier change was on record, so the diamond object was inactive and the
    // caption had no number.
    popup->Quit();
    Player().last_name_change_date = DateTime(2023, 5, 1, 0, 0, 0, DateTimeKind::Utc);
    popup->Open();
    EXPECT_TRUE(popup->Diamond()->Owner().ActiveSelf());
    // The five blanks before 250 belong to the expected text; the comparison is exact.
    EXPECT_EQ(popup->Caption()->Text(), "변경 (     250)");
}

TEST_F(NicknamePopupTest, AnInvalidNameIsRefusedWithAToastAndKeptInTheField) {
    popup->Open();
    // Two characters would be long enough, so it is the lone consonants that get this name
    // refused.
    popup->Input()->SetText("ㄱㄴ");
    popup->OnClickChangeName();
    EXPECT_EQ(Toast(), "올바르지 않은 닉네임입니다.");
    EXPECT_EQ(popup->Input()->Text(), "ㄱㄴ");
    EXPECT_TRUE(popup->IsOpen(false));
    popup->Input()->SetText("새이름");
    popup->OnClickChangeName();
    // The field is emptied by the click itself; the test hands the popup no reply in between.
    EXPECT_EQ(popup->Input()->Text(), "") << "a sent name leaves the field empty";
}

TEST_F(NicknamePopupTest, AnAcceptedChangeStoresNameDiamondsAndTheDateInUtc) {
    Player().diamond = 1000;
    popup->Open();
    NetChangePlayerName reply;
    // The reply is built by hand and given straight to the handler. Code 1 is the accepted case,
    // and the test below uses 3 for a refusal.
    reply.resultCode = 1;
    reply.name = "새이름";
    // The new balance comes with the reply: 1000 less the price of 250.
    reply.updatedDiamond = 750;
    // Taken from the same UTC clock before the handler runs, so the stored date may differ by a
    // second at most. A local time stored by mistake would be hours off in most zones, and the
    // check of the kind catches it where local time equals UTC.
    const DateTime before = TimeManager::Instance().UTCNow();
    popup->OnChangePlayerName(reply);
    EXPECT_EQ(Player().name, "새이름");
    EXPECT_EQ(Player().diamond, 750);
    EXPECT_EQ(Player().last_name_change_date.Kind(), DateTimeKind::Utc);
    EXPECT_LE(std::abs((Player().last_name_change_date - before).TotalSeconds()), 1.0);
    EXPECT_EQ(Toast(), "닉네임이 변경되었습니다.");
    EXPECT_FALSE(popup->IsOpen(false));
}

TEST_F(NicknamePopupTest, ARefusedChangeClosesSilentlyAndKeepsTheName) {
    Player().diamond = 1000;
    popup->Open();
    NetChangePlayerName reply;
    // Just the code is filled in. The handler must not copy the reply's name or diamonds in this
    // case, so the fixture's name and the 1000 set above remain.
    reply.resultCode = 3;
    popup->OnChangePlayerName(reply);
    EXPECT_EQ(Player().name, "모험가");
    EXPECT_EQ(Player().diamond, 1000);
    EXPECT_EQ(Toast(), "");
    EXPECT_FALSE(popup->IsOpen(false));
}

// ---- opened contents ----

TEST_F(SmallPopupsTest, ContentsRowsForNamedRowsOnlyAndGoneAfterQuit) {
    MainUiController& root = LoadMainScene();
    UiOpenContentsWindow* window = root.UiOpenContentsWindow();
    ASSERT_NE(window, nullptr);
    // The window hangs under the canvas without a header, unlike the nickname popup, which sits on
    // the fixed-size one.
    EXPECT_EQ(window->Owner().Parent(), &root.NoneHeaderCanvas()->Owner());
    ContentsTable::ContentsData named;
    named.contents_name = "무한의 탑";
    // Its name is left at the default, which makes it the row to be left out: two contents are
    // added and one row appears.
    ContentsTable::ContentsData unnamed;
    window->AddOpenContents(named);
    window->AddOpenContents(unnamed);
    window->Open();
    ASSERT_EQ(window->Rows().size(), 1u);
    EXPECT_EQ(engine::FindNamedDescendant(window->Rows()[0]->Owner(), "textInfo")->GetComponent<engine::Label>()->Text(),
              "무한의 탑");
    window->Quit();
    // Rows last for one showing; Quit clears them, so the next opening does not repeat old
    // contents.
    EXPECT_TRUE(window->Rows().empty());
}

} // namespace
