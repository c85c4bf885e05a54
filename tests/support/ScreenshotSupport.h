// Helpers of the screenshot tests: the folder their PNGs are kept in, a drawn frame read back from its PNG, and
// the popup screenshot fixture (the main scene drawn offscreen in portrait and landscape with the content's
// atlases). The checks made with them are pixel statistics, never a byte comparison.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/SpriteSource.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSize.h"
#include "tests/support/SharedUiTestSupport.h"

namespace screenshot_test {

/// <build>/screenshots/<name>/, made when missing: where the PNGs are kept for people to look at.
inline std::filesystem::path Folder(std::string_view name) {
    const auto folder = std::filesystem::path(CLIENT_BINARY_DIR) / "screenshots" / name;
    std::filesystem::create_directories(folder);
    return folder;
}

/// A drawn frame's pixels (RGBA, origin top-left), read back from its PNG. A colour is near another when the sum
/// of the channel differences is within the tolerance.
class Shot {
public:
    explicit Shot(const std::filesystem::path& png, int tolerance = 24) : tolerance_(tolerance) {
        if (SDL_Surface* loaded = IMG_Load(png.string().c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Shot() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;
    bool Ok() const { return surface_ != nullptr; }
    int Width() const { return surface_->w; }
    int Height() const { return surface_->h; }
    bool Near(int x, int y, SDL_Color c) const { return Near(x, y, c, tolerance_); }
    bool Near(int x, int y, SDL_Color c, int tolerance) const {
        const uint8_t* p = Pixel(x, y);
        return std::abs(p[0] - c.r) + std::abs(p[1] - c.g) + std::abs(p[2] - c.b) <= tolerance;
    }
    /// Share of the pixels of [x0, x1) x [y0, y1), cut to the image, near colour `c`.
    double ShareNear(int x0, int y0, int x1, int y1, SDL_Color c) const { return ShareNear(x0, y0, x1, y1, c, tolerance_); }
    double ShareNear(int x0, int y0, int x1, int y1, SDL_Color c, int tolerance) const {
        int near = 0, total = 0;
        ForEach(x0, y0, x1, y1, [&](int x, int y) {
            ++total;
            near += Near(x, y, c, tolerance) ? 1 : 0;
        });
        return total ? static_cast<double>(near) / total : 0;
    }
    double ShareNear(const SDL_Rect& box, SDL_Color c, int tolerance = 24) const {
        return ShareNear(box.x, box.y, box.x + box.w, box.y + box.h, c, tolerance);
    }
    /// The mean colour of [x0, x1) x [y0, y1), cut to the image; black when nothing is left.
    SDL_Color Mean(int x0, int y0, int x1, int y1) const {
        long sum[3] = {0, 0, 0}, n = 0;
        ForEach(x0, y0, x1, y1, [&](int x, int y) {
            const uint8_t* p = Pixel(x, y);
            for (int c = 0; c < 3; ++c) sum[c] += p[c];
            ++n;
        });
        if (n == 0) return {};
        return {static_cast<uint8_t>(sum[0] / n), static_cast<uint8_t>(sum[1] / n), static_cast<uint8_t>(sum[2] / n),
                255};
    }
    /// Runs of at least `minimum` pixels near colour `c` along the row `y`.
    int RunsAlongRow(int y, SDL_Color c, int minimum = 20) const {
        int runs = 0, length = 0;
        for (int x = 0; x <= Width(); ++x) {
            if (x < Width() && Near(x, y, c)) {
                ++length;
                continue;
            }
            if (length >= minimum) ++runs;
            length = 0;
        }
        return runs;
    }

private:
    const uint8_t* Pixel(int x, int y) const {
        return static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    }
    template <class Visit>
    void ForEach(int x0, int y0, int x1, int y1, Visit visit) const {
        for (int y = std::max(0, y0); y < std::min(surface_->h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(surface_->w, x1); ++x) visit(x, y);
    }

    SDL_Surface* surface_ = nullptr;
    int tolerance_;
};

/// A screen size the popups are drawn at.
struct Orientation {
    const char* name;
    int width;
    int height;
};

/// Portrait and landscape, named for the cases and the files.
inline auto Orientations() {
    return ::testing::Values(Orientation{"portrait", engine::kPortraitWidth, engine::kPortraitHeight},
                             Orientation{"landscape", engine::kPortraitHeight, engine::kPortraitWidth});
}

/// The panel colour of the content's popups.
inline constexpr SDL_Color kPanel{0x2B, 0x30, 0x3B, 0xFF};

/// The shared UI fixture's main scene drawn offscreen at the case's orientation, its PNGs kept in
/// <build>/screenshots/shared_ui/ as <name>_<orientation>.png.
class PopupScreenshotTest : public ui_test::SharedUiTest, public ::testing::WithParamInterface<Orientation> {
protected:
    void SetUp() override {
        SharedUiTest::SetUp();
        ui_test::InstallContentAtlases(&sprites);
        const Orientation& o = GetParam();
        engine::ScreenSize::Set(o.width, o.height);
        engine::RendererOptions options;
        options.sprites = &sprites;
        renderer = engine::CreateRenderer(engine::RenderMode::OFFSCREEN_PNG, o.width, o.height, options);
        ASSERT_NE(renderer, nullptr);
        root = &LoadMainScene();
        folder = Folder("shared_ui");
    }
    void TearDown() override {
        renderer.reset();
        engine::ScreenSize::Set(engine::kPortraitWidth, engine::kPortraitHeight);
        SharedUiTest::TearDown();
    }
    std::filesystem::path Draw(const std::string& name) {
        driver.Frames(2);
        renderer->Render(engine::SceneRuntime::Current());
        const std::filesystem::path file = folder / (name + "_" + GetParam().name + ".png");
        EXPECT_TRUE(renderer->SavePng(file.string())) << file;
        return file;
    }
    /// The rectangle's screen box in image coordinates (origin top-left).
    SDL_Rect Box(const engine::RectTransform& rect) const {
        const engine::Rect r = engine::RectTransformUtility::ScreenRect(rect);
        return {static_cast<int>(r.x), GetParam().height - static_cast<int>(r.y + r.height), static_cast<int>(r.width),
                static_cast<int>(r.height)};
    }
    /// The panel lies inside the screen and shows the panel colour with other pixels (text, slots) on it.
    void ExpectPanelWithContent(const std::filesystem::path& file, const engine::RectTransform& panel) {
        const Shot shot(file);
        ASSERT_TRUE(shot.Ok()) << IMG_GetError();
        EXPECT_EQ(shot.Width(), GetParam().width);
        EXPECT_EQ(shot.Height(), GetParam().height);
        const SDL_Rect box = Box(panel);
        EXPECT_GE(box.x, 0);
        EXPECT_GE(box.y, 0);
        EXPECT_LE(box.x + box.w, GetParam().width);
        EXPECT_LE(box.y + box.h, GetParam().height);
        const double plain = shot.ShareNear(box, kPanel);
        EXPECT_GT(plain, 0.3) << "the panel shows";
        EXPECT_LT(plain, 0.95) << "with something on it";
    }

    engine::MemorySpriteSource sprites;
    std::unique_ptr<engine::Renderer> renderer;
    MainUiController* root = nullptr;
    std::filesystem::path folder;
};

} // namespace screenshot_test
