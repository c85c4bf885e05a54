// The top bar routines: nested resource-header windows and the header stack, the experience ratio, the inventory
// docking orders, the panel dock and the coordinate conversions.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSize.h"
#include "screens/lobby/UiHeaderStack.h"
#include "screens/lobby/UiLobbyHeaderInfo.h"
#include "screens/lobby/UiLobbyResourceHeader.h"
#include "screens/lobby/UiUtilHeader.h"
#include "tests/support/SharedUiTestSupport.h"
#include "ui/framework/UiDockPannel.h"
#include "ui/util/UiUtilDock.h"

using namespace ui_test;

namespace {

// Builds a main scene with both top bars and two windows that can each push a header. The tests
// act on the windows through Open, Quit, hiding or destroying, then read the result from the bars
// with Shown(). The player rate, docking and conversion tests further down share this fixture for
// its scene.
class HeaderStackTest : public SharedUiTest {
protected:
    void SetUp() override {
        SharedUiTest::SetUp();
        MainUiController& root = LoadMainScene();
        lobbyBar = engine::SceneObject::Create("HeaderInfo", &root.Owner());
        resourceBar = engine::SceneObject::Create("ResourceHeader", &root.Owner());
        // Exactly one bar is meant to be active at any time. The scene starts with the lobby bar,
        // so the resource bar is switched off before the root gets to know the two.
        resourceBar->SetActive(false);
        // The root gets the components of both bars, the objects the header routines switch
        // between. The other two references are not needed here and stay null.
        root.SetSceneReferences(lobbyBar->AddComponent<UiLobbyHeaderInfo>(),
                                resourceBar->AddComponent<UiLobbyResourceHeader>(), nullptr, nullptr);
        outer = Create<TestScreenWindow>();
        inner = Create<TestOtherWindow>();
        ASSERT_NE(outer, nullptr);
        ASSERT_NE(inner, nullptr);
    }
    /// What the player sees of the two bars: "lobby" or "resource <flag> <title>".
    std::string Shown() const {
        // Two bars in the same state break the rule, so this case gets a text of its own that
        // matches no expected value.
        if (lobbyBar->ActiveSelf() == resourceBar->ActiveSelf()) return "both or neither";
        if (lobbyBar->ActiveSelf()) return "lobby";
        const auto top = UiUtil::CurrentHeaderData();
        if (!top) return "resource without state";
        // The flags are printed as their number: RED_GOLD and DIAMOND together read 3, GOLD alone
        // reads 512. Flag and title come from the top of the stack, not from the bar's labels.
        return "resource " + std::to_string(static_cast<int>(top->CoinFlag)) + " " + top->Title;
    }
    /// How a window opens with its own header: open, then push.
    void OpenWithHeader(UiBaseWindow* window, RESOURCE_COIN_FLAG flag, std::string_view title) {
        window->Open();
        UiUtil::OpenHeaderResource(window, flag, title);
    }

    engine::SceneObject* lobbyBar = nullptr;
    engine::SceneObject* resourceBar = nullptr;
    TestScreenWindow* outer = nullptr;
    TestOtherWindow* inner = nullptr;
};

// The stack grows to two entries and shrinks again. Closing the inner window brings back the outer
// one's flags and title, and closing the outer one empties the list and returns the lobby bar.
TEST_F(HeaderStackTest, NestedWindowsQuitInReverseRestoreTheOuterHeaderThenTheLobbyBar) {
    EXPECT_EQ(Shown(), "lobby");
    OpenWithHeader(outer, RESOURCE_COIN_FLAG::RED_GOLD | RESOURCE_COIN_FLAG::DIAMOND, "대장간");
    driver.Frame();
    EXPECT_EQ(Shown(), "resource 3 대장간");
    OpenWithHeader(inner, RESOURCE_COIN_FLAG::GOLD, "합성");
    driver.Frame();
    EXPECT_EQ(Shown(), "resource 512 합성");

    inner->Quit();
    driver.Frame();
    EXPECT_EQ(Shown(), "resource 3 대장간");
    outer->Quit();
    driver.Frame();
    EXPECT_EQ(Shown(), "lobby");
    EXPECT_TRUE(UiHeaderStack::Instance().headerDataList.empty());

    // Each opening registers its own pop: a second round behaves the same.
    OpenWithHeader(outer, RESOURCE_COIN_FLAG::SKILL_POINT, "스킬");
    // No frame runs in this second round, so the bar has to change within Quit itself.
    outer->Quit();
    EXPECT_EQ(Shown(), "lobby");
}

TEST_F(HeaderStackTest, AWindowHiddenWithoutQuittingPopsItsHeader) {
    OpenWithHeader(outer, RESOURCE_COIN_FLAG::RED_GOLD | RESOURCE_COIN_FLAG::DIAMOND, "대장간");
    OpenWithHeader(inner, RESOURCE_COIN_FLAG::GOLD, "합성");
    // Hiding through the registry takes another way than Quit, yet the header must go with the
    // window.
    Registry().HideWindowUI(inner, false);
    EXPECT_EQ(Shown(), "resource 3 대장간");
    // This opening pushes no header. If the pop from the first opening were still registered, this
    // Quit would take away the outer window's entry and the lobby bar would appear.
    inner->Open();
    inner->Quit();
    EXPECT_EQ(Shown(), "resource 3 대장간") << "popped once, by its own opening's close";
    // Destroying the window counts as closing it too. `outer` points to a dead object from here
    // on, and the test does not touch it again.
    engine::DestroyImmediate(&outer->Owner());
    EXPECT_EQ(Shown(), "lobby");
    EXPECT_TRUE(UiHeaderStack::Instance().headerDataList.empty());
}

TEST_F(HeaderStackTest, APopOnAnEmptyStackRemovesNothingAndShowsTheLobbyBar) {
    OpenWithHeader(outer, RESOURCE_COIN_FLAG::GOLD, "상점");
    // The list is emptied behind the window's back while its pop is still registered, so Quit pops
    // from an empty stack.
    UiHeaderStack::Instance().headerDataList.clear();
    outer->Quit();
    EXPECT_EQ(Shown(), "lobby");
    EXPECT_TRUE(UiHeaderStack::Instance().headerDataList.empty());
}

// ---- experience ratio ----

struct ExpCase {
    const char* name;
    int32_t level;
    // Total experience since the start, not the part gained within the level.
    int64_t exp;
    // Total at which the level ends; `previousEnd` is the total at which the level before it
    // ended, and so where this one begins.
    int64_t levelEnd;
    int64_t previousEnd;
    // Expected share of the level, kept between 0 and 1.
    float rate;
};

class ExpRateTest : public ::testing::TestWithParam<ExpCase> {};

TEST_P(ExpRateTest, ProgressWithinTheLevel) {
    const ExpCase& c = GetParam();
    EXPECT_FLOAT_EQ(UiUtil::ExpRate(c.level, c.exp, c.levelEnd, c.previousEnd), c.rate);
}

// From level two on the rate is (exp - previous end) / (level end - previous end): 300 between 100
// and 500 gives 200 / 400 = 0.5. The three-billion case exceeds a 32-bit integer and needs 64-bit
// subtraction. A span of zero gives 0. Going past either end is clamped: (2000 - 500) / 900 would
// be about 1.67 and becomes 1, and 100 - 500 is negative and becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExpRateTest,
    ::testing::Values(ExpCase{"LevelOneDividesByItsOwnEnd", 1, 25, 100, 0, 0.25f},
                      ExpCase{"AtThePreviousEndTheBarIsEmpty", 2, 100, 500, 100, 0.0f},
                      ExpCase{"HalfwayThroughLevelTwo", 2, 300, 500, 100, 0.5f},
                      ExpCase{"BeyondTwoToTheThirtyOneIsNotWrapped", 40, 3'000'000'000LL, 4'000'000'000LL,
                              2'000'000'000LL, 0.5f},
                      ExpCase{"EqualRowsGiveZeroNotInfinity", 7, 14'000, 14'000, 14'000, 0.0f},
                      ExpCase{"AnEmptyLevelOneRowGivesZero", 1, 10, 0, 0, 0.0f},
                      ExpCase{"MoreThanTheLevelHoldsIsFull", 3, 2'000, 1'400, 500, 1.0f},
                      ExpCase{"LessThanTheLevelStartIsEmpty", 3, 100, 1'400, 500, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeaderStackTest, PlayerExpRateReadsTheLevelTable) {
    // Sample rows: level 1 ends at 100, level 2 at 500, level 3 at 1400.
    Player().level = 1;
    // Level one has no row before it, so the rate is 40 / 100.
    Player().exp = 40;
    EXPECT_FLOAT_EQ(UiUtil::GetPlayerExpRate(), 0.4f);
    Player().level = 3;
    Player().exp = 500;
    EXPECT_FLOAT_EQ(UiUtil::GetPlayerExpRate(), 0.0f);
    // Level three runs from 500 to 1400, so 950 is 450 of 900, the middle.
    Player().exp = 950;
    EXPECT_FLOAT_EQ(UiUtil::GetPlayerExpRate(), 0.5f);
}

// ---- docking ----

/// An inventory-like window that records the docking calls in order.
class RecordingInventory : public UiBaseDockWindow {
public:
    // One word per call in the order made, compared as a whole with the case's list.
    std::vector<std::string> calls;
    // A null handler is recorded under another word, so losing the handler on the way fails the
    // comparison.
    void SetSortHandler(int* handler) { calls.push_back(handler ? "sort" : "sort(null)"); }
    void SetAddClickDelegate(const UiUtil::InventoryClickDelegate&) { calls.push_back("delegate"); }
    void InitializeInventory() { calls.push_back("initialize"); }
    // The base class runs first and the word is added after it, so anything the base calls in turn
    // is listed before "open". OnAttach below works the same way.
    void Open() override {
        UiBaseDockWindow::Open();
        calls.push_back("open");
    }
    void OnAttach() override {
        UiBaseDockWindow::OnAttach();
        calls.push_back("attach");
    }
};

struct DockCase {
    const char* name;
    DockOrder order;
    // False passes a null panel, which leaves the window undocked.
    bool withPanel;
    bool withDelegate;
    std::vector<std::string> calls;
};

class DockOrderTest : public UiTest, public ::testing::WithParamInterface<DockCase> {};

TEST_P(DockOrderTest, StepsInTheKindsOrder) {
    const DockCase& c = GetParam();
    engine::SceneObject* host = engine::SceneObject::Create("Host");
    auto* hostWindow = host->AddComponent<TestScreenWindow>();
    auto* panel = engine::SceneObject::Create("Panel", host)->AddComponent<UiDockPannel>();
    auto* window = engine::SceneObject::Create("Inventory")->AddComponent<RecordingInventory>();
    // The window is made directly and not by the registry, so its key is set by hand.
    window->UIKey = "RecordingInventory";
    // Just the address counts; the recorder checks it against null and never reads the number.
    int handler = 0;
    // Without an assignment the delegate stays empty, which is how a caller says that it wants
    // none.
    UiUtil::InventoryClickDelegate delegate;
    if (c.withDelegate) delegate = [](InventorySlotData*) {};
    EXPECT_EQ(DockInventory(window, hostWindow, c.withPanel ? panel : nullptr, &handler, delegate, c.order), window);
    EXPECT_EQ(window->calls, c.calls);
    if (c.withPanel) {
        EXPECT_EQ(window->ParentWindow(), hostWindow);
    }
}

// Both orders start with the sort handler and contain "open", "attach" from the docking.
// OPEN_FIRST opens once more before that and sets the delegate ahead of initializing;
// INITIALIZE_FIRST initializes before the delegate. An empty delegate drops its own step and
// nothing else. With no panel the work ends after the sort handler, even though a delegate was
// given.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DockOrderTest,
    ::testing::Values(
        DockCase{"EquipmentSkillBlessOpenFirst", DockOrder::OPEN_FIRST, true, true,
                 {"sort", "open", "open", "attach", "delegate", "initialize"}},
        DockCase{"CostumeUniteInitializeFirst", DockOrder::INITIALIZE_FIRST, true, true,
                 {"sort", "open", "attach", "initialize", "delegate"}},
        DockCase{"WithoutADelegateNoneIsAdded", DockOrder::INITIALIZE_FIRST, true, false,
                 {"sort", "open", "attach", "initialize"}},
        DockCase{"WithoutAPanelOnlyTheSortHandler", DockOrder::OPEN_FIRST, false, true, {"sort"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeaderStackTest, DockPannelFillsItsNewParent) {
    engine::SceneObject* holder = engine::SceneObject::Create("Holder", &UiUtil::GetMainUiController()->Owner());
    auto* holderRect = holder->AddComponent<engine::RectTransform>();
    holderRect->SetSizeDelta({500, 300});
    // The window starts with an offset and a doubled scale that docking has to reset. If the lower
    // offset of (10, 20) were kept with upper offsets of zero, the size would be 490 x 280 and not
    // the holder's 500 x 300.
    outer->CachedRectTransform()->SetAnchors({0, 0}, {1, 1});
    outer->CachedRectTransform()->SetOffsetMin({10, 20});
    outer->CachedTransform()->SetLocalScale({2, 2, 1});
    // Docking also opens the window, which has not been opened in this test; undocking closes it
    // again.
    UiUtil::SetDockPannel(holderRect, outer);
    EXPECT_TRUE(outer->IsOpen(true));
    EXPECT_EQ(outer->Owner().Parent(), holder);
    EXPECT_EQ(outer->CachedRectTransform()->RectSize(), (engine::Vector2{500, 300}));
    EXPECT_EQ(outer->CachedTransform()->LocalScale(), (engine::Vector3{1, 1, 1}));
    UiUtil::SetUnDockPannel(outer);
    EXPECT_FALSE(outer->IsOpen(true));
}

// ---- geometry ----

TEST_F(HeaderStackTest, CanvasConversionsTakeTheScreenAndCanvasSizes) {
    engine::ScreenSize::Set(1080, 1920);
    engine::SceneObject* object = engine::SceneObject::Create("Canvas");
    auto* rect = object->AddComponent<engine::RectTransform>();
    auto* canvas = object->AddComponent<engine::Canvas>();
    // The canvas differs from the screen in size, so mixing up the two shows. Results count from
    // the canvas centre: viewport 0.75 gives (0.75 - 0.5) * 1000 = 250 and 0.25 gives -500, with z
    // dropped. Screen (540, 1920) is 0.5 and 1 of the screen, hence (0, 1000). The world point is
    // taken in screen pixels, so (1080, 0) is the lower-right corner, (500, -1000).
    rect->SetSizeDelta({1000, 2000});
    EXPECT_EQ(UiUtil::ViewportToCanvasPosition(*canvas, {0.75f, 0.25f, 5}), (engine::Vector3{250, -500, 0}));
    EXPECT_EQ(UiUtil::ScreenToCanvasPosition(*canvas, {540, 1920}), (engine::Vector3{0, 1000, 0}));
    EXPECT_EQ(UiUtil::WorldToCanvasPosition(*canvas, {1080, 0, 0}), (engine::Vector3{500, -1000, 0}));

    engine::SceneObject* box = engine::SceneObject::Create("Box");
    auto* boxRect = box->AddComponent<engine::RectTransform>();
    boxRect->SetSizeDelta({200, 100});
    boxRect->SetPosition({300, 400, 0});
    // The box is centred on (300, 400), so half its size is taken off to get the lower-left
    // corner: 300 - 100 = 200 and 400 - 50 = 350.
    const engine::Rect corners = UiUtil::GetScreenCoordinates(*boxRect);
    EXPECT_EQ(corners.x, 200);
    EXPECT_EQ(corners.y, 350);
    EXPECT_EQ(corners.width, 200);
    EXPECT_EQ(corners.height, 100);
    // A rectangle at (40, 60) of 20 x 20 inside the box: its centre (50, 70) taken from the box's own half size.
    EXPECT_EQ(UiUtil::GetCenterPosition(*boxRect, {40, 60, 20, 20}), (engine::Vector2{540 + 50 - 100, 960 - (70 - 50)}));
}

} // namespace
