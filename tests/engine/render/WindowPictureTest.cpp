// The 500-widget list window, plain and under the tutorial mask, compared with reference pictures pixel by pixel:
// blending may round differently from the reference by a few levels, a misplaced or missing piece may not.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/SpriteSource.h"
#include "engine/testing/TestDriver.h"
#include "tests/support/ListWindowFixture.h"
#include "tests/support/RenderTestSupport.h"

using namespace engine;

namespace {

// Three blended layers rounded a level differently each add up to a few levels; a shifted edge, a missing glyph or
// a wrong tint is tens of levels off.
constexpr int kRounding = 2;
constexpr int kTolerance = 8;
// Pixels past plain rounding: a shifted gradient of the stretched sprites would make many more.
constexpr double kBeyondRoundingShare = 0.01;

std::filesystem::path ReferenceDir() { return std::filesystem::path(CLIENT_SOURCE_DIR) / "tests/fixtures/render"; }

std::vector<uint8_t> LoadRgba(const std::filesystem::path& path, int width, int height) {
    std::vector<uint8_t> out;
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (!loaded) return out;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return out;
    if (s->w == width && s->h == height)
        for (int y = 0; y < s->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
            out.insert(out.end(), row, row + s->w * 4);
        }
    SDL_FreeSurface(s);
    return out;
}

struct PictureCase {
    const char* name;
    bool tutorialMask;
};

class WindowPicture : public ::testing::TestWithParam<PictureCase> {
protected:
    engine::testing::TestDriver driver;
};

TEST_P(WindowPicture, MatchesTheReference) {
    MemorySpriteSource sprites;
    list_window::AddSprites(sprites);
    RendererOptions options;
    options.sprites = &sprites;
    auto renderer = render_test::Offscreen(kPortraitWidth, kPortraitHeight, options);
    ASSERT_TRUE(renderer);
    std::string file = std::string(GetParam().name) + ".png";
    std::vector<uint8_t> reference = LoadRgba(ReferenceDir() / file, kPortraitWidth, kPortraitHeight);
    std::string written = (std::filesystem::path(::testing::TempDir()) / file).string();
    ASSERT_FALSE(reference.empty()) << "no reference " << (ReferenceDir() / file);

    DrawList list = list_window::Build(500, GetParam().tutorialMask);
    // The first frame makes the caches, the second draws from them: both must show the same window.
    for (int frameNumber = 1; frameNumber <= 2; ++frameNumber) {
        renderer->Draw(list);
        render_test::Frame frame(*renderer);
        ASSERT_FALSE(frame.Empty());
        const std::vector<uint8_t>& actual = frame.Pixels();
        int worst = 0;
        size_t off = 0, worstAt = 0, beyondRounding = 0;
        for (size_t i = 0; i < actual.size(); i += 4) {
            int d = 0;
            for (size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(actual[i + c] - reference[i + c]));
            if (d > worst) worst = d, worstAt = i / 4;
            if (d > 0) ++off;
            if (d > kRounding) ++beyondRounding;
        }
        bool matches = worst <= kTolerance && static_cast<double>(beyondRounding) <
                                                  kBeyondRoundingShare * static_cast<double>(actual.size() / 4);
        if (!matches) renderer->SavePng(written);
        EXPECT_TRUE(matches) << "frame " << frameNumber << ": " << off << " pixels differ, " << beyondRounding
                             << " by more than " << kRounding << ", by up to " << worst << " (at "
                             << worstAt % kPortraitWidth << "," << worstAt / kPortraitWidth << "); the frame is in "
                             << written;
    }
}

INSTANTIATE_TEST_SUITE_P(ListWindow, WindowPicture,
                         ::testing::Values(PictureCase{"list_window", false},
                                           PictureCase{"list_window_masked", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
