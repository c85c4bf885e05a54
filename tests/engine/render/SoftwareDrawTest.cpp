// Software drawing: the CPU blending of fills and images against the exact blend, and the cache of sprites kept
// stretched to their drawn sizes (bounded, refreshed when the sprite changes, skipped when too large).
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/render/SoftBlend.h"
#include "engine/render/SpriteSource.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/DrawList.h"
#include "tests/support/RenderTestSupport.h"

using namespace engine;
using render_test::Frame;

namespace {

std::vector<uint8_t> Noise(size_t bytes, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(bytes);
    for (auto& b : v) b = static_cast<uint8_t>(rng() & 0xFF);
    return v;
}

int Rounded(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// The blend the kernels promise, in exact arithmetic; `src` is blue, green, red, alpha.
void ExactBlend(const uint8_t* src, const Rgba8& mod, uint8_t* dst) {
    const int m[4] = {mod.b, mod.g, mod.r, mod.a};
    int s[4];
    for (int c = 0; c < 4; ++c) s[c] = Rounded(src[c] * m[c] / 255.0);
    const int a = s[3];
    for (int c = 0; c < 3; ++c) dst[c] = static_cast<uint8_t>(Rounded((s[c] * a + dst[c] * (255 - a)) / 255.0));
    dst[3] = static_cast<uint8_t>(Rounded(a + dst[3] * (255 - a) / 255.0));
}

struct BlendCase {
    const char* name;
    int width;  // of the image and the fill: odd widths leave pixels for the one-at-a-time tail
    int x, y;   // where it goes on a 16x6 target (negative: partly off it)
    PixelRect clip;
    Rgba8 mod;  // the image's multiplier and the fill's colour
};

class Blending : public ::testing::TestWithParam<BlendCase> {};

TEST_P(Blending, ImageAndFillMatchTheExactBlend) {
    const BlendCase& k = GetParam();
    constexpr int kW = 16, kH = 6, kImageH = 3;
    const PixelRect area{k.x, k.y, k.width, kImageH};
    std::vector<uint8_t> before = Noise(kW * kH * 4, 1);
    std::vector<uint8_t> image = Noise(static_cast<size_t>(k.width) * kImageH * 4, 2);
    // Some fully transparent runs, which the kernel skips.
    for (size_t i = 0; i < std::min<size_t>(image.size(), 32); i += 4) image[i + 3] = 0;
    PixelRect inside = PixelRect::Intersect(PixelRect::Intersect(area, k.clip), {0, 0, kW, kH});

    std::vector<uint8_t> drawn = before, expected = before;
    BlendImage({drawn.data(), kW, kH, kW * 4}, k.x, k.y, {image.data(), k.width, kImageH, k.width * 4}, k.clip, k.mod);
    for (int y = inside.y; y < inside.y + inside.h; ++y)
        for (int x = inside.x; x < inside.x + inside.w; ++x)
            ExactBlend(&image[((y - k.y) * k.width + (x - k.x)) * 4], k.mod, &expected[(y * kW + x) * 4]);
    EXPECT_EQ(drawn, expected) << "image";

    drawn = before, expected = before;
    BlendFill({drawn.data(), kW, kH, kW * 4}, area, k.clip, k.mod);
    const uint8_t fill[4] = {k.mod.b, k.mod.g, k.mod.r, k.mod.a};
    for (int y = inside.y; y < inside.y + inside.h; ++y)
        for (int x = inside.x; x < inside.x + inside.w; ++x) ExactBlend(fill, {}, &expected[(y * kW + x) * 4]);
    EXPECT_EQ(drawn, expected) << "fill";
}

INSTANTIATE_TEST_SUITE_P(
    Kernels, Blending,
    ::testing::Values(BlendCase{"Plain", 13, 1, 1, {0, 0, 16, 6}, {}},
                      BlendCase{"Tinted", 13, 1, 1, {0, 0, 16, 6}, {200, 90, 17, 180}},
                      BlendCase{"SinglePixelWide", 1, 5, 2, {0, 0, 16, 6}, {255, 255, 255, 128}},
                      BlendCase{"Clipped", 12, 0, 0, {3, 1, 7, 1}, {40, 250, 9, 254}},
                      BlendCase{"PartlyOffTheTarget", 11, -5, 4, {0, 0, 16, 6}, {255, 128, 0, 77}},
                      BlendCase{"Invisible", 8, 0, 0, {0, 0, 16, 6}, {255, 255, 255, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

class StretchedSprites : public ::testing::Test {
protected:
    engine::testing::TestDriver driver;
    MemorySpriteSource sprites;

    std::unique_ptr<SdlRenderer> Open() {
        RendererOptions options;
        options.sprites = &sprites;
        return render_test::Offscreen(64, 64, options);
    }
    static std::vector<uint8_t> Solid(uint8_t r, uint8_t g, uint8_t b) {
        std::vector<uint8_t> p;
        for (int i = 0; i < 4; ++i) p.insert(p.end(), {r, g, b, 255});
        return p;
    }
};

TEST_F(StretchedSprites, SizesNoLongerDrawnLeaveTheCache) {
    sprites.Add("tile", 2, 2, Solid(255, 0, 0));
    auto renderer = Open();
    ASSERT_TRUE(renderer);
    // A sprite growing a pixel a frame, as in an opening animation, makes a new size every frame.
    for (int frame = 0; frame < 400; ++frame) {
        DrawList list;
        list.AddImage({0, 0, 8.0f + static_cast<float>(frame % 56), 8}, "tile", Color::White());
        renderer->Draw(list);
    }
    EXPECT_LE(renderer->CachedStretches(), 56u);
    for (int frame = 0; frame < 200; ++frame) {
        DrawList list;
        list.AddImage({0, 0, 10, 10}, "tile", Color::White());
        renderer->Draw(list);
    }
    EXPECT_EQ(renderer->CachedStretches(), 1u) << "idle sizes are dropped";
}

TEST_F(StretchedSprites, AChangedSpriteIsStretchedAgain) {
    sprites.Add("tile", 2, 2, Solid(255, 0, 0));
    auto renderer = Open();
    ASSERT_TRUE(renderer);
    DrawList list;
    list.AddImage({0, 0, 40, 40}, "tile", Color::White());
    renderer->Draw(list);
    EXPECT_EQ(Frame(*renderer).At(20, 20).r, 255);
    sprites.Add("tile", 2, 2, Solid(0, 0, 255));
    renderer->Draw(list);
    Frame after(*renderer);
    EXPECT_EQ(after.At(20, 20).r, 0);
    EXPECT_EQ(after.At(20, 20).b, 255);
}

TEST_F(StretchedSprites, AnImageFarLargerThanTheSurfaceIsDrawnWithoutACopy) {
    sprites.Add("tile", 2, 2, Solid(0, 255, 0));
    auto renderer = Open();
    ASSERT_TRUE(renderer);
    DrawList list;
    list.AddImage({-100, -100, 300, 300}, "tile", Color::White());
    renderer->Draw(list);
    EXPECT_EQ(renderer->CachedStretches(), 0u);
    Frame frame(*renderer);
    EXPECT_EQ(frame.At(0, 0).g, 255);
    EXPECT_EQ(frame.At(63, 63).g, 255);
}

} // namespace
