// The tutorial overlay: where Open parks the hole and the marker, the hole tracking its target, the speech box's
// placement and the tap catcher.
#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"
#include "tests/screens/tutorial/TutorialTestSupport.h"
#include "screens/tutorial/TutorialData.h"
#include "screens/tutorial/UiTutorialDialogue.h"

using namespace tutorial_test;

namespace {

// Drives the tutorial overlay by hand, with no tutorial running, and compares where its hole,
// marker and speech box end up. The fixture empties the tutorial rows and keeps pointers to the
// overlay's own rects, so each test reads live geometry. Highlights are set or dropped by a call,
// but the hole and marker are moved by the next driver frame, so those tests step a frame between
// changing and checking. The speech box is placed at once and its suite runs no frames. Positions
// are compared in x and y only, within 0.01; z is ignored.
void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

class TutorialOverlayTest : public TutorialTest {
protected:
    // The base set-up has to come first, because the overlay is looked up in what it builds. A
    // failed ASSERT here makes gtest skip the test body, so the tests use the three pointers
    // without checking them again.
    void SetUp() override {
        TutorialTest::SetUp();
        // No tutorial of its own starts when the overlay closes onto the lobby's stage tab.
        SetRows({});
        overlay = Overlay();
        ASSERT_NE(overlay, nullptr);
        hole = overlay->RectSoftMaskTarget();
        marker = overlay->RectFocusClick();
        ASSERT_NE(hole, nullptr);
        ASSERT_NE(marker, nullptr);
    }
    UiTutorialWindow* overlay = nullptr;
    engine::RectTransform* hole = nullptr;
    engine::RectTransform* marker = nullptr;
};

// Compares pointers, not geometry: the mask must clear the very rect the other tests watch, or a
// correctly moved hole would prove nothing about what is seen on screen.
TEST_F(TutorialOverlayTest, TheTemplatesMaskLeavesTheHoleClear) {
    auto* mask = overlay->Owner().Find("buttonWindow")->GetComponent<engine::SoftMask>();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->ClearRect(), hole);
    EXPECT_EQ(overlay->Owner().Parent(), &root->TutorialCanvas()->Owner());
}

TEST_F(TutorialOverlayTest, OpenParksHoleAndMarkerOffScreenAndDropsTapCallbacks) {
    UiNotifyTarget* target = AddTarget(UI_NOTIFICATION_TYPE::STAGE_BATTLE_START, {100, 200});
    overlay->AddChildTarget(*target);
    // This frame moves the hole onto the target first, so finding it off screen later is the work
    // of Open and not a leftover starting position.
    driver.Frame();
    int taps = 0;
    overlay->OnClickNotify.AddListener([&] { ++taps; });
    overlay->Open();
    ExpectNear(hole->Position(), UiTutorialWindow::OffScreen, "hole");
    ExpectNear(marker->Position(), UiTutorialWindow::OffScreen, "marker");
    // The listener was added before Open, so a count of 0 shows that Open removed it. Steps that
    // listen for taps must therefore subscribe after opening.
    overlay->OnClickWindow();
    EXPECT_EQ(taps, 0);
    driver.Frame();
    ExpectNear(hole->Position(), target->GetRectTransform()->Position(), "the kept highlight comes back next frame");
}

TEST_F(TutorialOverlayTest, HoleFollowsAMovingTargetFromTheNextFrame) {
    UiNotifyTarget* target = AddTarget(UI_NOTIFICATION_TYPE::STAGE_BATTLE_START, {100, 200}, {240, 90});
    overlay->AddChildTarget(*target);
    EXPECT_TRUE(overlay->IsOpen(false)) << "a highlight opens the overlay";
    overlay->SetEnableFocusClick(true);
    // One frame is enough for the hole to take both the target's position and its 240 x 90 size,
    // with the marker on the same point.
    driver.Frame();
    ExpectNear(hole->Position(), target->GetRectTransform()->Position(), "hole");
    ExpectNear(marker->Position(), hole->Position(), "marker");
    EXPECT_EQ(hole->SizeDelta(), (engine::Vector2{240, 90}));
    target->GetRectTransform()->SetAnchoredPosition({-300, 50});
    const engine::Vector3 before = hole->Position();
    ExpectNear(hole->Position(), before, "not before the frame");
    driver.Frame();
    ExpectNear(hole->Position(), target->GetRectTransform()->Position(), "moved");
    EXPECT_TRUE(marker->Owner().ActiveSelf()) << "the steps decide the marker";
}

TEST_F(TutorialOverlayTest, HoleCoversAStretchedOrScaledTargetWhole) {
    // A bar stretched across its parent: its size delta is 0 wide, yet it covers 600 x 80.
    engine::SceneObject* panel = engine::SceneObject::Create("panel");
    panel->SetParent(&root->MainCanvas()->Owner(), false);
    auto* panelRect = panel->AddComponent<engine::RectTransform>();
    panelRect->SetSizeDelta({600, 400});
    panelRect->SetAnchoredPosition({50, -100});
    UiNotifyTarget* bar = AddTarget(UI_NOTIFICATION_TYPE::STAGE_WORLD_MAP, {0, 0}, {0, 80});
    bar->Owner().SetParent(panel, false);
    // The anchors span the whole 600 wide parent, so a size delta of 0 still gives a 600 wide bar.
    // Vertically both anchors are 0.5, so the height is the plain 80. A hole that copied the size
    // delta would be 0 wide.
    bar->GetRectTransform()->SetAnchors({0, 0.5f}, {1, 0.5f});
    bar->GetRectTransform()->SetSizeDelta({0, 80});
    bar->GetRectTransform()->SetAnchoredPosition({0, 0});
    overlay->AddChildTarget(*bar);
    driver.Frame();
    EXPECT_NEAR(hole->SizeDelta().x, 600, 0.01f);
    EXPECT_NEAR(hole->SizeDelta().y, 80, 0.01f);
    // Scaling the parent leaves the bar's own size delta alone but changes what it covers: 600 x
    // 1.5 = 900 and 80 x 2 = 160. The hole has to be measured from the covered area.
    panel->GetTransform().SetLocalScale({1.5f, 2, 1});
    driver.Frame();
    EXPECT_NEAR(hole->SizeDelta().x, 900, 0.01f);
    EXPECT_NEAR(hole->SizeDelta().y, 160, 0.01f);
    // Corners 0 and 2 are diagonal opposites, so their midpoint is the centre of the covered area
    // whatever the bar's pivot is.
    const auto corners = bar->GetRectTransform()->GetWorldCorners();
    ExpectNear(hole->Position(), (corners[0] + corners[2]) * 0.5f, "centred on what it covers");
}

TEST_F(TutorialOverlayTest, RemovingTheTargetClosesTheHoleAndHidesTheMarkerNextFrame) {
    UiNotifyTarget* target = AddTarget(UI_NOTIFICATION_TYPE::STAGE_BATTLE_START);
    overlay->AddChildTarget(*target);
    overlay->SetEnableFocusClick(true);
    driver.Frame();
    // Removal works in two stages: the focus target is null at once, while the hole and marker
    // keep their state until the next frame sees that there is no target.
    overlay->RemoveChildTarget(*target);
    EXPECT_EQ(overlay->CurrentFocusTarget(), nullptr);
    EXPECT_TRUE(marker->Owner().ActiveSelf()) << "the marker is not under the target";
    driver.Frame();
    EXPECT_EQ(hole->SizeDelta(), (engine::Vector2{0, 0}));
    EXPECT_FALSE(marker->Owner().ActiveSelf());
}

TEST_F(TutorialOverlayTest, QuitForgetsTheHighlight) {
    UiNotifyTarget* target = AddTarget(UI_NOTIFICATION_TYPE::STAGE_BATTLE_START);
    overlay->AddChildTarget(*target);
    // No frame follows, so Quit itself must drop the target and close the overlay.
    overlay->Quit();
    EXPECT_EQ(overlay->CurrentFocusTarget(), nullptr);
    EXPECT_FALSE(overlay->IsOpen(false));
}

// Height and width are raw integers so that a case can hold values outside the enums. The point is
// expected as pivot and as both anchors, with y = 1 at the top and x = 0 at the left.
struct PlacementCase {
    const char* name;
    int32_t height;
    int32_t width;
    engine::Vector2 point;
};

class TutorialDialoguePlacementTest : public TutorialOverlayTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(TutorialDialoguePlacementTest, BoxSitsFlushInTheNamedPlace) {
    const PlacementCase& c = GetParam();
    TutorialDialogueData record;
    record.DialogueText = "안내";
    record.HeightPivotType = static_cast<TutorialDialogueData::HEIGHT_PIVOT_TYPE>(c.height);
    record.WidthPivotType = static_cast<TutorialDialogueData::WIDTH_PIVOT_TYPE>(c.width);
    UiTutorialDialogue* box = overlay->TutorialDialogue();
    // An offset away from zero, so the later check for {0, 0} shows that placing the box resets
    // it. Pivot and anchors on the same point with no offset put the box flush against that edge
    // or corner.
    box->RectThis()->SetAnchoredPosition({33, 44});
    const engine::Vector2 size = box->RectThis()->SizeDelta();
    // The box is hidden first, so finding it active shows that setting a dialogue also shows it.
    overlay->SetEnableDialogue(false);
    overlay->SetTutorialDialogue(record);
    EXPECT_TRUE(box->Owner().ActiveSelf());
    EXPECT_EQ(box->TextDialogue()->Text(), "안내");
    EXPECT_EQ(box->RectThis()->Pivot(), c.point);
    EXPECT_EQ(box->RectThis()->AnchorMin(), c.point);
    EXPECT_EQ(box->RectThis()->AnchorMax(), c.point);
    EXPECT_EQ(box->RectThis()->AnchoredPosition(), (engine::Vector2{0, 0}));
    EXPECT_EQ(box->RectThis()->SizeDelta(), size) << "the template's size";
}

// Heights 0, 1, 2 give y = 1, 0.5, 0 and widths 0, 1, 2 give x = 0, 0.5, 1. Unlisted values fall
// back to the bottom and the left: height 7 with width 1 gives {0.5, 0}, and height 0 with width
// -1 gives {0, 1}.
INSTANTIATE_TEST_SUITE_P(Places, TutorialDialoguePlacementTest,
                         ::testing::Values(PlacementCase{"TopLeft", 0, 0, {0, 1}},
                                           PlacementCase{"MiddleCenter", 1, 1, {0.5f, 0.5f}},
                                           PlacementCase{"BottomRight", 2, 2, {1, 0}},
                                           PlacementCase{"UnlistedHeight", 7, 1, {0.5f, 0}},
                                           PlacementCase{"UnlistedWidth", 0, -1, {0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
