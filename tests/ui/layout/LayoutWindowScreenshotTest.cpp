// One window with layout switchers and a grid list drawn offscreen in portrait and in landscape. The pictures are
// kept in the build folder (screenshots/layout_window_portrait.png and _landscape.png) to be looked at; the test
// checks their layout by pixel statistics, never by comparing bytes.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSize.h"
#include "tests/support/ScreenshotSupport.h"
#include "tests/support/TestGridList.h"
#include "tests/support/UiTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace grid_fixture;

/// Pixels of a drawn frame, near a colour within 30.
class Shot : public screenshot_test::Shot {
public:
    explicit Shot(const fs::path& png) : screenshot_test::Shot(png, 30) {}
};

const SDL_Color kSlot{0x3F, 0x7F, 0xD9, 0xFF};
const SDL_Color kHeader{0x2B, 0x30, 0x3B, 0xFF};
const SDL_Color kBackground{0x14, 0x18, 0x21, 0xFF};

class LayoutWindowScreenshotTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::ScreenSize::Set(engine::kPortraitWidth, engine::kPortraitHeight);
        ASSERT_TRUE(CacheGridTemplates());
        ASSERT_TRUE(CreateUiPool(driver));
        folder = fs::path(CLIENT_BINARY_DIR) / "screenshots";
        fs::create_directories(folder);
    }
    void TearDown() override {
        engine::ScreenSize::Set(engine::kPortraitWidth, engine::kPortraitHeight);
        UiTest::TearDown();
    }
    fs::path Draw(int width, int height, const std::string& name) {
        std::unique_ptr<engine::Renderer> renderer = engine::CreateRenderer(engine::RenderMode::OFFSCREEN_PNG, width, height);
        EXPECT_NE(renderer, nullptr);
        if (!renderer) return {};
        // A frame with the renderer's text metrics in place, so labels are laid out as drawn.
        driver.Frame();
        renderer->Render(engine::SceneRuntime::Current());
        const fs::path file = folder / (name + ".png");
        EXPECT_TRUE(renderer->SavePng(file.string()));
        return file;
    }

    fs::path folder;
};

TEST_F(LayoutWindowScreenshotTest, PortraitAndLandscapeAreEachLaidOutByTheirStates) {
    TestLayoutWindow* window = OpenLayoutWindow(driver, 28);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(errors.empty()) << errors.front();
    TestGridCellController& grid = *window->grid;
    EXPECT_EQ(grid.PerCellCount(), 4) << "1040 units across / (200 + 10)";

    const Shot portrait(Draw(engine::kPortraitWidth, engine::kPortraitHeight, "layout_window_portrait"));
    ASSERT_TRUE(portrait.Ok()) << IMG_GetError();
    EXPECT_EQ(portrait.Width(), 1080);
    EXPECT_EQ(portrait.Height(), 1920);
    // The header is a bar across the top; the grid's first row starts 20 units below it.
    EXPECT_GT(portrait.ShareNear(0, 0, 1080, 40, kHeader), 0.95);
    EXPECT_GT(portrait.ShareNear(0, 140, 1080, 160, kHeader), 0.95);
    EXPECT_EQ(portrait.RunsAlongRow(200, kSlot), 4) << "four slots in the first row";
    EXPECT_EQ(portrait.RunsAlongRow(200 + 260, kSlot), 4) << "four in the second";
    EXPECT_GT(portrait.ShareNear(0, 165, 1080, 175, kBackground), 0.95) << "the padding above the first row";

    // The screen turns: the switchers apply their landscape states, the scaler takes the landscape reference and
    // the grid fits seven slots across the wider list.
    engine::ScreenSize::Set(1920, 1080);
    driver.Frames(3);
    EXPECT_EQ(grid.PerCellCount(), 7) << "(1920 - 360 - 40) / 210";
    EXPECT_TRUE(errors.empty()) << errors.front();
    const Shot landscape(Draw(1920, 1080, "layout_window_landscape"));
    ASSERT_TRUE(landscape.Ok()) << IMG_GetError();
    EXPECT_EQ(landscape.Width(), 1920);
    EXPECT_EQ(landscape.Height(), 1080);
    // The header is a 360-unit bar down the left side; the list fills the rest.
    EXPECT_GT(landscape.ShareNear(0, 0, 40, 1080, kHeader), 0.95);
    EXPECT_GT(landscape.ShareNear(320, 0, 360, 1080, kHeader), 0.95);
    EXPECT_EQ(landscape.RunsAlongRow(60, kSlot), 7) << "seven slots in the first row";
    EXPECT_EQ(landscape.RunsAlongRow(60 + 260, kSlot), 7);
    EXPECT_LT(landscape.ShareNear(360, 0, 1920, 15, kHeader), 0.05) << "no header above the list";
}

} // namespace
