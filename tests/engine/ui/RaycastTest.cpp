// Hit testing: order by canvas and sibling, raycast flags, groups, masks and pointer event delivery.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/UiFixture.h"

using namespace engine;
using uitest::MakeRect;

namespace {

// Puts overlapping graphics on the canvas and asks which one a pointer would reach, then follows
// presses and releases through to button clicks. The hit tests share a helper that runs a frame,
// casts at a point and names the topmost hit, so each step is one change followed by one query.
// The click tests go either through the raw mouse input, which a frame turns into pointer events,
// or straight to the UI system with a pointer id of their own.
class RaycastTest : public uitest::UiTest {
protected:
    /// A full-screen graphic under `parent`.
    Graphic* Cover(SceneObject* parent, const std::string& name) {
        // Anchors at opposite corners with a size of 0 stretch the rectangle over its whole
        // parent.
        RectTransform* r = MakeRect(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        return r->Owner().AddComponent<Image>();
    }
    // The default point is the centre of the 1080 x 1920 screen. The frame comes first so that
    // changes made since the last query have been processed, and a dash stands for no hit at all.
    std::string Top(Vector2 at = {540, 960}) {
        driver.Frame();
        auto hits = UiSystem::Get().RaycastAll(at);
        return hits.empty() ? std::string("-") : hits.front().object->Name();
    }
};

TEST_F(RaycastTest, LaterSiblingIsOnTopAndMovingToFirstPutsItUnder) {
    Cover(canvas, "A");
    Graphic* b = Cover(canvas, "B");
    EXPECT_EQ(Top(), "B");
    b->Owner().SetAsFirstSibling();
    EXPECT_EQ(Top(), "A");
}

// The back canvas is created after the fixture's own one but has order -5, so creation order would
// give a different answer from sorting order once the front canvas is out.
TEST_F(RaycastTest, HigherSortingOrderCanvasWinsWhateverTheSceneOrder) {
    SceneObject* front = MakeCanvas("Front", 100);
    SceneObject* back = MakeCanvas("Back", -5);
    Cover(front, "OnFront");
    Cover(back, "OnBack");
    Cover(canvas, "OnMain");
    EXPECT_EQ(Top(), "OnFront");
    // Disabling the canvas component is enough to take its graphics out of hit testing, though
    // their objects stay active.
    front->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(Top(), "OnMain");
}

TEST_F(RaycastTest, RaycastFlagsGroupsAndMasksDecideWhatCanBeHit) {
    Graphic* under = Cover(canvas, "Under");
    (void)under;
    // An invisible graphic (the base draws nothing) still catches pointers.
    RectTransform* catcherRect = MakeRect("Catcher", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Graphic* catcher = catcherRect->Owner().AddComponent<Graphic>();
    EXPECT_EQ(Top(), "Catcher");
    catcher->SetRaycastTarget(false);
    EXPECT_EQ(Top(), "Under");
    catcher->SetRaycastTarget(true);
    // The group sits on the same object as the graphic, so it has to apply to its own object and
    // not just to children.
    auto* group = catcherRect->Owner().AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(Top(), "Under");
    group->SetBlocksRaycasts(true);

    // A child outside its masked parent's rectangle cannot be hit there.
    RectTransform* masked = MakeRect("Masked", canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    masked->Owner().AddComponent<RectMask>();
    RectTransform* big = MakeRect("Big", &masked->Owner(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1080, 1920});
    big->Owner().AddComponent<Image>();
    // Inside the 100 x 100 mask the child is hit. At the screen centre its own 1080 x 1920
    // rectangle still contains the point, but the mask cuts it off there and the catcher below
    // receives the pointer.
    EXPECT_EQ(Top({50, 50}), "Big");
    EXPECT_EQ(Top({540, 960}), "Catcher");
}

TEST_F(RaycastTest, SoftMaskHoleLetsPointersThroughToWhatIsBelow) {
    Cover(canvas, "Below");
    Graphic* dim = Cover(canvas, "Dim");
    RectTransform* hole = MakeRect("Hole", canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200});
    auto* soft = dim->Owner().AddComponent<SoftMask>();
    // The hole covers 0 to 200 on both axes, so (100, 100) falls through the dimming graphic and
    // (500, 500) does not. The hole object is given no graphic and therefore is not a hit itself.
    soft->SetClearRect(hole);
    EXPECT_EQ(Top({100, 100}), "Below");
    EXPECT_EQ(Top({500, 500}), "Dim");
}

TEST_F(RaycastTest, PressReleaseClicksWithCountAndDragCancelsTheClick) {
    RectTransform* r = MakeRect("Button", canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200});
    r->Owner().AddComponent<Image>();
    auto* button = r->Owner().AddComponent<Button>();
    int clicks = 0;
    button->OnClick().AddListener([&] { ++clicks; });
    driver.Frame();
    // Through the raw input the app pumps.
    Input::BeginFrame();
    Input::SetMousePosition({100, 100});
    Input::SetMouseButton(0, true);
    driver.Frame();
    Input::BeginFrame();
    Input::SetMouseButton(0, false);
    driver.Frame();
    EXPECT_EQ(clicks, 1);
    Input::BeginFrame();
    Input::SetMouseButton(0, true);
    driver.Frame();
    // The mouse's left button is pointer -1. The count is already 2 while the second press is
    // held, before its release makes the click.
    EXPECT_EQ(UiSystem::Get().Pointer(-1)->clickCount, 2);
    Input::BeginFrame();
    Input::SetMouseButton(0, false);
    driver.Frame();
    EXPECT_EQ(clicks, 2);
    // A click that began and ended between two frames, and one on a spot the pointer left within the frame.
    Input::BeginFrame();
    Input::SetMouseButton(0, true);
    // The button is up again by the time the frame runs, so comparing button states once per frame
    // would miss this click. Both events have to be kept and delivered in order.
    Input::SetMouseButton(0, false);
    driver.Frame();
    EXPECT_EQ(clicks, 3);
    Input::BeginFrame();
    Input::SetMousePosition({50, 50});
    Input::SetMouseButton(0, true);
    Input::SetMouseButton(0, false);
    // The press and release must each carry the position they happened at. Using the frame's final
    // position, (700, 700), would put both outside the button.
    Input::SetMousePosition({700, 700});
    driver.Frame();
    EXPECT_EQ(clicks, 4) << "pressed and released where the button is";
    // Releasing somewhere else does not click.
    auto& ui = UiSystem::Get();
    ui.PointerPress(3, {100, 100});
    // A click needs the press and the release on the same object, so the count stays at 4.
    ui.PointerRelease(3, {700, 700});
    EXPECT_EQ(clicks, 4);
}

TEST_F(RaycastTest, ThrowingClickHandlerIsLoggedAndTheFrameGoesOn) {
    RectTransform* r = MakeRect("Button", canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200});
    r->Owner().AddComponent<Image>();
    auto* button = r->Owner().AddComponent<Button>();
    // The exception has to be caught on the way out of the click event. If it escaped
    // PointerRelease, the test would end there.
    button->OnClick().AddListener([] { throw std::runtime_error("bad row"); });
    int exceptions = 0;
    int id = Log::AddHandler([&](std::string_view, std::string_view, LogType type) { exceptions += type == LogType::Exception; });
    driver.Frame();
    UiSystem::Get().PointerPress(1, {100, 100});
    UiSystem::Get().PointerRelease(1, {100, 100});
    // The handler holds a reference to a local counter, so it is removed before the test returns.
    Log::RemoveHandler(id);
    EXPECT_EQ(exceptions, 1);
    driver.Frame();
}

} // namespace
