// Screenshots: a message window with Korean text drawn offscreen to PNG, and the factory's modes.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <string>

#include "engine/render/RendererFactory.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/DrawList.h"
#include "tests/support/RenderTestSupport.h"

using namespace engine;
using render_test::Frame;
using render_test::Rgba;

namespace {

// Used for the clip, for the message text and for counting ink, so all three speak of the same
// pixels.
const Rect kTextArea{140, 780, 800, 240};
const Color kPanel{0.93f, 0.91f, 0.86f, 1};

// What the message window puts on screen: a dimmed backdrop, the box, the message and the two buttons.
DrawList MessageWindow() {
    DrawList l;
    l.AddRect({0, 0, 1080, 1920}, {0, 0, 0, 0.6f});
    l.AddRect({100, 660, 880, 600}, {0.35f, 0.3f, 0.25f, 1});
    // Inset by 6 pixels on every side of the rect before it (868 = 880 - 12, 588 = 600 - 12),
    // which leaves that rect visible as a border.
    l.AddRect({106, 666, 868, 588}, kPanel);
    l.AddText({106, 680, 868, 80}, "알림", 44, {0.2f, 0.15f, 0.1f, 1}, true, TextAlignment::MIDDLE_CENTER);
    l.PushClip(kTextArea);
    l.AddText(kTextArea, "서버와의 연결이 끊어졌습니다.", 40, {0.1f, 0.1f, 0.1f, 1}, false,
              TextAlignment::MIDDLE_CENTER);
    l.PopClip();
    // Each button is 320 wide, so they span 180 to 500 and 580 to 900, inside the panel.
    for (auto [x, caption] : {std::pair{180.0f, "확인"}, std::pair{580.0f, "취소"}}) {
        l.AddImage({x, 1100, 320, 110}, "btn_common", Color::White());
        l.AddText({x, 1100, 320, 110}, caption, 40, Color::White(), true, TextAlignment::MIDDLE_CENTER);
    }
    return l;
}

struct LoadedPng {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// On failure the result keeps size 0 x 0 and no bytes, so callers check the size before they index
// into rgba.
LoadedPng LoadPng(const std::string& path) {
    LoadedPng out;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return out;
    // RGBA32 means the bytes r, g, b, a in memory on every platform, whatever layout the file was
    // loaded in.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return out;
    out.width = s->w;
    out.height = s->h;
    for (int y = 0; y < s->h; ++y) {
        // Surface rows lie `pitch` bytes apart and may be padded. Copying only w * 4 bytes of each
        // makes the result dense, so pixel (x, y) starts at (y * width + x) * 4.
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        out.rgba.insert(out.rgba.end(), row, row + s->w * 4);
    }
    SDL_FreeSurface(s);
    return out;
}

// Counts pixels with at least one colour channel more than 40 away from bg; alpha is not compared.
// The area has to lie inside the image, since it is not clipped here.
int Differing(const LoadedPng& png, Rect area, Rgba bg) {
    int n = 0;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.yMax()); ++y)
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.xMax()); ++x) {
            const uint8_t* p = &png.rgba[(static_cast<size_t>(y) * static_cast<size_t>(png.width) + x) * 4];
            if (std::abs(p[0] - bg.r) > 40 || std::abs(p[1] - bg.g) > 40 || std::abs(p[2] - bg.b) > 40) ++n;
        }
    return n;
}

TEST(Screenshot, MessageWindowWithKoreanTextIsWrittenAsPng) {
    engine::testing::TestDriver driver;
    render_test::TempDir dir;
    std::string path = (dir / "message.png").string();
    auto renderer = render_test::Offscreen(kPortraitWidth, kPortraitHeight);
    ASSERT_TRUE(renderer);
    renderer->Draw(MessageWindow());
    ASSERT_TRUE(renderer->SavePng(path));
    // No partly written file may remain beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));

    LoadedPng png = LoadPng(path);
    ASSERT_EQ(png.width, 1080);
    ASSERT_EQ(png.height, 1920);
    // Scaled to bytes by cutting off the fraction: 237, 232, 219. Differing's margin of 40 easily
    // covers a renderer that rounds instead.
    Rgba panel{static_cast<int>(kPanel.r * 255), static_cast<int>(kPanel.g * 255), static_cast<int>(kPanel.b * 255),
               255};
    int area = static_cast<int>(kTextArea.width * kTextArea.height);
    int ink = Differing(png, kTextArea, panel);
    // A 40 px line of 16 glyphs inks a few thousand pixels: far from blank, far from a filled box.
    EXPECT_GT(ink, 2000) << "the message text is missing";
    // The area is 800 * 240 = 192000 pixels, so the limit is 48000.
    EXPECT_LT(ink, area / 4) << "the text area is flooded, not written";
    EXPECT_EQ(Differing(png, {120, 1040, 40, 40}, panel), 0) << "the panel outside the text is plain";
    // The square has 60 * 60 = 3600 pixels, so nearly all of them must be unlike the panel.
    EXPECT_GT(Differing(png, {10, 10, 60, 60}, panel), 3500) << "the backdrop is dimmed, not panel coloured";
}

TEST(Screenshot, OffscreenModeWritesTheFrameItWasAskedFor) {
    render_test::TempDir dir;
    std::string path = (dir / "frame3.png").string();
    engine::testing::TestDriver driver;
    RendererOptions options;
    options.screenshotPath = path;
    options.screenshotFrame = 3;
    options.installTextMeasurer = false;
    std::unique_ptr<Renderer> renderer = CreateRenderer(RenderMode::OFFSCREEN_PNG, 192, 108, options);
    ASSERT_TRUE(renderer);
    // The world source and the screenshot flag are reached through SdlRenderer, while the factory
    // returns the base type.
    auto* sdl = dynamic_cast<SdlRenderer*>(renderer.get());
    ASSERT_NE(sdl, nullptr);
    // World sprites come under the canvases; here a green floor proves the world source is drawn.
    sdl->SetWorldDrawSource([&](SceneRuntime&, DrawList& list) {
        // The green tells which frame was saved. Frames() counts finished frames, so the third
        // frame is drawn at 2 + 1 = 3 thirds, full green, while the second would save only two
        // thirds.
        list.AddRect({0, 54, 192, 54}, {0, static_cast<float>(renderer->Frames() + 1) / 3, 0, 1});
    });
    driver.App().SetRenderer(renderer.get());
    driver.Frames(2);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(sdl->ScreenshotWritten());
    driver.Frame();
    EXPECT_TRUE(sdl->ScreenshotWritten());
    LoadedPng png = LoadPng(path);
    ASSERT_EQ(png.width, 192);
    ASSERT_EQ(png.height, 108);
    // The + 1 picks the green byte of pixel (10, 100), on the floor that starts at row 54. The
    // next check looks at row 10, above it.
    EXPECT_EQ(png.rgba[(100 * 192 + 10) * 4 + 1], 255) << "frame 3's floor is full green";
    EXPECT_EQ(png.rgba[(10 * 192 + 10) * 4 + 1], 0);
    driver.Frame();
    EXPECT_EQ(renderer->Frames(), 4);
    // The renderer is declared after the driver and so is destroyed first. The app has to let go
    // of it before that.
    driver.App().SetRenderer(nullptr);
}

TEST(RendererFactory, ModesAndRefusals) {
    engine::testing::TestDriver driver;
    // This mode keeps a size but has no picture, so saving must fail.
    std::unique_ptr<Renderer> headless = CreateRenderer(RenderMode::HEADLESS, 1920, 1080);
    ASSERT_TRUE(headless);
    EXPECT_EQ(headless->Width(), 1920);
    EXPECT_EQ(headless->Height(), 1080);
    EXPECT_FALSE(headless->SavePng("/tmp/never-written.png"));

    auto offscreen = render_test::Offscreen(8, 8);
    EXPECT_FALSE(offscreen->SavePng("/tmp/never-written.png")) << "no frame drawn yet";
    DrawList empty;
    // Even an empty list counts as a drawn frame, so the refusal that follows comes from the
    // missing folder and not from a missing frame.
    offscreen->Draw(empty);
    EXPECT_FALSE(offscreen->SavePng("/nonexistent/folder/shot.png"));

    // A zero width, a negative height and a width that is too large must all be refused with the
    // same kind of message.
    for (auto [w, h] : {std::pair{0, 10}, std::pair{10, -1}, std::pair{100000, 10}}) {
        std::string error;
        EXPECT_FALSE(SdlRenderer::OpenOffscreen(w, h, {}, &error)) << w << "x" << h;
        EXPECT_NE(error.find("outside"), std::string::npos) << error;
    }
    // Runs only on machines without a display. Elsewhere the call could open a real window, so the
    // check is skipped.
    if (!DisplayAvailable()) {
        std::string error;
        EXPECT_FALSE(SdlRenderer::OpenWindow(kPortraitWidth, kPortraitHeight, {}, &error));
        EXPECT_NE(error.find("no display"), std::string::npos) << error;
    }
}

} // namespace
