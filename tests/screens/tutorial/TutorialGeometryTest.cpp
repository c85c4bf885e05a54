// The tutorial overlay over every step of the sample game's scripts, in portrait and landscape, with the element a
// focus step highlights at every edge of the screen and a world's fighters behind: the speech box, the skip button
// and the click marker stay on the screen and never cover one another, the highlighted element or the fighters.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/camera/FollowCameraProjection.h"
#include "engine/render/RendererFactory.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CameraProjection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSize.h"
#include "screens/tutorial/TutorialData.h"
#include "screens/tutorial/TutorialLayout.h"
#include "screens/tutorial/TutorialScript.h"
#include "screens/tutorial/UiTutorialDialogue.h"
#include "tests/screens/tutorial/TutorialTestSupport.h"
#include "ui/util/UiUtil.h"

using namespace tutorial_test;

namespace {

namespace fs = std::filesystem;
using EVENT_TYPE = TutorialData::EVENT_TYPE;

// Plays every script's steps straight onto the overlay, without the runner, and measures the
// result as screen rectangles. Dialogue steps are checked once; focus steps are checked once for
// each entry of the edge table, with the fixture's one target moved there. Check gathers the
// rectangles of the overlay's visible parts and compares them with the screen, with each other and
// with what they must leave free. The whole run happens once per orientation, with the screen size
// set before the scene is built.
struct GeometryOrientation {
    const char* name;
    int width, height;
};

/// Where a highlighted element sits: flush with a corner or the middle of an edge.
struct Edge {
    const char* name;
    engine::Vector2 point;
};
// Fractions of the screen with the origin at the bottom left. The test uses the same point as
// anchor and as pivot.
constexpr Edge kEdges[] = {{"bottom left", {0, 0}},  {"bottom", {0.5f, 0}}, {"bottom right", {1, 0}},
                           {"left", {0, 0.5f}},      {"right", {1, 0.5f}},  {"top left", {0, 1}},
                           {"top", {0.5f, 1}},       {"top right", {1, 1}}};

class TutorialGeometry : public TutorialTest, public ::testing::WithParamInterface<GeometryOrientation> {
protected:
    void SetUp() override {
        // The size has to be set before the base SetUp builds the scene. TearDown puts the default
        // portrait size back last, because the setting is global and outlives this test.
        engine::ScreenSize::Set(GetParam().width, GetParam().height);
        TutorialTest::SetUp();
        target = AddTarget(UI_NOTIFICATION_TYPE::STAGE_BATTLE_START, {0, 0}, {220, 120});
    }
    void TearDown() override {
        TutorialTest::TearDown();
        engine::ScreenSize::Set(engine::kPortraitWidth, engine::kPortraitHeight);
    }

    /// The band of the fighters of the lobby's idle field, seen through the stage camera as the world set it.
    engine::Rect Fighters() const {
        const std::optional<engine::OrthographicCamera> camera = engine::FollowCameraView();
        if (!camera) return {};
        const engine::OrthographicCamera& view = *camera;
        const float bottom = view.WorldToScreenPoint({0, UiTutorialWindow::FighterBandBottom, 0}).y;
        const float top = view.WorldToScreenPoint({0, UiTutorialWindow::FighterBandTop, 0}).y;
        return {0, bottom, static_cast<float>(GetParam().width), top - bottom};
    }

    /// What the player sees at this step: each part on the screen, none over another, the target or the fighters.
    void Check(const std::string& where, bool highlighted) {
        // Lets the layout follow the change just made to the overlay before anything is measured.
        driver.Frames(2);
        UiTutorialWindow* overlay = Overlay();
        const engine::Rect screen{0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
        struct Part {
            const char* name;
            engine::Rect rect;
        };
        // The skip button is measured at every checked step, whereas the speech box and the marker
        // count only while they are active. A hidden part still has a rectangle, which would give
        // false overlaps.
        std::vector<Part> parts{{"the skip button", UiUtil::GetScreenCoordinates(*overlay->ButtonSkip()->GetRectTransform())}};
        if (overlay->TutorialDialogue()->Owner().ActiveInHierarchy())
            parts.push_back({"the speech box", UiUtil::GetScreenCoordinates(*overlay->TutorialDialogue()->RectThis())});
        engine::SceneObject* marker = overlay->RectFocusClick()->Owner().Find("imageFocusClick");
        if (highlighted && marker->ActiveInHierarchy())
            parts.push_back({"the marker", UiUtil::GetScreenCoordinates(*marker->GetComponent<engine::RectTransform>())});
        // These are only compared with the overlay's parts, never with each other, since the
        // highlighted element may well lie over the fighters.
        std::vector<Part> kept{{"the fighters", Fighters()}};
        if (highlighted) kept.push_back({"the highlighted element", UiUtil::GetScreenCoordinates(*target->GetRectTransform())});
        for (size_t i = 0; i < parts.size(); ++i) {
            const engine::Rect& r = parts[i].rect;
            // Half a pixel is allowed for rounding: in portrait a right edge at 1080.4 passes and
            // one at 1081 fails.
            EXPECT_TRUE(r.xMin() >= -0.5f && r.yMin() >= -0.5f && r.xMax() <= screen.xMax() + 0.5f &&
                        r.yMax() <= screen.yMax() + 0.5f)
                << where << ": " << parts[i].name << " leaves the screen";
            // Starting after i compares each pair once, so three visible parts make three
            // comparisons.
            for (size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(Overlaps(r, parts[j].rect)) << where << ": " << parts[i].name << " covers " << parts[j].name;
            for (const Part& k : kept) EXPECT_FALSE(Overlaps(r, k.rect)) << where << ": " << parts[i].name << " covers " << k.name;
        }
    }

    UiNotifyTarget* target = nullptr;
};

TEST_P(TutorialGeometry, NoPartCoversAnotherTheHighlightedElementOrTheFighters) {
    ASSERT_TRUE(engine::FollowCameraView()) << "the idle field runs behind the lobby, seen through its camera";
    int scripts = 0, steps = 0;
    // The scripts are read from the source tree, so a newly added one is checked as well, and the
    // count at the end has to be raised with it.
    for (const auto& entry : fs::directory_iterator(fs::path(CLIENT_SOURCE_DIR) / "content/TutorialScript")) {
        const std::string name = entry.path().stem().string();
        std::shared_ptr<TutorialScript> script = TutorialManager::LoadScript(name);
        ASSERT_NE(script, nullptr) << name;
        ASSERT_TRUE(script->Initialize()) << name;
        ++scripts;
        UiTutorialWindow* overlay = Overlay();
        overlay->Open();
        for (size_t i = 0; i < script->Nodes.size(); ++i) {
            const TutorialNode& node = script->Nodes[i];
            const std::string where = name + " step " + std::to_string(i + 1);
            // The steps as the runner plays them on the overlay (the speech stays until a step hides it).
            switch (node.EventType) {
            case EVENT_TYPE::DIALOGUE:
                // An earlier hide step may have closed the window, and a dialogue has to show
                // again after it.
                if (!overlay->IsOpen(false)) overlay->Open();
                overlay->SetTutorialDialogue(static_cast<const TutorialDialogueData&>(*node.Data));
                Check(where, false);
                ++steps;
                break;
            case EVENT_TYPE::FOCUS_UI:
            case EVENT_TYPE::FOCUS_SKILL: {
                // Both focus kinds carry this flag in their own data class. It decides whether the
                // click marker is switched on, and Check leaves the marker out while it is
                // inactive.
                const bool marked = node.EventType == EVENT_TYPE::FOCUS_UI
                                        ? static_cast<const TutorialFocusUiData&>(*node.Data).IsNotificationClick
                                        : static_cast<const TutorialFocusSkillData&>(*node.Data).IsNotificationClick;
                for (const Edge& edge : kEdges) {
                    engine::RectTransform* rect = target->GetRectTransform();
                    rect->SetAnchors(edge.point, edge.point);
                    rect->SetPivot(edge.point);
                    // Pulls the element 16 units inward from each edge it touches: x = 0 gives
                    // +16, x = 1 gives -16 and the middle gives 0, so the top right corner is
                    // offset by (-16, -16).
                    rect->SetAnchoredPosition({(0.5f - edge.point.x) * 32, (0.5f - edge.point.y) * 32});
                    // The target is placed before the overlay takes it and is given back after the
                    // check, so each edge starts with an overlay that holds no target.
                    overlay->AddChildTarget(*target);
                    overlay->SetEnableFocusClick(marked);
                    Check(where + ", element at the " + edge.name, true);
                    overlay->RemoveChildTarget(*target);
                }
                ++steps;
                break;
            }
            case EVENT_TYPE::HIDE: {
                const auto& hide = static_cast<const TutorialHideData&>(*node.Data);
                // Hiding the window takes precedence when both flags are set. Nothing is measured
                // after a hide, and it does not count as a step.
                if (hide.IsHideWindow) overlay->Quit();
                else if (hide.IsHideDialogue) overlay->SetEnableDialogue(false);
                break;
            }
            default: break;
            }
        }
        overlay->Quit();
    }
    // Both totals guard against an empty run, since a folder without scripts would pass every
    // check above. A focus step adds one to the steps, however many edges it was tried at.
    EXPECT_EQ(scripts, 5) << "every sample script";
    EXPECT_GT(steps, 15);
}

INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialGeometry,
                         ::testing::Values(GeometryOrientation{"portrait", 1080, 1920}, GeometryOrientation{"landscape", 1920, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
