// Layout groups, layout element priority, fitters and the two-pass rebuild.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "tests/support/UiFixture.h"

using namespace engine;
using uitest::MakeRect;

namespace {

// Shared builders for the layout tests. Sizes go in through Container and Child, and results come
// back through Placed, so expected rectangles can be written from the container's top-left corner
// with y growing downwards.
class LayoutTest : public uitest::UiTest {
protected:
    /// A container of `width` x `height` (pivot top-left) under the canvas.
    RectTransform* Container(float width, float height) {
        // Both anchors sit on the same point, so the size passed here is the container's actual
        // size whatever the canvas measures.
        return MakeRect("Box", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {width, height});
    }
    /// A child with a layout element of the given preferred size (and flexible values).
    RectTransform* Child(RectTransform* parent, const std::string& name, float pw, float ph, float fw = -1, float fh = -1) {
        // The element goes on the child itself, where the parent's group looks for it. A flexible
        // value of -1 states no wish, so such a child takes surplus space only when the group
        // forces expansion.
        RectTransform* c = MakeRect(name, &parent->Owner());
        auto* e = c->Owner().AddComponent<LayoutElement>();
        e->SetPreferredWidth(pw);
        e->SetPreferredHeight(ph);
        e->SetFlexibleWidth(fw);
        e->SetFlexibleHeight(fh);
        return c;
    }
    /// Child rect in the container's top-left space: x from the left edge, y down from the top edge.
    static Rect Placed(RectTransform* child) {
        auto parent = child->ParentRect()->GetRect();
        auto r = child->GetRect();
        Vector3 p = child->LocalPosition();
        // Local positions run from the parent's pivot with y up, and each rect is relative to its
        // own pivot. p.y + r.yMax() is therefore the child's top edge in parent space: with the
        // parent's top at 0 and the child's at -10, the result is 10. Scale and rotation are not
        // taken into account.
        return {p.x + r.x - parent.x, parent.yMax() - (p.y + r.yMax()), r.width, r.height};
    }
};

// The expected rectangles are in Placed's space, one for each child in the order A, B, C; the test
// indexes them by child, so a row needs all three.
struct RowCase {
    const char* name;
    bool controlWidth, forceExpandWidth;
    TextAnchor alignment;
    std::vector<Rect> expected;
};

// Three children preferring 100, 50 and 150 wide (second flexible 1) in a 500-wide row with padding 10 and
// spacing 5: 170 of surplus goes to the flexible ones. Heights are controlled and not expanded (preferred 40).
const RowCase kRowCases[] = {
    {"ControlledNotExpanded", true, false, TextAnchor::UPPER_LEFT,
     {{10, 10, 100, 40}, {115, 10, 220, 40}, {340, 10, 150, 40}}},
    {"ControlledExpanded", true, true, TextAnchor::UPPER_LEFT,
     {{10, 10, 156.6667f, 40}, {171.6667f, 10, 106.6667f, 40}, {283.3333f, 10, 206.6667f, 40}}},
    {"PlacedOnlyCentred", false, false, TextAnchor::UPPER_CENTER,
     {{95, 10, 100, 100}, {200, 10, 100, 100}, {305, 10, 100, 100}}},
};

class RowLayout : public LayoutTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RowLayout, ChildrenArePlacedAlongTheRow) {
    const RowCase& c = GetParam();
    RectTransform* box = Container(500, 200);
    auto* group = box->Owner().AddComponent<HorizontalLayoutGroup>();
    group->SetPadding({10, 10, 10, 10});
    group->SetSpacing(5);
    group->SetChildControlWidth(c.controlWidth);
    // Of the 500, 470 is left after padding and spacing, and the children prefer 300. Without
    // expansion B alone is flexible and grows from 50 to 220. With it every child counts as at
    // least 1 flexible, so each gains 170 / 3 = 56.67.
    group->SetChildForceExpandWidth(c.forceExpandWidth);
    // One flag drives both axes, so in the placed-only case the children keep their own 100 x 100
    // instead of the preferred sizes.
    group->SetChildControlHeight(c.controlWidth);
    group->SetChildForceExpandHeight(false);
    // This matters only when space is left over: three widths of 100 and two gaps make 310 of the
    // inner 480, so the centred row starts at 10 + 170 / 2 = 95.
    group->SetChildAlignment(c.alignment);
    // A braced list is evaluated left to right, which fixes the sibling order that the group lays
    // out by.
    std::vector<RectTransform*> kids{Child(box, "A", 100, 40), Child(box, "B", 50, 40, 1), Child(box, "C", 150, 40)};
    LayoutRebuilder::ForceRebuildLayoutImmediate(*box);
    for (size_t i = 0; i < kids.size(); ++i) {
        Rect r = Placed(kids[i]);
        // The tolerance covers the thirds, which the table rounds to four decimals.
        EXPECT_NEAR(r.x, c.expected[i].x, 0.01f) << "child " << i;
        EXPECT_NEAR(r.y, c.expected[i].y, 0.01f) << "child " << i;
        EXPECT_NEAR(r.width, c.expected[i].width, 0.01f) << "child " << i;
        EXPECT_NEAR(r.height, c.expected[i].height, 0.01f) << "child " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RowLayout, ::testing::ValuesIn(kRowCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The two skipped children stand between A and B, so a slot kept for either would push B from 110
// down to 220 and raise the preferred height above 310.
TEST_F(LayoutTest, VerticalGroupStacksFromTheTopAndSkipsInactiveAndIgnoredChildren) {
    RectTransform* box = Container(300, 1000);
    auto* group = box->Owner().AddComponent<VerticalLayoutGroup>();
    group->SetSpacing(10);
    // With expansion on, the 690 left of the 1000 would be shared out and the heights would no
    // longer be the preferred ones. Width keeps the group's defaults, which stretch the children
    // from 50 to the full 300.
    group->SetChildForceExpandHeight(false);
    RectTransform* a = Child(box, "A", 50, 100);
    RectTransform* hidden = Child(box, "Hidden", 50, 100);
    hidden->Owner().SetActive(false);
    RectTransform* ignored = Child(box, "Ignored", 50, 100);
    ignored->Owner().GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    RectTransform* b = Child(box, "B", 50, 200);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*box);
    EXPECT_EQ(Placed(a), (Rect{0, 0, 300, 100}));
    EXPECT_EQ(Placed(b), (Rect{0, 110, 300, 200}));
    EXPECT_FLOAT_EQ(group->PreferredHeight(), 310);
}

// Only the last child's cell is checked, as its place depends on the cells per row, the row count
// and the start corner together.
struct GridCase {
    const char* name;
    Vector2 cellSize, spacing;
    float width;
    GridLayoutGroup::Constraint constraint;
    int count;
    GridLayoutGroup::Corner corner;
    int children;
    Rect lastChild;
    float preferredHeight;
};

// Preferred height follows from the rows: five children at four per row need two, 2 x 250 + 10 =
// 510. From the lower right, the first three cells fill the bottom row and the fourth starts the
// row above at the right edge, hence {200, 0}.
const GridCase kGridCases[] = {
    // 200 wide slots with 10 spacing in 1000: floor(1010 / 210) = 4 per row.
    {"FlexibleFourPerRow", {200, 250}, {10, 10}, 1000, GridLayoutGroup::Constraint::FLEXIBLE, 2,
     GridLayoutGroup::Corner::UPPER_LEFT, 5, {0, 260, 200, 250}, 510},
    {"FixedThreeColumns", {100, 100}, {0, 0}, 1000, GridLayoutGroup::Constraint::FIXED_COLUMN_COUNT, 3,
     GridLayoutGroup::Corner::UPPER_LEFT, 7, {0, 200, 100, 100}, 300},
    {"FromLowerRight", {100, 100}, {0, 0}, 300, GridLayoutGroup::Constraint::FIXED_COLUMN_COUNT, 3,
     GridLayoutGroup::Corner::LOWER_RIGHT, 4, {200, 0, 100, 100}, 200},
};

class GridLayout : public LayoutTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridLayout, CellsFillRowsFromTheStartCorner) {
    const GridCase& c = GetParam();
    // The height exceeds every preferred height in the table, so the rows never run out of room.
    RectTransform* box = Container(c.width, 2000);
    auto* grid = box->Owner().AddComponent<GridLayoutGroup>();
    grid->SetCellSize(c.cellSize);
    grid->SetSpacing(c.spacing);
    grid->SetConstraint(c.constraint);
    // The flexible case passes 2 here and still expects four per row, which shows that the count
    // is ignored in that mode.
    grid->SetConstraintCount(c.count);
    grid->SetStartCorner(c.corner);
    RectTransform* last = nullptr;
    for (int i = 0; i < c.children; ++i) last = MakeRect("Slot" + std::to_string(i), &box->Owner());
    LayoutRebuilder::ForceRebuildLayoutImmediate(*box);
    Rect r = Placed(last);
    EXPECT_EQ(r, c.lastChild);
    EXPECT_FLOAT_EQ(grid->PreferredHeight(), c.preferredHeight);
}

INSTANTIATE_TEST_SUITE_P(Cases, GridLayout, ::testing::ValuesIn(kGridCases),
                         [](const auto& info) { return std::string(info.param.name); });

/// A layout element of fixed answers and priority, as a content component would be.
class FixedElement : public UiBehaviour, public ILayoutElement {
public:
    // Only the preferred height and the priority are answered; everything else is left to the
    // interface's defaults.
    FixedElement(float preferred, int priority) : preferred_(preferred), priority_(priority) {}
    float PreferredHeight() const override { return preferred_; }
    int LayoutPriority() const override { return priority_; }

private:
    float preferred_;
    int priority_;
};

struct PriorityCase {
    const char* name;
    float aValue;
    int aPriority;
    float bValue;
    int bPriority;
    float expected;
};

// A negative answer drops out before priorities are compared, so -1 at priority 10 does not hide
// 300 at priority 1. Among the remaining answers the highest priority decides, and size matters
// only in a tie.
const PriorityCase kPriorityCases[] = {
    {"HigherPriorityWinsEvenWhenSmaller", 300, 1, 80, 10, 80},
    {"EqualPriorityTakesTheLarger", 300, 1, 80, 1, 300},
    {"NegativeMeansNoOpinion", 300, 1, -1, 10, 300},
    {"NoOpinionAtAllIsZero", -1, 1, -1, 5, 0},
};

class FitterPriority : public LayoutTest, public ::testing::WithParamInterface<PriorityCase> {};

TEST_P(FitterPriority, ContentSizeFitterTakesThePreferredSizeByPriority) {
    const PriorityCase& c = GetParam();
    // The starting height of 10 matches no expected value, so a fitter that did nothing would fail
    // every case, including the one that expects 0.
    RectTransform* box = Container(200, 10);
    box->Owner().AddComponent<FixedElement>(c.aValue, c.aPriority);
    box->Owner().AddComponent<FixedElement>(c.bValue, c.bPriority);
    auto* fitter = box->Owner().AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PREFERRED_SIZE);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*box);
    EXPECT_FLOAT_EQ(box->RectSize().y, c.expected);
    EXPECT_FLOAT_EQ(box->RectSize().x, 200); // unconstrained axis untouched
}

INSTANTIATE_TEST_SUITE_P(Cases, FitterPriority, ::testing::ValuesIn(kPriorityCases),
                         [](const auto& info) { return std::string(info.param.name); });

/// Records the order of the layout calls it receives.
std::vector<std::string>* g_calls = nullptr;
// Stands in as both an element and a group, so a single object receives all four calls. They are
// written through g_calls without a null check, so it must point to a live vector whenever a
// layout pass can reach a recorder.
class LayoutRecorder : public UiBehaviour, public ILayoutElement, public ILayoutGroup {
public:
    explicit LayoutRecorder(std::string tag) : tag_(std::move(tag)) {}
    void CalculateLayoutInputHorizontal() override { g_calls->push_back(tag_ + ".inH"); }
    void CalculateLayoutInputVertical() override { g_calls->push_back(tag_ + ".inV"); }
    void SetLayoutHorizontal() override { g_calls->push_back(tag_ + ".setH"); }
    void SetLayoutVertical() override { g_calls->push_back(tag_ + ".setV"); }

private:
    std::string tag_;
};

// Inputs run children first because a parent's size is built from theirs; sets run parents first
// because a child is placed within a settled parent. The horizontal axis finishes before the
// vertical inputs start, so a height may depend on the final width.
TEST_F(LayoutTest, RebuildRunsInputsChildrenFirstAndSetsParentsFirstPerAxis) {
    std::vector<std::string> calls;
    g_calls = &calls;
    RectTransform* parent = Container(100, 100);
    parent->Owner().AddComponent<LayoutRecorder>("parent");
    RectTransform* child = MakeRect("Child", &parent->Owner());
    child->Owner().AddComponent<LayoutRecorder>("child");
    LayoutRebuilder::ForceRebuildLayoutImmediate(*parent);
    // The vector is local to this test, so the pointer is cleared before it can dangle.
    g_calls = nullptr;
    EXPECT_EQ(calls, (std::vector<std::string>{"child.inH", "parent.inH", "parent.setH", "child.setH", "child.inV",
                                               "parent.inV", "parent.setV", "child.setV"}));
}

TEST_F(LayoutTest, LabelReportsItsTextSizeAndTheFrameLaysOutDirtyCanvases) {
    RectTransform* box = Container(1000, 10);
    auto* label = box->Owner().AddComponent<Label>();
    label->SetFontSize(20);
    auto* fitter = box->Owner().AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PREFERRED_SIZE);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PREFERRED_SIZE);
    // The width is that of the longest line: "abcd" at 20 is 4 x 0.55 x 20 = 44, while the doubled
    // "x" is only 0.55 x 40 = 22.
    label->SetText("abcd\n<size=200%>x</size>");
    // No rebuild is forced here: the frame itself has to find the canvas dirty and lay it out.
    driver.Frame();
    // Fallback metrics: ASCII advances 0.55 of the size; line heights 1.2 of the size.
    EXPECT_FLOAT_EQ(box->RectSize().x, 44);
    // Each line takes its height from its own text size: 1.2 x 20 = 24 and 1.2 x 40 = 48.
    EXPECT_FLOAT_EQ(box->RectSize().y, 24 + 48);
}

} // namespace
