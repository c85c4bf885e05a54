// A message box with Korean text drawn offscreen to PNG, with one button and with two: the file has the screen's
// size and the text area is not blank. Pixel statistics only, never a byte comparison. The files are kept in
// <build>/screenshots/ for people to look at.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/ui/ScreenSize.h"
#include "tests/support/UiTestSupport.h"
#include "ui/framework/UiMessagePopupWindow.h"
#include "ui/util/UiUtil.h"

using namespace ui_test;

namespace {

struct ButtonsCase {
    const char* name;
    MessageWindowType type;
};

class MessageWindowScreenshotTest : public UiTest, public ::testing::WithParamInterface<ButtonsCase> {};

TEST_P(MessageWindowScreenshotTest, KoreanMessageIsDrawnIntoThePng) {
    constexpr int kWidth = engine::kPortraitWidth, kHeight = engine::kPortraitHeight;
    engine::ScreenSize::Set(kWidth, kHeight);
    std::unique_ptr<engine::Renderer> renderer = engine::CreateRenderer(engine::RenderMode::OFFSCREEN_PNG, kWidth, kHeight);
    ASSERT_NE(renderer, nullptr);
    UiUtil::SetMessage("아이템을 판매하시겠습니까?", "판매 확인", nullptr, GetParam().type);
    driver.Frame();
    renderer->Render(engine::SceneRuntime::Current());

    const auto folder = std::filesystem::path(CLIENT_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    const auto file = folder / (std::string("message_window_") + GetParam().name + ".png");
    ASSERT_TRUE(renderer->SavePng(file.string()));
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, kWidth);
    EXPECT_EQ(rgba->h, kHeight);

    // The message area of the template: 840 x 320 canvas units centred 20 units above the screen centre; the
    // canvas is scaled 1:1 at the reference resolution. Count pixels that differ from the panel colour.
    const SDL_Color panel{0x2B, 0x30, 0x3B, 0xFF};
    int differing = 0, total = 0;
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 790; y < 1090; ++y) {
        for (int x = 130; x < 950; ++x) {
            const uint8_t* p = pixels + y * rgba->pitch + x * 4;
            const int diff = std::abs(p[0] - panel.r) + std::abs(p[1] - panel.g) + std::abs(p[2] - panel.b);
            ++total;
            if (diff > 60) ++differing;
        }
    }
    SDL_FreeSurface(rgba);
    EXPECT_GT(differing, 500) << "text pixels in the message area";
    EXPECT_LT(differing, total / 2) << "the area is the panel with text on it, not a flat fill";
}

INSTANTIATE_TEST_SUITE_P(Buttons, MessageWindowScreenshotTest,
                         ::testing::Values(ButtonsCase{"one", MessageWindowType::OneButton},
                                           ButtonsCase{"two", MessageWindowType::TwoButton}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
