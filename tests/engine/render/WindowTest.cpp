// The window path on SDL's dummy video driver: same pixels as offscreen, screenshots, and input fed to Input.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/input/Input.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/DrawList.h"
#include "tests/support/RenderTestSupport.h"

using namespace engine;

namespace {

// Runs with SDL_VIDEODRIVER=dummy, which has no display but does have windows with a software framebuffer.
class DummyWindow : public ::testing::Test {
protected:
    // The variable belongs to the whole process, so its earlier value is kept for TearDown to put
    // back. It has to be set before a test opens its window, because SDL picks its video driver
    // when video starts.
    void SetUp() override {
        const char* before = std::getenv("SDL_VIDEODRIVER");
        // The text is copied before setenv runs, since the pointer from getenv may not survive a
        // change to the environment. The flag tells a variable that was unset from one set to an
        // empty string.
        if (before) saved_ = before, hadValue_ = true;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Input::Reset();
    }
    void TearDown() override {
        if (hadValue_) setenv("SDL_VIDEODRIVER", saved_.c_str(), 1);
        else unsetenv("SDL_VIDEODRIVER");
        Input::Reset();
    }
    /// A 100 x 60 window without text measuring, as the input tests need it.
    static std::unique_ptr<SdlRenderer> SmallWindow() {
        RendererOptions options;
        options.installTextMeasurer = false;
        return SdlRenderer::OpenWindow(100, 60, options);
    }
    /// Queues a left-button press or release at (x, y) of the window.
    static void PushMouse(Uint32 type, int x, int y) {
        // Zeroed first, so the fields not filled in below, such as the window id, hold 0 and not
        // stray bytes.
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        // SDL copies the event into its queue, so this local may go away. Nothing reaches Input
        // until the test pumps.
        SDL_PushEvent(&e);
    }
    /// Queues a key press or release.
    static void PushKey(Uint32 type, SDL_Keycode key) {
        SDL_Event k{};
        k.type = type;
        k.key.keysym.sym = key;
        SDL_PushEvent(&k);
    }

private:
    engine::testing::TestDriver driver_;
    std::string saved_;
    bool hadValue_ = false;
};

DrawList WindowScene() {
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
    window->Draw(WindowScene());
    offscreen->Draw(WindowScene());
    // The bytes must be equal with no tolerance, unlike a comparison with a stored picture: both
    // renderers get the same list at the same size.
    EXPECT_EQ(window->ReadPixels(), offscreen->ReadPixels());
    render_test::TempDir dir;
    EXPECT_TRUE(window->SavePng((dir / "window.png").string()));
    EXPECT_TRUE(std::filesystem::exists(dir / "window.png"));
    EXPECT_TRUE(window->PumpEvents());
}

TEST_F(DummyWindow, PumpFeedsPointerKeysTextAndClose) {
    auto window = SmallWindow();
    ASSERT_TRUE(window);
    PushMouse(SDL_MOUSEBUTTONDOWN, 30, 10);
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    // The event's text is a fixed array, so the copy is bounded by its size. The syllable takes
    // three bytes in UTF-8, which checks that text arrives whole and not byte by byte.
    SDL_strlcpy(t.text.text, "한", sizeof(t.text.text));
    SDL_PushEvent(&t);
    EXPECT_TRUE(window->PumpEvents());
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // SDL counts y down from the top, so 10 in a window 60 high becomes 60 - 10 = 50.
    EXPECT_EQ(Input::MousePosition(), Vector2(30, 50)) << "y counts up from the bottom edge";
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::ESCAPE));
    EXPECT_EQ(Input::InputString(), "한");

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window->PumpEvents());
    // The quit event was consumed by the pump before, so this answer can only come from the window
    // remembering that it was closed.
    EXPECT_FALSE(window->PumpEvents()) << "closed stays closed";
}

TEST_F(DummyWindow, AClickShorterThanAFrameLeavesBothEdges) {
    auto window = SmallWindow();
    ASSERT_TRUE(window);
    PushMouse(SDL_MOUSEBUTTONDOWN, 30, 10);
    // Both events wait in the queue for a single pump. If only the final state were kept, the
    // click would vanish.
    PushMouse(SDL_MOUSEBUTTONUP, 30, 10);
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    PushKey(SDL_KEYUP, SDLK_ESCAPE);
    ASSERT_TRUE(window->PumpEvents());
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0)) << "released by the end of the frame";
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::ESCAPE));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::ESCAPE));
    // The two flags above cannot tell which edge came first. This list keeps the order, and the
    // position with each edge.
    const std::vector<MouseEdge> edges = Input::TakeUiMouseEdges();
    ASSERT_EQ(edges.size(), 2u) << "the UI gets the press and the release, in order";
    EXPECT_TRUE(edges[0].down);
    EXPECT_FALSE(edges[1].down);
    EXPECT_EQ(edges[0].position, Vector2(30, 50));
    // The queue is empty now, so this pump only begins a new frame and must clear the edges of the
    // last one.
    ASSERT_TRUE(window->PumpEvents());
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "the next frame starts without edges";
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::ESCAPE));
}

TEST_F(DummyWindow, AWindowMadeWiderThanHighDrawsALandscapeFrame) {
    RendererOptions options;
    options.installTextMeasurer = false;
    auto window = SdlRenderer::OpenWindow(108, 192, options);
    ASSERT_TRUE(window);
    // The one window open now (earlier tests' windows are closed).
    SDL_Window* sdl = nullptr;
    // SDL numbers windows from 1, and 0 is never a valid id. The scan stops at the first id that
    // has a window.
    for (Uint32 id = 1; id < 256 && !sdl; ++id) sdl = SDL_GetWindowFromID(id);
    ASSERT_NE(sdl, nullptr);
    SDL_SetWindowSize(sdl, 400, 225);
    // The event is queued by hand, so the test does not depend on the dummy driver reporting the
    // resize. It carries the size already set on the window, so both sources agree.
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resized.window.data1 = 400;
    resized.window.data2 = 225;
    SDL_PushEvent(&resized);
    ASSERT_TRUE(window->PumpEvents());
    // The shorter side was 108 and the window is now 400 x 225, so the longer one is 108 * 400 /
    // 225 = 192.
    EXPECT_EQ(window->Width(), 192) << "the shorter side stays, the frame takes the window's aspect";
    EXPECT_EQ(window->Height(), 108);
    window->Draw(WindowScene());
    EXPECT_EQ(window->ReadPixels().size(), static_cast<size_t>(192 * 108 * 4)) << "a screenshot of the new frame";

    // Pointer positions count up from the new frame's bottom edge.
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 10;
    e.motion.y = 8;
    SDL_PushEvent(&e);
    ASSERT_TRUE(window->PumpEvents());
    // The height is that of the new frame: 108 - 8 = 100. With the old height of 192 it would be
    // 184.
    EXPECT_EQ(Input::MousePosition(), Vector2(10, 100));
}

TEST(WindowFrame, TakesTheWindowsAspectOnItsLongerSide) {
    struct Case {
        int windowWidth, windowHeight, width, height;
    };
    // The shorter side is always 1080 here: 540 x 960 gives 1080 * 960 / 540 = 1920 for the
    // longer. 4000 x 500 would give 8640 but stops at 3240, three times the shorter side. A window
    // of no size gives a square instead of dividing by zero.
    for (const Case& c : {Case{540, 960, 1080, 1920}, Case{1600, 900, 1920, 1080}, Case{1000, 1000, 1080, 1080},
                          Case{4000, 500, 3240, 1080}, Case{0, 0, 1080, 1080}}) {
        int width = 0, height = 0;
        SdlRenderer::FrameForWindow(c.windowWidth, c.windowHeight, 1080, width, height);
        EXPECT_EQ(width, c.width) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(height, c.height) << c.windowWidth << "x" << c.windowHeight;
    }
}

} // namespace
