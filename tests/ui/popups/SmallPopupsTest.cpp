// The tooltip and context menu placement, the context menu's entries, and the opened-contents rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSize.h"
#include "engine/ui/Selectable.h"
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
    // The requested place of the panel's lower left corner, measured from the window's centre.
    engine::Vector2 at;
    // Only the last case uses a scale other than 1; it shows that the requested position is
    // divided by the scale before the edges are checked.
    engine::Vector3 windowScale;
    engine::Vector2 placed;
};

// Each case places a 400x300 panel in a 1080x1920 window, whose edges lie at 540 and 960 from the
// centre.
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
    // With the pivot at zero the anchored position is the lower left corner, so the panel reaches
    // 400 to the right of it and 300 above it.
    element->SetPivot({0, 0});
    element->SetAnchoredPosition(c.at);
    PlaceInsideWindow(*element, *windowRect);
    // The panel is flipped by moving it, so the pivot must come back unchanged.
    EXPECT_EQ(element->Pivot(), (engine::Vector2{0, 0}));
    EXPECT_EQ(element->AnchoredPosition(), c.placed);
}

// At x = 300 the panel would end at 700, past 540, so it moves left by its own width to -100. At y
// = 800 it would end at 1100, past 960, so it moves down by its height to 500. Ending exactly on
// the edge, 140 + 400 = 540 and 660 + 300 = 960, still counts as fitting. With scale 2, x = 500
// becomes 250, which would end at 650 and so flips to -150.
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
    // Works on the rectangle in screen pixels. The right and top limits allow half a pixel for
    // rounding; the left and bottom ones allow none.
    bool OnScreen(const engine::RectTransform& rect) {
        const engine::Rect r = engine::RectTransformUtility::ScreenRect(rect);
        return r.x >= 0 && r.y >= 0 && r.x + r.width <= engine::ScreenSize::Width() + 0.5f &&
               r.y + r.height <= engine::ScreenSize::Height() + 0.5f;
    }
};

TEST_F(SmallPopupsTest, TooltipAtAScreenCornerIsKeptOnTheScreen) {
    // The size is fixed because the corner positions below are written for it, each 30 pixels from
    // two edges.
    engine::ScreenSize::Set(1080, 1920);
    UiSimpleToolTip* tooltip = UiSimpleToolTip::Instance();
    ASSERT_NE(tooltip, nullptr);
    tooltip->SetTooltipText(UiUtil::ToTooltipText(Reward(REWARD_TYPE::ITEM, 201, 1)));
    for (const engine::Vector3 corner : {engine::Vector3{1050, 1890, 0}, engine::Vector3{30, 30, 0},
                                         engine::Vector3{1050, 30, 0}, engine::Vector3{30, 1890, 0}}) {
        SCOPED_TRACE(std::to_string(corner.x) + "," + std::to_string(corner.y));
        tooltip->SetPosition(corner);
        tooltip->Open();
        // The frame lets the layout size the panel to its text; the check would otherwise see a
        // size from before that.
        driver.Frame();
        EXPECT_TRUE(OnScreen(*tooltip->Pannel()));
        // Closed again so that each corner is tested with an opening of its own.
        tooltip->Quit();
    }
    EXPECT_GT(tooltip->Pannel()->RectSize().y, 150) << "the panel fits its text";
}

TEST_F(SmallPopupsTest, AContextEntryRunsItsActionOnceThenTheMenuClosesEmpty) {
    LoadMainScene();
    UiContextMenuPopupWindow* menu = UiContextMenuPopupWindow::Instance();
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> ran;
    menu->AddContextMenu("귓속말 하기", [&] { ran.push_back("whisper"); });
    menu->AddContextMenu("친구 추가하기", [&] { ran.push_back("friend"); });
    menu->SetPosition({900, 1800, 0});
    menu->Open();
    driver.Frame();
    ASSERT_EQ(menu->Entries().size(), 2u);
    EXPECT_TRUE(OnScreen(*menu->Group()));
    // Held as a raw pointer because the entry is looked at again after the menu has closed and
    // emptied its list.
    UiContextMenu* second = menu->Entries()[1].Get();
    EXPECT_EQ(engine::FindNamedDescendant(second->Owner(), "textContext")->GetComponent<engine::Label>()->Text(),
              "친구 추가하기");
    second->Owner().GetComponent<engine::Button>()->Press();
    // Only the pressed entry's action ran, and it ran once; the whisper entry must not have added
    // anything.
    EXPECT_EQ(ran, std::vector<std::string>{"friend"});
    EXPECT_FALSE(menu->IsOpen(false));
    EXPECT_TRUE(menu->Entries().empty());
    // An entry must drop its actions when the menu closes, or reusing it would run old actions
    // along with new ones.
    EXPECT_EQ(second->ActionCount(), 0u);

    menu->AddContextMenu("길드 나가기", [&] { ran.push_back("leave"); });
    EXPECT_EQ(menu->Entries().size(), 1u) << "a new menu starts from an empty list";
}

TEST_F(SmallPopupsTest, RemovingAnEntrysActionNeedsThatOneAction) {
    LoadMainScene();
    UiContextMenuPopupWindow* menu = UiContextMenuPopupWindow::Instance();
    menu->AddContextMenu("a", nullptr);
    UiContextMenu* entry = menu->Entries()[0].Get();
    // Clears what AddContextMenu set up, so the counts below start from zero.
    entry->Clear();
    // Plain function pointers are used because they can be compared for equality, which removing
    // one particular action needs; two std::function objects cannot be.
    void (*only)() = [] {};
    void (*other)() = [] {};
    entry->SetAddAction(only);
    entry->SetRemoveAction(other);
    // Removing an action that was never added leaves the existing one in place.
    EXPECT_EQ(entry->ActionCount(), 1u);
    entry->SetRemoveAction(only);
    EXPECT_EQ(entry->ActionCount(), 0u);
    entry->SetAddAction(only);
    entry->SetAddAction(only);
    entry->SetRemoveAction(only);
    // The same function was added twice, and removal acts only when the entry holds exactly that
    // single action, so both remain.
    EXPECT_EQ(entry->ActionCount(), 2u) << "two actions are not exactly that one";
}

// ---- opened contents ----

TEST_F(SmallPopupsTest, ContentsRowsForNamedRowsOnlyAndGoneAfterQuit) {
    MainUiController& root = LoadMainScene();
    UiOpenContentsWindow* window = root.UiOpenContentsWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Owner().Parent(), &root.NoneHeaderCanvas()->Owner());
    ContentsTable::ContentsData named;
    named.contents_name = "무한의 탑";
    // Its name is left unset, which is what makes the window skip it: two contents are added and
    // one row appears.
    ContentsTable::ContentsData unnamed;
    window->AddOpenContents(named);
    window->AddOpenContents(unnamed);
    window->Open();
    ASSERT_EQ(window->Rows().size(), 1u);
    EXPECT_EQ(engine::FindNamedDescendant(window->Rows()[0]->Owner(), "textInfo")->GetComponent<engine::Label>()->Text(),
              "무한의 탑");
    window->Quit();
    // Quitting drops the rows, so contents from one showing do not turn up in the next.
    EXPECT_TRUE(window->Rows().empty());
}

} // namespace
