// Anchor and pivot resolution, offsets, parent resizes and screen conversions.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/UiBehaviour.h"
#include "tests/support/UiFixture.h"

using namespace engine;
using uitest::MakeRect;

namespace {

// Checks how a rectangle follows from its anchors, pivot, position and size, and how it keeps
// following when its parent is resized, replaced or activated. The table covers single resolutions
// against a 400 x 200 parent, while the separate tests cover changes over time, the order of
// resize callbacks, conversions to screen points and canvas scaling. Small probe components record
// what they are told, so a test can check both how often a callback came and what the tree looked
// like at that moment.
struct AnchorCase {
    const char* name;
    // The size is added to the span between the anchors and is not the final size. With equal
    // anchors the span is 0 and the two coincide; with stretched anchors a negative size is an
    // inset.
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect expectedRect;      // local rect
    Vector2 expectedLocal;  // local position in the 400x200 parent (pivot 0.5)
};

// The parent is 400 x 200 with its pivot at its centre, so its rect spans x -200..200, y -100..100.
const AnchorCase kAnchorCases[] = {
    {"CentreFixed", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {-50, -25, 100, 50}, {10, 20}},
    {"Stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}, {0, 0}},
    {"StretchInset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {-180, -90, 360, 180}, {0, 0}},
    {"BottomLeftPivot", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10}, {0, 0, 10, 10}, {-195, -95}},
    {"TopRightPivot", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {30, 40}, {-30, -40, 30, 40}, {200, 100}},
    // The loading band: anchors one parent width beyond each side make it three parents wide.
    {"AnchorsOutsideBothSides", {-1, 0}, {2, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-600, -100, 1200, 200}, {0, 0}},
    {"ZeroScreenAtRightEdge", {2, 0}, {2, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, -100, 0, 200}, {600, 0}},
    {"BandShrunkToLeft", {-1, 0}, {-1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, -100, 0, 200}, {-600, 0}},
};

class AnchorResolution : public uitest::UiTest, public ::testing::WithParamInterface<AnchorCase> {};

// The resolved size is the parent's size times the anchor span, plus the given size, and the local
// rectangle starts at minus pivot times that. In StretchInset, 400 - 40 = 360 and -0.5 * 360 =
// -180.
TEST_P(AnchorResolution, RectAndLocalPositionFollowAnchors) {
    const AnchorCase& c = GetParam();
    RectTransform* parent = MakeRect("Parent", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    RectTransform* child = MakeRect("Child", &parent->Owner(), c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
    EXPECT_EQ(child->GetRect(), c.expectedRect);
    // The local position is the point the pivot picks between the anchors, plus the given
    // position, measured from the parent's pivot. Anchors at x = 2 give -200 + 2 * 400 = 600, so
    // values outside 0..1 must not be clamped.
    EXPECT_FLOAT_EQ(child->LocalPosition().x, c.expectedLocal.x);
    EXPECT_FLOAT_EQ(child->LocalPosition().y, c.expectedLocal.y);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnchorResolution, ::testing::ValuesIn(kAnchorCases),
                         [](const auto& info) { return std::string(info.param.name); });

class RectTransformTest : public uitest::UiTest {};

TEST_F(RectTransformTest, ParentResizeMovesAndResizesStretchedChildren) {
    RectTransform* parent = MakeRect("Parent", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    RectTransform* stretch = MakeRect("Stretch", &parent->Owner(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    RectTransform* corner = MakeRect("Corner", &parent->Owner(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10});
    // The children are not touched after this. The stretched one keeps its inset of 20 on each
    // axis, and the corner one follows the parent's top-right corner to half of 800 x 400.
    parent->SetSizeDelta({800, 400});
    EXPECT_EQ(stretch->RectSize(), (Vector2{780, 380}));
    EXPECT_FLOAT_EQ(corner->LocalPosition().x, 400);
    EXPECT_FLOAT_EQ(corner->LocalPosition().y, 200);
}

/// Records the size of its first child's rectangle each time its own rectangle changes size.
class ChildSizeProbe : public UiBehaviour {
public:
    std::vector<Vector2> seen;

protected:
    void OnRectTransformDimensionsChange() override {
        // A parent without children records nothing, so an entry in the list always stands for a
        // child that was really measured.
        if (Owner().ChildCount() > 0) seen.push_back(Owner().Child(0)->GetComponent<RectTransform>()->RectSize());
    }
};

// Rectangles below the resized one have to be up to date before its callback runs. Otherwise the
// probe would record the child's old width of 360 instead of 1000 - 40 = 960.
TEST_F(RectTransformTest, AComponentHearingOfItsResizeSeesItsChildrenAlreadyResized) {
    RectTransform* parent = MakeRect("Parent", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    MakeRect("Child", &parent->Owner(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, 0});
    auto* probe = parent->Owner().AddComponent<ChildSizeProbe>();
    parent->SetSizeDelta({1000, 200});
    // Asserted rather than expected, since the next line indexes the list. The exact count also
    // shows that one size change gives one callback.
    ASSERT_EQ(probe->seen.size(), 1u);
    EXPECT_EQ(probe->seen[0], (Vector2{960, 200}));
}

TEST_F(RectTransformTest, ATreeBuiltInactiveFollowsARootSizedWhileItIsActivated) {
    // A canvas sizes its root in its enable hook, before the hooks of the objects below it ran.
    SceneObject* root = SceneObject::Create("Root");
    // The whole tree is built while inactive, so no enable hook runs until the root is activated
    // below.
    root->SetActive(false);
    auto* rootRect = root->AddComponent<RectTransform>();
    rootRect->SetSizeDelta({0, 0});
    RectTransform* bar = MakeRect("Bar", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 160});
    RectTransform* title = MakeRect("Title", &bar->Owner(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
    // With a root width of 0 the title resolves to 0 - 40. A negative size is kept as it is, so
    // the inset comes out right once the root has a real width.
    EXPECT_FLOAT_EQ(title->RectSize().x, -40);
    root->AddComponent<Canvas>();
    root->SetActive(true);
    EXPECT_FLOAT_EQ(bar->RectSize().x, 1080);
    // The change has to travel two levels down: the bar takes the root's 1080 and its own height
    // of 160, and the title takes 40 off each.
    EXPECT_EQ(title->RectSize(), (Vector2{1040, 120}));
}

TEST_F(RectTransformTest, OffsetsRoundTrip) {
    RectTransform* parent = MakeRect("Parent", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    RectTransform* child = MakeRect("Child", &parent->Owner(), {0, 0}, {1, 1});
    // The minimum offset places the lower-left corner relative to the lower anchor, the maximum
    // offset the upper-right corner relative to the upper anchor. Setting one must leave the other
    // corner where it was, or the first value would not read back. The size is then 400 - 10 - 30
    // by 200 - 20 - 40.
    child->SetOffsetMin({10, 20});
    child->SetOffsetMax({-30, -40});
    EXPECT_EQ(child->OffsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(child->OffsetMax(), (Vector2{-30, -40}));
    EXPECT_EQ(child->GetRect().Size(), (Vector2{360, 140}));
    // Filling the parent: offsets 0 and anchored position 0.
    child->SetAnchoredPosition({0, 0});
    child->SetOffsetMin({0, 0});
    child->SetOffsetMax({0, 0});
    EXPECT_EQ(child->GetRect(), (Rect{-200, -100, 400, 200}));
}

TEST_F(RectTransformTest, WorldCornersAndScreenPointsOnTheOverlayCanvas) {
    driver.Frame();
    // The canvas covers the screen one to one (no scaler): its centre is the screen centre.
    RectTransform* r = MakeRect("Box", canvas, {0, 0}, {0, 0}, {0, 0}, {100, 200}, {50, 60});
    auto corners = r->GetWorldCorners();
    EXPECT_EQ(corners[0], (Vector3{100, 200, 0}));
    // Corner 0 is the lower left and corner 2 the upper right, diagonally opposite: 100 + 50 and
    // 200 + 60.
    EXPECT_EQ(corners[2], (Vector3{150, 260, 0}));
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*r, {120, 230}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*r, {160, 230}));
    // The result is measured from the rectangle's pivot, here its lower-left corner, so (125, 230)
    // minus (100, 200) is (25, 30).
    Vector2 local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*r, {125, 230});
    EXPECT_FLOAT_EQ(local.x, 25);
    EXPECT_FLOAT_EQ(local.y, 30);
}

class SizeListener : public UiBehaviour {
public:
    int changes = 0;

protected:
    void OnRectTransformDimensionsChange() override { ++changes; }
};

// Setting the same size again, or moving the parent without resizing it, leaves the child's
// rectangle as it was, so neither may raise the count.
TEST_F(RectTransformTest, DimensionChangeIsReportedOnlyWhenTheRectChanges) {
    RectTransform* parent = MakeRect("Parent", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    RectTransform* child = MakeRect("Child", &parent->Owner(), {0, 0}, {1, 1});
    auto* listener = child->Owner().AddComponent<SizeListener>();
    parent->SetSizeDelta({500, 200});
    EXPECT_EQ(listener->changes, 1);
    parent->SetSizeDelta({500, 200});
    parent->SetAnchoredPosition({30, 0});
    EXPECT_EQ(listener->changes, 1);
}

TEST_F(RectTransformTest, ReparentingWithoutKeepingWorldPositionReanchorsTheChild) {
    RectTransform* a = MakeRect("A", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    RectTransform* b = MakeRect("B", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 600});
    RectTransform* child = MakeRect("Child", &a->Owner(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    EXPECT_EQ(child->RectSize(), (Vector2{400, 200}));
    // Passing false keeps the anchors, position and size as stored and resolves them against the
    // new parent, so the stretched child takes the size of B.
    child->Owner().SetParent(&b->Owner(), false);
    EXPECT_EQ(child->RectSize(), (Vector2{800, 600}));
}

TEST_F(RectTransformTest, CanvasScalerMatchesWidthOrHeight) {
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::SCALE_WITH_SCREEN_SIZE);
    scaler->SetReferenceResolution({1080, 1920});
    struct Case { int w, h; float match, scale; };
    // The two ratios are blended on a logarithmic scale. For 2160 x 1920 they are 2 and 1, and
    // halfway between gives 2 to the power 0.5, about 1.4142, where a plain average would give
    // 1.5. At match 0 just the width counts, at match 1 just the height: 2400 / 1920 = 1.25.
    const Case cases[] = {{1080, 1920, 0.5f, 1}, {540, 960, 0, 0.5f}, {1080, 2400, 0, 1}, {1080, 2400, 1, 1.25f},
                          {2160, 1920, 0.5f, 1.41421356f}};
    for (const Case& c : cases) {
        scaler->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(scaler->ComputeScaleFactor(c.w, c.h), c.scale, 1e-5f) << c.w << "x" << c.h << " match " << c.match;
    }
    ScreenSize::Set(540, 960);
    scaler->SetMatchWidthOrHeight(0.5f);
    // The scaler takes effect on the canvas during the frame. Both ratios are 0.5 here, so the
    // match value does not matter and the rectangle is 540 / 0.5 by 960 / 0.5.
    driver.Frame();
    // The canvas rectangle is the screen in reference units.
    EXPECT_EQ(canvas->GetTransform().LocalScale(), (Vector3{0.5f, 0.5f, 1}));
    EXPECT_EQ(dynamic_cast<RectTransform&>(canvas->GetTransform()).RectSize(), (Vector2{1080, 1920}));
}

} // namespace
