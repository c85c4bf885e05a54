// The orientation-aware layout widgets and the bounded content fitter: their numbers, thresholds and triggers.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/SwitcherTestSupport.h"
#include "ui/layout/AdaptablePreferredHeight.h"
#include "ui/layout/AdjustCellSizeGridLayout.h"
#include "ui/layout/ContentSizeFitterWithMax.h"
#include "ui/layout/LayoutElementFitParent.h"
#include "ui/layout/UiDynamicLayout.h"
#include "ui/layout/UiLandscape.h"
#include "ui/layout/UiOrientationObjectSwitch.h"
#include "ui/layout/UiScreenSizeFitter.h"
#include "core/coroutine/CoroutineManager.h"
#include "core/platform/OrientationManager.h"
#include "tests/support/Managers.h"

using namespace switcher_test;
using engine::Vector2;

namespace {

// The layout widgets are each put on a small scene, given a screen or rectangle size, and their
// results are read from the engine's layout components. Most objects are built inactive through
// Inactive(), filled in and only then activated, because several widgets start work on activation.
// Some results come at once, others only after driver.Frame(), and the tests check that difference
// as well as the numbers. Parameter tables hold the arithmetic and the border cases, while single
// tests cover triggers and repeated changes. This helper adds a rectangle of a given size and
// returns it for later resizing.
engine::RectTransform* Rect(engine::SceneObject* o, Vector2 size) {
    auto* r = o->AddComponent<engine::RectTransform>();
    r->SetSizeDelta(size);
    return r;
}

// UiDynamicLayout.

struct DynamicCase {
    const char* name;
    int width, height;
    UiDynamicLayout::LAYOUT_TYPE type;
    float threshold;
    bool horizontal;
};

class DynamicLayout : public SwitcherTest, public ::testing::WithParamInterface<DynamicCase> {};

TEST_P(DynamicLayout, KeepsTheGroupOfItsSideOfTheThreshold) {
    const DynamicCase& c = GetParam();
    Screen(c.width, c.height, 440);
    engine::SceneObject* o = Inactive("Buttons");
    Rect(o, {600, 600});
    auto* dynamic = o->AddComponent<UiDynamicLayout>();
    dynamic->_currentLayoutType = c.type;
    dynamic->aspectTreshold = c.threshold;
    // The spacings 11 and 22 differ so that the result also shows which of the two data sets was
    // applied.
    dynamic->horizontalLayoutData.spacing = 11;
    dynamic->verticalLayoutData.spacing = 22;
    dynamic->verticalLayoutData.padding = {1, 2, 3, 4};
    o->SetActive(true);
    EXPECT_EQ(o->GetComponent<engine::HorizontalLayoutGroup>(), nullptr) << "nothing before the end of the frame";
    driver.Frame();
    auto* h = o->GetComponent<engine::HorizontalLayoutGroup>();
    auto* v = o->GetComponent<engine::VerticalLayoutGroup>();
    // Together these two checks demand exactly one of the groups, never both and never neither.
    ASSERT_EQ(h != nullptr, c.horizontal);
    ASSERT_EQ(v != nullptr, !c.horizontal);
    if (h) {
        EXPECT_FLOAT_EQ(h->Spacing(), 11);
    }
    if (v) {
        EXPECT_FLOAT_EQ(v->Spacing(), 22);
        EXPECT_EQ(v->Padding(), (engine::RectOffset{1, 2, 3, 4}));
    }
    EXPECT_EQ(dynamic->currentResolution, (Vector2{static_cast<float>(c.width), static_cast<float>(c.height)}));
}

// NORMAL gives a horizontal group when width / height is strictly above the threshold, and REVERSE
// swaps the outcome. 1920 / 1080 = 1.78 is above 1.0 but not above 2.0, so the last case turns
// vertical.
INSTANTIATE_TEST_SUITE_P(
    Table, DynamicLayout,
    ::testing::Values(DynamicCase{"wide_normal", 1920, 1080, UiDynamicLayout::LAYOUT_TYPE::NORMAL, 1.0f, true},
                      DynamicCase{"wide_reverse", 1920, 1080, UiDynamicLayout::LAYOUT_TYPE::REVERSE, 1.0f, false},
                      // The ratio 1.0 is not above the threshold 1.0.
                      DynamicCase{"square_normal", 1000, 1000, UiDynamicLayout::LAYOUT_TYPE::NORMAL, 1.0f, false},
                      DynamicCase{"square_reverse", 1000, 1000, UiDynamicLayout::LAYOUT_TYPE::REVERSE, 1.0f, true},
                      DynamicCase{"tall_normal", 1080, 1920, UiDynamicLayout::LAYOUT_TYPE::NORMAL, 1.0f, false},
                      DynamicCase{"wide_below_a_higher_threshold", 1920, 1080, UiDynamicLayout::LAYOUT_TYPE::NORMAL, 2.0f,
                                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwitcherTest, ADynamicLayoutKeepsTheTemplatesGroupAndSwapsItOnATurn) {
    Screen(1920, 1080, 440);
    engine::SceneObject* o = Inactive("Buttons");
    Rect(o, {600, 600});
    // A wide screen calls for a horizontal group, so this one already fits and is kept, with its
    // spacing of 33 instead of the 5 set in the layout data.
    auto* authored = o->AddComponent<engine::HorizontalLayoutGroup>();
    authored->SetSpacing(33);
    auto* dynamic = o->AddComponent<UiDynamicLayout>();
    dynamic->horizontalLayoutData.spacing = 5;
    o->SetActive(true);
    driver.Frame();
    EXPECT_EQ(o->GetComponent<engine::HorizontalLayoutGroup>(), authored);
    EXPECT_FLOAT_EQ(authored->Spacing(), 33) << "a group already present is not reconfigured";
    // The ratio drops to 0.56, so the group that was kept so far no longer fits and is replaced
    // within one frame.
    Screen(1080, 1920, 440);
    driver.Frame();
    EXPECT_EQ(o->GetComponent<engine::HorizontalLayoutGroup>(), nullptr);
    EXPECT_NE(o->GetComponent<engine::VerticalLayoutGroup>(), nullptr);
    driver.Frame();
    // Looks again a frame later, so that a leftover or a doubled group would be counted.
    EXPECT_EQ(o->GetComponents<engine::LayoutGroup>().size(), 1u);
}

// UiOrientationObjectSwitch.

class ObjectSwitch : public SwitcherTest {
protected:
    void SetUp() override {
        SwitcherTest::SetUp();
        // The switch follows the orientation and refreshes on the shared routines.
        test_support::MakeManagers<CoroutineManager, OrientationManager>();
    }
    // Fills both lists before activation, because enabling the holder queues the refresh that
    // reads them. Both children start out active, so seeing both active means that no refresh has
    // run yet.
    void Build(bool activate = true) {
        holder = Inactive("Switch");
        portrait = engine::SceneObject::Create("PortraitOnly", holder);
        landscape = engine::SceneObject::Create("LandscapeOnly", holder);
        objectSwitch = holder->AddComponent<UiOrientationObjectSwitch>();
        objectSwitch->_portraitObject.emplace_back(portrait);
        objectSwitch->_landScapeObject.emplace_back(landscape);
        if (activate) holder->SetActive(true);
    }
    engine::SceneObject* holder = nullptr;
    engine::SceneObject* portrait = nullptr;
    engine::SceneObject* landscape = nullptr;
    UiOrientationObjectSwitch* objectSwitch = nullptr;
};

TEST_F(ObjectSwitch, ShowsOneSetOneFrameEndAfterEnablingAndAfterEachTurn) {
    Build();
    EXPECT_TRUE(objectSwitch->RefreshPending());
    EXPECT_TRUE(landscape->ActiveSelf()) << "nothing before the end of the frame";
    // The test starts on a portrait screen, so this first refresh hides the landscape object.
    driver.Frame();
    EXPECT_FALSE(objectSwitch->RefreshPending());
    EXPECT_TRUE(portrait->ActiveSelf());
    EXPECT_FALSE(landscape->ActiveSelf());
    Screen(1920, 1080, 440);
    driver.Frame();
    EXPECT_FALSE(portrait->ActiveSelf());
    EXPECT_TRUE(landscape->ActiveSelf());
    Screen(1500, 1500, 440);  // square is portrait
    driver.Frame();
    EXPECT_TRUE(portrait->ActiveSelf());
    EXPECT_FALSE(landscape->ActiveSelf());
}

TEST_F(ObjectSwitch, DisabledBeforeItsRefreshItSwitchesNothingUntilEnabledAgain) {
    Build();
    // Disabling cancels the queued refresh instead of postponing it, so the frame after it leaves
    // both objects active.
    holder->SetActive(false);
    EXPECT_FALSE(objectSwitch->RefreshPending());
    driver.Frame();
    EXPECT_TRUE(landscape->ActiveSelf()) << "the refresh was stopped";
    // The turn happens while the holder is inactive and switches nothing by itself. Enabling
    // queues a new refresh, which reads the screen as it is then.
    Screen(1920, 1080, 440);
    driver.Frame();
    holder->SetActive(true);
    driver.Frame();
    EXPECT_TRUE(landscape->ActiveSelf());
    EXPECT_FALSE(portrait->ActiveSelf());
}

// AdaptablePreferredHeight.

struct GrowCase {
    const char* name;
    float content, maximum, expected;
};

class AdaptableHeight : public SwitcherTest, public ::testing::WithParamInterface<GrowCase> {};

TEST_P(AdaptableHeight, GrowsWithTheContentUpToItsMaximum) {
    engine::SceneObject* o = Inactive("Grows");
    auto* rect = Rect(o, {300, 10});
    auto* element = o->AddComponent<engine::LayoutElement>();
    // The 40 must not show up in the result: AdaptablePreferredHeight outranks this element for
    // the height, while the width of 250 still comes from here.
    element->SetPreferredHeight(40);
    element->SetPreferredWidth(250);
    engine::SceneObject* content = engine::SceneObject::Create("Content", o);
    auto* contentRect = Rect(content, {300, GetParam().content});
    auto* adaptable = o->AddComponent<AdaptablePreferredHeight>();
    adaptable->ContentToGrowWith = contentRect;
    adaptable->MaxHeight = GetParam().maximum;
    o->SetActive(true);
    // The two calculation steps are called by hand, horizontal before vertical as in a layout
    // pass, so no frame is needed.
    adaptable->CalculateLayoutInputHorizontal();
    adaptable->CalculateLayoutInputVertical();
    EXPECT_FLOAT_EQ(adaptable->PreferredHeight(), GetParam().expected);
    EXPECT_FLOAT_EQ(engine::LayoutUtility::GetPreferredHeight(*rect), GetParam().expected) << "priority 10 wins";
    EXPECT_FLOAT_EQ(engine::LayoutUtility::GetPreferredWidth(*rect), 250) << "the rest is the ordinary element's";
}

INSTANTIATE_TEST_SUITE_P(Table, AdaptableHeight,
                         ::testing::Values(GrowCase{"below_the_maximum", 80, 100, 80},
                                           GrowCase{"above_the_maximum", 150, 100, 100},
                                           GrowCase{"at_the_maximum", 100, 100, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// AdjustCellSizeGridLayout.

struct AdjustCase {
    const char* name;
    AdjustCellSizeGridLayout::ExpandMode expand;
    AdjustCellSizeGridLayout::AxisMode axis;
    AdjustCellSizeGridLayout::RatioMode ratio;
    float cellRatio;
    Vector2 rectSize;
    Vector2 cellBefore, spacingBefore;
    Vector2 cellAfter, spacingAfter;
};

class AdjustCellSize : public SwitcherTest, public ::testing::WithParamInterface<AdjustCase> {};

TEST_P(AdjustCellSize, FillsTheRectangleWithThreeCellsOrTheirGaps) {
    const AdjustCase& c = GetParam();
    engine::SceneObject* o = Inactive("Grid");
    auto* rect = Rect(o, {10, 10});
    auto* grid = o->AddComponent<engine::GridLayoutGroup>();
    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FIXED_COLUMN_COUNT);
    // The count of 3 is used along whichever axis is chosen. With Axis::Y it divides the height,
    // although the constraint is called a column count.
    grid->SetConstraintCount(3);
    grid->SetCellSize(c.cellBefore);
    grid->SetSpacing(c.spacingBefore);
    auto* adjust = o->AddComponent<AdjustCellSizeGridLayout>();
    adjust->expandType = c.expand;
    adjust->axisType = c.axis;
    adjust->ratioMode = c.ratio;
    adjust->cellRatio = c.cellRatio;
    o->SetActive(true);
    rect->SetSizeDelta(c.rectSize);  // the rectangle's change is the trigger
    EXPECT_EQ(grid->CellSize(), c.cellAfter);
    EXPECT_EQ(grid->Spacing(), c.spacingAfter);
}

using Expand = AdjustCellSizeGridLayout::ExpandMode;
using Axis = AdjustCellSizeGridLayout::AxisMode;
using Ratio = AdjustCellSizeGridLayout::RatioMode;
// In FIXED mode the other side follows from the ratio: 100 x 1.5 = 150 high along X, 100 x 2 = 200
// wide along Y. SPACE shares the free length among four gaps, the outer two included, and keeps
// each between 0 and half a cell. In the last case (400 - 3 x 80) / 4 = 40, and the ratio 2 makes
// the horizontal gap 80.
INSTANTIATE_TEST_SUITE_P(
    Table, AdjustCellSize,
    ::testing::Values(
        // (330 - 15 x 2) / 3 = 100
        AdjustCase{"cells_free", Expand::CELL, Axis::X, Ratio::FREE, 1.5f, {330, 500}, {50, 70}, {15, 15}, {100, 70}, {15, 15}},
        AdjustCase{"cells_fixed_ratio", Expand::CELL, Axis::X, Ratio::FIXED, 1.5f, {330, 500}, {50, 70}, {15, 15}, {100, 150}, {15, 15}},
        AdjustCase{"cells_down_the_height", Expand::CELL, Axis::Y, Ratio::FIXED, 2.0f, {500, 330}, {50, 70}, {15, 15}, {200, 100}, {15, 15}},
        // (500 - 300) / 4 = 50, exactly half a cell
        AdjustCase{"gaps_within_half_a_cell", Expand::SPACE, Axis::X, Ratio::FREE, 1, {500, 500}, {100, 100}, {0, 7}, {100, 100}, {50, 7}},
        // (800 - 300) / 4 = 125, kept to 50
        AdjustCase{"gaps_at_most_half_a_cell", Expand::SPACE, Axis::X, Ratio::FIXED, 0.5f, {800, 500}, {100, 100}, {0, 7}, {100, 100}, {50, 25}},
        // (250 - 300) / 4 < 0
        AdjustCase{"gaps_never_negative", Expand::SPACE, Axis::X, Ratio::FREE, 1, {250, 500}, {100, 100}, {9, 7}, {100, 100}, {0, 7}},
        AdjustCase{"gaps_down_the_height", Expand::SPACE, Axis::Y, Ratio::FIXED, 2, {500, 400}, {100, 80}, {0, 0}, {100, 80}, {80, 40}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwitcherTest, TheCellSizeGridAdjustsWhenFirstActiveAndItsSettersOnlyStore) {
    engine::SceneObject* o = Inactive("Grid");
    Rect(o, {330, 500});
    auto* grid = o->AddComponent<engine::GridLayoutGroup>();
    grid->SetConstraintCount(3);
    grid->SetSpacing({15, 15});
    auto* adjust = o->AddComponent<AdjustCellSizeGridLayout>();
    // No size changes here; the first activation alone makes the cells (330 - 2 x 15) / 3 = 100
    // wide.
    o->SetActive(true);
    EXPECT_FLOAT_EQ(grid->CellSize().x, 100);
    adjust->SetCurrentRatioMode(AdjustCellSizeGridLayout::RatioMode::FIXED);
    EXPECT_FLOAT_EQ(grid->CellSize().y, 100) << "the default cell height, not yet recomputed";
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_FLOAT_EQ(grid->CellSize().y, 100) << "only the first activation triggers";
    // The resize makes the stored FIXED mode take effect: (660 - 30) / 3 = 210 wide, and as high
    // with the ratio left at its default.
    o->GetComponent<engine::RectTransform>()->SetSizeDelta({660, 500});
    EXPECT_EQ(grid->CellSize(), (Vector2{210, 210}));
}

// LayoutElementFitParent.

struct FitCase {
    const char* name;
    float ratio;
    Vector2 parent;
    float maxWidth, maxHeight;
    Vector2 expected;
};

class FitParent : public SwitcherTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FitParent, TakesTheLargestRectangleOfItsRatioInsideTheParent) {
    const FitCase& c = GetParam();
    engine::SceneObject* parent = engine::SceneObject::Create("Parent");
    auto* parentRect = Rect(parent, c.parent);
    engine::SceneObject* o = Inactive("Fit", parent);
    Rect(o, {10, 10});
    auto* element = o->AddComponent<engine::LayoutElement>();
    auto* fit = o->AddComponent<LayoutElementFitParent>();
    fit->aspectRatio = c.ratio;
    // Only the preferred size is switched on, so the minimum has to keep its unset negative value.
    fit->updatePreferred = true;
    fit->maxWitdh = c.maxWidth;
    fit->maxHeight = c.maxHeight;
    o->SetActive(true);
    driver.Frame();
    EXPECT_FLOAT_EQ(element->PreferredWidth(), c.expected.x);
    EXPECT_FLOAT_EQ(element->PreferredHeight(), c.expected.y);
    EXPECT_LT(element->MinWidth(), 0) << "the minimum is left alone without updateMin";
    // The parent's size changes: the next frame refits.
    parentRect->SetSizeDelta({c.parent.x * 2, c.parent.y * 2});
    driver.Frame();
    // With a limit the result need not double. In the width_limit case the parent grows to 600 x
    // 200, yet the width stays bound to 150.
    if (c.maxWidth == 0 && c.maxHeight == 0) {
        EXPECT_FLOAT_EQ(element->PreferredWidth(), c.expected.x * 2);
    }
}

// In a parent of 300 x 100 the ratio 2 is bound by the height, giving 200 x 100; in 100 x 300 it
// is bound by the width, giving 100 x 50. A limit cuts its side first and the other follows: 120
// high at ratio 0.5 is 60 wide.
INSTANTIATE_TEST_SUITE_P(Table, FitParent,
                         ::testing::Values(FitCase{"wide_parent", 2, {300, 100}, 0, 0, {200, 100}},
                                           FitCase{"tall_parent", 2, {100, 300}, 0, 0, {100, 50}},
                                           FitCase{"width_limit", 2, {300, 100}, 150, 0, {150, 75}},
                                           FitCase{"height_limit", 0.5f, {300, 300}, 0, 120, {60, 120}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwitcherTest, AFitParentSetterRefitsAtTheNextFrame) {
    engine::SceneObject* parent = engine::SceneObject::Create("Parent");
    Rect(parent, {300, 100});
    engine::SceneObject* o = Inactive("Fit", parent);
    Rect(o, {10, 10});
    auto* element = o->AddComponent<engine::LayoutElement>();
    auto* fit = o->AddComponent<LayoutElementFitParent>();
    fit->updateMin = true;
    o->SetActive(true);
    driver.Frame();
    EXPECT_FLOAT_EQ(element->MinWidth(), 100);
    // The default ratio gave 100 x 100 in the parent of 300 x 100. The setter only marks the
    // widget for a refit, so the old minimum holds until the next frame makes it 200 x 100.
    fit->SetAspectRatio(2);
    EXPECT_FLOAT_EQ(element->MinWidth(), 100);
    driver.Frame();
    EXPECT_FLOAT_EQ(element->MinWidth(), 200);
    EXPECT_FLOAT_EQ(element->MinHeight(), 100);
}

// UiScreenSizeFitter, UiScaleRatioFitter, UiLandscape.

struct ScreenFitCase {
    const char* name;
    int width, height;
    Vector2 reference;
    float match;
};

class ScreenSizeFitter : public SwitcherTest, public ::testing::WithParamInterface<ScreenFitCase> {};

TEST_P(ScreenSizeFitter, PicksTheReferenceAndTheSideToMatch) {
    const ScreenFitCase& c = GetParam();
    engine::SceneObject* o = Inactive("Canvas");
    o->AddComponent<engine::RectTransform>();
    auto* scaler = o->AddComponent<engine::CanvasScaler>();
    auto* fitter = o->AddComponent<UiScreenSizeFitter>();
    fitter->_canvasScaler = scaler;
    o->SetActive(true);
    // The size changes after activation, so the fitter has to notice it by itself during the next
    // frame.
    Screen(c.width, c.height, 440);
    driver.Frame();
    EXPECT_EQ(scaler->ReferenceResolution(), c.reference);
    EXPECT_FLOAT_EQ(scaler->MatchWidthOrHeight(), c.match);
    EXPECT_EQ(fitter->_width, c.width);
}

// The comparison with the reference's own ratio is strict. The tablet's 1536 / 2048 = 0.75 is
// above 0.5625 and matches the height, while 1920 / 1080 equals its reference and matches the
// width. A square takes the landscape reference, and 1.0 is below 1.78.
INSTANTIATE_TEST_SUITE_P(
    Table, ScreenSizeFitter,
    ::testing::Values(
        // 1080 / 2400 = 0.45, not above 0.5625: match the width.
        ScreenFitCase{"tall_phone", 1080, 2400, {1080, 1920}, 0},
        // 2400 / 1080 = 2.22, above 16/9: match the height.
        ScreenFitCase{"wide_phone", 2400, 1080, {1920, 1080}, 1},
        ScreenFitCase{"exactly_16_by_9_landscape", 1920, 1080, {1920, 1080}, 0},
        ScreenFitCase{"tablet_portrait", 1536, 2048, {1080, 1920}, 1},
        ScreenFitCase{"square_counts_as_landscape", 1500, 1500, {1920, 1080}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwitcherTest, TheScreenFittersActOnlyWhenBothDimensionsChanged) {
    Screen(1080, 2400, 440);
    engine::SceneObject* o = Inactive("Canvas");
    o->AddComponent<engine::RectTransform>();
    auto* scaler = o->AddComponent<engine::CanvasScaler>();
    auto* fitter = o->AddComponent<UiScreenSizeFitter>();
    fitter->_canvasScaler = scaler;
    auto* ratio = o->AddComponent<UiScaleRatioFitter>();
    o->SetActive(true);
    driver.Frame();
    EXPECT_EQ(ratio->_width, 1080);
    // The width stays at 1080, so both fitters ignore the change and keep the stored height of
    // 2400.
    Screen(1080, 1000, 440);  // a window resized in height only
    driver.Frame();
    EXPECT_EQ(scaler->ReferenceResolution(), (Vector2{1080, 1920}));
    EXPECT_EQ(fitter->_height, 2400);
    EXPECT_EQ(ratio->_height, 2400);
    // Calling the refresh directly skips the test on both dimensions and stores the new height.
    ratio->RefreshScreenSize();
    EXPECT_EQ(ratio->_height, 1000);
    // Compared with the 1080 x 2400 that the fitter still holds, both dimensions differ now, so it
    // reacts again.
    Screen(2400, 1080, 440);
    driver.Frame();
    EXPECT_EQ(scaler->ReferenceResolution(), (Vector2{1920, 1080}));
}

TEST_F(SwitcherTest, ThePortraitBackgroundShowsOnTallScreensAndEachSwitchIsLoggedOnce) {
    std::vector<std::string> lines;
    // Keeps plain log lines only, so that warnings or errors from elsewhere do not disturb the
    // comparison.
    const int id = engine::Log::AddHandler([&](std::string_view text, std::string_view, engine::LogType type) {
        if (type == engine::LogType::Log) lines.emplace_back(text);
    });
    engine::SceneObject* o = Inactive("Screen");
    engine::SceneObject* background = engine::SceneObject::Create("PortraitBg", o);
    auto* landscape = o->AddComponent<UiLandscape>();
    landscape->_objectPortraitBg = background;
    o->SetActive(true);
    // Several frames in the same orientation must log one line, not one per frame.
    driver.Frames(3);
    EXPECT_TRUE(background->ActiveSelf());
    Screen(1500, 1500, 440);  // square counts as landscape here
    driver.Frames(3);
    EXPECT_FALSE(background->ActiveSelf());
    // From square to wide is no switch, as both count as landscape, so no third line is expected.
    Screen(1920, 1080, 440);
    driver.Frame();
    // The handler holds a reference to the local list, so it has to be removed before the test
    // returns.
    engine::Log::RemoveHandler(id);
    EXPECT_EQ(lines, (std::vector<std::string>{"Portrait", "LandScape"}));
    EXPECT_EQ(landscape->_screen, engine::ScreenOrientation::LANDSCAPE_LEFT);
}

// ContentSizeFitterWithMax.

struct BoundCase {
    const char* name;
    engine::ContentSizeFitter::FitMode fit;
    float maximum;
    float expected;
};

class BoundedFitter : public SwitcherTest, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(BoundedFitter, FitsTheContentButNoFurtherThanTheMaximum) {
    const BoundCase& c = GetParam();
    engine::SceneObject* o = Inactive("Box");
    auto* rect = Rect(o, {100, 100});
    auto* group = o->AddComponent<engine::VerticalLayoutGroup>();
    // Without forced expansion the child's own sizes decide: the group passes on a minimum height
    // of 200 and a preferred height of 500.
    group->SetChildForceExpandHeight(false);
    engine::SceneObject* text = engine::SceneObject::Create("Text", o);
    Rect(text, {100, 100});
    auto* element = text->AddComponent<engine::LayoutElement>();
    element->SetMinHeight(200);
    element->SetPreferredHeight(500);
    element->SetMinWidth(120);
    element->SetPreferredWidth(300);
    auto* fitter = o->AddComponent<ContentSizeFitterWithMax>();
    fitter->SetVerticalFit(c.fit);
    fitter->SetHorizontalFit(c.fit);
    fitter->maxHeight(c.maximum);
    o->SetActive(true);
    // Runs the layout at once, so the fitted size can be read without stepping a frame.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    EXPECT_FLOAT_EQ(rect->RectSize().y, c.expected);
    EXPECT_EQ(fitter->rectTransform(), rect);
}

using Fit = engine::ContentSizeFitter::FitMode;
// A maximum counts only when it is above 0, so 0 and the default -1 both leave the full 500.
// Otherwise the smaller value wins: min(500, 400) = 400 and min(200, 150) = 150. An unconstrained
// axis is not driven at all and keeps its 100 despite the maximum of 50.
INSTANTIATE_TEST_SUITE_P(Table, BoundedFitter,
                         ::testing::Values(BoundCase{"preferred_above_the_maximum", Fit::PREFERRED_SIZE, 400, 400},
                                           BoundCase{"preferred_below_the_maximum", Fit::PREFERRED_SIZE, 600, 500},
                                           BoundCase{"default_maximum_is_a_plain_fitter", Fit::PREFERRED_SIZE, -1, 500},
                                           BoundCase{"zero_bounds_nothing", Fit::PREFERRED_SIZE, 0, 500},
                                           BoundCase{"minimum_above_the_maximum", Fit::MIN_SIZE, 150, 150},
                                           BoundCase{"minimum_below_the_maximum", Fit::MIN_SIZE, 400, 200},
                                           BoundCase{"unconstrained_is_never_bounded", Fit::UNCONSTRAINED, 50, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwitcherTest, TheBoundedFitterBoundsEachAxisByItsOwnMaximum) {
    engine::SceneObject* o = Inactive("Box");
    auto* rect = Rect(o, {100, 100});
    o->AddComponent<engine::VerticalLayoutGroup>();
    engine::SceneObject* text = engine::SceneObject::Create("Text", o);
    Rect(text, {100, 100});
    auto* element = text->AddComponent<engine::LayoutElement>();
    element->SetPreferredWidth(300);
    element->SetPreferredHeight(500);
    auto* fitter = o->AddComponent<ContentSizeFitterWithMax>();
    fitter->SetHorizontalFit(Fit::PREFERRED_SIZE);
    fitter->SetVerticalFit(Fit::PREFERRED_SIZE);
    // Sets the width limit alone: the width becomes min(300, 250) = 250, while the height keeps
    // its full 500. Called without an argument, the same kind of method reads the limit, and the
    // height's is still -1.
    fitter->maxWidth(250);
    o->SetActive(true);
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    EXPECT_EQ(rect->RectSize(), (Vector2{250, 500}));
    EXPECT_FLOAT_EQ(fitter->maxHeight(), -1);
}

} // namespace
