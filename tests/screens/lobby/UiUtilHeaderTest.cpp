// The top bar routines over the main scene's two bars: nested resource-header windows and the header stack; and on
// the same scene the player's experience ratio, the panel dock and the coordinate conversions.
#include <gtest/gtest.h>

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

using namespace ui_test;

namespace {

// Runs the UiUtil routines against a main scene with a lobby bar and a resource bar of its own.
// SetUp hands both bars to the scene's root controller and creates two windows to nest. The header
// tests open windows that push entries on the shared UiHeaderStack, close them in various ways,
// and compare the text Shown builds from the bars' active flags and the top entry. The other tests
// reuse the scene for experience, docking and coordinate conversions.
class HeaderStackTest : public SharedUiTest {
protected:
    void SetUp() override {
        SharedUiTest::SetUp();
        MainUiController& root = LoadMainScene();
        lobbyBar = engine::SceneObject::Create("HeaderInfo", &root.Owner());
        resourceBar = engine::SceneObject::Create("ResourceHeader", &root.Owner());
        // The resource bar starts hidden because exactly one bar may be active at a time;
        // otherwise Shown would report "both or neither" before a window has opened.
        resourceBar->SetActive(false);
        root.SetSceneReferences(lobbyBar->AddComponent<UiLobbyHeaderInfo>(),
                                resourceBar->AddComponent<UiLobbyResourceHeader>(), nullptr, nullptr);
        outer = Create<TestScreenWindow>();
        inner = Create<TestOtherWindow>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use both
        // windows without checking them again.
        ASSERT_NE(outer, nullptr);
        ASSERT_NE(inner, nullptr);
    }
    /// What the player sees of the two bars: "lobby" or "resource <flag> <title>".
    std::string Shown() const {
        // Equal flags mean that both bars show or neither does. Past this check, an inactive lobby
        // bar implies that the resource bar is active.
        if (lobbyBar->ActiveSelf() == resourceBar->ActiveSelf()) return "both or neither";
        if (lobbyBar->ActiveSelf()) return "lobby";
        const auto top = UiUtil::CurrentHeaderData();
        if (!top) return "resource without state";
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

TEST_F(HeaderStackTest, NestedWindowsQuitInReverseRestoreTheOuterHeaderThenTheLobbyBar) {
    EXPECT_EQ(Shown(), "lobby");
    OpenWithHeader(outer, RESOURCE_COIN_FLAG::RED_GOLD | RESOURCE_COIN_FLAG::DIAMOND, "대장간");
    driver.Frame();
    // RED_GOLD and DIAMOND together print as 3, the combined value of the two flags; the single
    // GOLD flag below prints as 512.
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
    // No frame runs between Quit and the check, so the pop and the switch of bars must happen
    // inside Quit itself.
    outer->Quit();
    EXPECT_EQ(Shown(), "lobby");
}

TEST_F(HeaderStackTest, AWindowHiddenWithoutQuittingPopsItsHeader) {
    OpenWithHeader(outer, RESOURCE_COIN_FLAG::RED_GOLD | RESOURCE_COIN_FLAG::DIAMOND, "대장간");
    OpenWithHeader(inner, RESOURCE_COIN_FLAG::GOLD, "합성");
    // The window closes here by way of the registry instead of Quit, and its header must still go,
    // leaving the outer entry on top.
    Registry().HideWindowUI(inner, false);
    EXPECT_EQ(Shown(), "resource 3 대장간");
    // This opening pushes no header, so the Quit after it must leave the stack alone. If the pop
    // of the first opening were still registered, it would remove the outer window's entry.
    inner->Open();
    inner->Quit();
    EXPECT_EQ(Shown(), "resource 3 대장간") << "popped once, by its own opening's close";
    // Destroying the object of an open window has to pop its header as well, without any call to
    // Quit.
    engine::DestroyImmediate(&outer->Owner());
    EXPECT_EQ(Shown(), "lobby");
    EXPECT_TRUE(UiHeaderStack::Instance().headerDataList.empty());
}

TEST_F(HeaderStackTest, APopOnAnEmptyStackRemovesNothingAndShowsTheLobbyBar) {
    OpenWithHeader(outer, RESOURCE_COIN_FLAG::GOLD, "상점");
    // Emptying the stack behind the open window's back leaves its registered pop with nothing to
    // remove when Quit runs.
    UiHeaderStack::Instance().headerDataList.clear();
    outer->Quit();
    EXPECT_EQ(Shown(), "lobby");
    EXPECT_TRUE(UiHeaderStack::Instance().headerDataList.empty());
}

// ---- experience ratio ----

TEST_F(HeaderStackTest, PlayerExpRateReadsTheLevelTable) {
    // Sample rows: level 1 ends at 100, level 2 at 500, level 3 at 1400.
    Player().level = 1;
    // Level 1 starts at 0 and ends at 100, so 40 gives 40 / 100 = 0.4.
    Player().exp = 40;
    EXPECT_FLOAT_EQ(UiUtil::GetPlayerExpRate(), 0.4f);
    Player().level = 3;
    // Experience is a running total, and level 3 covers 500 to 1400. At 500 the ratio is 0 / 900 =
    // 0, and at 950 it is 450 / 900 = 0.5.
    Player().exp = 500;
    EXPECT_FLOAT_EQ(UiUtil::GetPlayerExpRate(), 0.0f);
    Player().exp = 950;
    EXPECT_FLOAT_EQ(UiUtil::GetPlayerExpRate(), 0.5f);
}

// ---- docking ----

TEST_F(HeaderStackTest, DockPannelFillsItsNewParent) {
    engine::SceneObject* holder = engine::SceneObject::Create("Holder", &UiUtil::GetMainUiController()->Owner());
    auto* holderRect = holder->AddComponent<engine::RectTransform>();
    holderRect->SetSizeDelta({500, 300});
    // The offset and the scale of 2 are set so that docking has something to undo: the size equals
    // the holder's 500 x 300 only once the offset is gone, and the scale must return to 1.
    outer->CachedRectTransform()->SetAnchors({0, 0}, {1, 1});
    outer->CachedRectTransform()->SetOffsetMin({10, 20});
    outer->CachedTransform()->SetLocalScale({2, 2, 1});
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
    rect->SetSizeDelta({1000, 2000});
    // Canvas positions are measured from the centre: (0.75 - 0.5) * 1000 = 250 and (0.25 - 0.5) *
    // 2000 = -500. The depth of 5 is dropped.
    EXPECT_EQ(UiUtil::ViewportToCanvasPosition(*canvas, {0.75f, 0.25f, 5}), (engine::Vector3{250, -500, 0}));
    // The screen point is first divided by the screen size: 540 / 1080 = 0.5 gives x 0, and 1920 /
    // 1920 = 1 gives y 0.5 * 2000 = 1000.
    EXPECT_EQ(UiUtil::ScreenToCanvasPosition(*canvas, {540, 1920}), (engine::Vector3{0, 1000, 0}));
    EXPECT_EQ(UiUtil::WorldToCanvasPosition(*canvas, {1080, 0, 0}), (engine::Vector3{500, -1000, 0}));

    engine::SceneObject* box = engine::SceneObject::Create("Box");
    auto* boxRect = box->AddComponent<engine::RectTransform>();
    boxRect->SetSizeDelta({200, 100});
    boxRect->SetPosition({300, 400, 0});
    const engine::Rect corners = UiUtil::GetScreenCoordinates(*boxRect);
    // The position is the box's centre, so the lower corner is 300 - 200 / 2 = 200 and 400 - 100 /
    // 2 = 350.
    EXPECT_EQ(corners.x, 200);
    EXPECT_EQ(corners.y, 350);
    EXPECT_EQ(corners.width, 200);
    EXPECT_EQ(corners.height, 100);
    // A rectangle at (40, 60) of 20 x 20 inside the box: its centre (50, 70) taken from the box's own half size.
    EXPECT_EQ(UiUtil::GetCenterPosition(*boxRect, {40, 60, 20, 20}), (engine::Vector2{540 + 50 - 100, 960 - (70 - 50)}));
}

} // namespace
