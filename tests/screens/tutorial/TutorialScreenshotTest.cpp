// A step of the first stage's tutorial drawn offscreen to PNG: the dimmed screen with its hole over the battle
// button, the click marker and the speech box. The file is kept in <build>/screenshots/tutorial/ for people to
// look at; the checks are pixel statistics (the hole is undimmed, the rest dimmed), never a byte comparison.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScreenSize.h"
#include "tests/screens/tutorial/TutorialTestSupport.h"
#include "tests/support/ScreenshotSupport.h"
#include "screens/tutorial/UiTutorialDialogue.h"

using namespace tutorial_test;

namespace {

namespace fs = std::filesystem;

/// The mean colour of a screen box of a PNG (origin bottom-left, as the UI's screen points).
SDL_Color MeanColour(const fs::path& png, const engine::Rect& box, int screenHeight) {
    const screenshot_test::Shot shot(png);
    if (!shot.Ok()) return {};
    const int top = screenHeight - static_cast<int>(box.y + box.height);
    return shot.Mean(static_cast<int>(box.x), top, static_cast<int>(box.x + box.width),
                     top + static_cast<int>(box.height));
}

int Brightness(SDL_Color c) { return c.r + c.g + c.b; }

struct ShotOrientation {
    const char* name;
    int width, height;
};

class TutorialScreenshotTest : public TutorialTest, public ::testing::WithParamInterface<ShotOrientation> {
protected:
    void SetUp() override {
        engine::ScreenSize::Set(GetParam().width, GetParam().height);
        TutorialTest::SetUp();
        ui_test::InstallContentAtlases(&sprites);
        engine::RendererOptions options;
        options.sprites = &sprites;
        renderer = engine::CreateRenderer(engine::RenderMode::OFFSCREEN_PNG, engine::ScreenSize::Width(),
                                          engine::ScreenSize::Height(), options);
        ASSERT_NE(renderer, nullptr);
        folder = screenshot_test::Folder("tutorial");
    }
    void TearDown() override {
        renderer.reset();
        TutorialTest::TearDown();
        engine::ScreenSize::Set(engine::kPortraitWidth, engine::kPortraitHeight);
    }
    engine::MemorySpriteSource sprites;
    std::unique_ptr<engine::Renderer> renderer;
    fs::path folder;
};

TEST_P(TutorialScreenshotTest, FirstStageTutorialHighlightsTheBattleButton) {
    // A stand-in for the stage tab: a light backdrop and its battle button, which carries the notify target the
    // first tutorial highlights.
    engine::SceneObject* backdrop = engine::SceneObject::Create("backdrop");
    backdrop->SetParent(&root->MainCanvas()->Owner(), false);
    auto* backdropRect = backdrop->AddComponent<engine::RectTransform>();
    backdropRect->SetAnchors({0, 0}, {1, 1});
    backdropRect->SetSizeDelta({0, 0});
    backdrop->AddComponent<engine::Image>()->SetColor({0.55f, 0.72f, 0.5f, 1});
    UiNotifyTarget* battle = AddTarget(UI_NOTIFICATION_TYPE::STAGE_BATTLE_START, {0, -500}, {420, 150});
    battle->Owner().GetComponent<engine::Image>()->SetColor({0.95f, 0.55f, 0.15f, 1});
    auto* label = engine::SceneObject::Create("text", &battle->Owner())->AddComponent<engine::RectTransform>();
    label->SetAnchors({0, 0}, {1, 1});
    label->SetSizeDelta({0, 0});
    auto* text = label->Owner().AddComponent<engine::Label>();
    text->SetText("전투 시작");
    text->SetFontSize(48);
    text->SetAlignment(engine::TextAlignment::MIDDLE_CENTER);

    // The sample game's tutorial 1 as a new player meets it on the stage screen.
    OpenScreen(UI_WINDOW_TYPE::STAGE);
    ASSERT_EQ(Runner().CurrentIdx(), 1);
    Overlay()->OnClickWindow();
    driver.RunFor(1.2);
    ASSERT_EQ(Overlay()->CurrentFocusTarget(), battle->GetRectTransform()) << "at the step that highlights the button";
    driver.Frames(2);
    renderer->Render(engine::SceneRuntime::Current());
    const fs::path file = folder / (std::string("tutorial_step_") + GetParam().name + ".png");
    ASSERT_TRUE(renderer->SavePng(file.string())) << file;

    const int height = engine::ScreenSize::Height();
    engine::Rect button = engine::RectTransformUtility::ScreenRect(*battle->GetRectTransform());
    // The middle of the button, away from the hole's soft edge and the marker.
    const engine::Rect inside{button.x + 20, button.y + 10, 80, button.height - 20};
    const engine::Rect outside{40, static_cast<float>(height) / 2, 200, 200};
    const SDL_Color hole = MeanColour(file, inside, height);
    const SDL_Color dimmed = MeanColour(file, outside, height);
    EXPECT_GT(hole.r, 180) << "the button shows undimmed in the hole";
    EXPECT_LT(Brightness(dimmed), Brightness({140, 184, 128, 255}) / 2) << "the rest of the screen is dimmed";
    const engine::Rect speech =
        engine::RectTransformUtility::ScreenRect(*Overlay()->TutorialDialogue()->RectThis());
    EXPECT_LT(speech.y, static_cast<float>(height) / 3) << "the speech box sits at the bottom";
    EXPECT_GT(Brightness(MeanColour(file, {speech.x + 10, speech.y + 10, 60, 40}, height)), 600) << "light speech box";
}

INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialScreenshotTest,
                         ::testing::Values(ShotOrientation{"portrait", 1080, 1920}, ShotOrientation{"landscape", 1920, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
