// The window path on SDL's dummy video driver: same pixels as offscreen, screenshots, and input fed to Input.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/input/Input.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/DrawList.h"
#include "tests/support/RenderTestSupport.h"

using namespace engine;

namespace {

// Runs with SDL_VIDEODRIVER=dummy, which has no display but does have windows with a software framebuffer.
class DummyWindow : public ::testing::Test {
protected:
    void SetUp() override {
        const char* before = std::getenv("SDL_VIDEODRIVER");
        if (before) saved_ = before, hadValue_ = true;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Input::Reset();
    }
    void TearDown() override {
        if (hadValue_) setenv("SDL_VIDEODRIVER", saved_.c_str(), 1);
        else unsetenv("SDL_VIDEODRIVER");
        Input::Reset();
    }

private:
    engine::testing::TestDriver driver_;
    std::string saved_;
    bool hadValue_ = false;
};

DrawList Scene() {
    DrawList l;
    l.AddRect({0, 0, 100, 60}, {0.2f, 0.4f, 0.6f, 1});
    l.AddImage({10, 10, 40, 40}, "icon", Color::White());
    l.AddText({0, 0, 100, 60}, "확인", 20, Color::White(), true, TextAlignment::MIDDLE_RIGHT);
    return l;
}

TEST_F(DummyWindow, ShowsTheSameFrameAsOffscreenAndSavesIt) {
    std::string error;
    RendererOptions options;
    options.installTextMeasurer = false;
    auto window = SdlRenderer::OpenWindow(100, 60, options, &error);
    ASSERT_TRUE(window) << error;
    EXPECT_TRUE(window->IsWindow());
    auto offscreen = render_test::Offscreen(100, 60);
    window->Draw(Scene());
    offscreen->Draw(Scene());
    EXPECT_EQ(window->ReadPixels(), offscreen->ReadPixels());
    render_test::TempDir dir;
    EXPECT_TRUE(window->SavePng((dir / "window.png").string()));
    EXPECT_TRUE(std::filesystem::exists(dir / "window.png"));
    EXPECT_TRUE(window->PumpEvents());
}

TEST_F(DummyWindow, PumpFeedsPointerKeysTextAndClose) {
    RendererOptions options;
    options.installTextMeasurer = false;
    auto window = SdlRenderer::OpenWindow(100, 60, options);
    ASSERT_TRUE(window);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = 30;
    e.button.y = 10;
    SDL_PushEvent(&e);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&k);
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    SDL_strlcpy(t.text.text, "한", sizeof(t.text.text));
    SDL_PushEvent(&t);
    EXPECT_TRUE(window->PumpEvents());
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), Vector2(30, 50)) << "y counts up from the bottom edge";
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::ESCAPE));
    EXPECT_EQ(Input::InputString(), "한");

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window->PumpEvents());
    EXPECT_FALSE(window->PumpEvents()) << "closed stays closed";
}

} // namespace
