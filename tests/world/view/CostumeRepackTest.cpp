// The repacking maths: packed rectangles turned into atlas regions (flip, truncation, rotation, offsets rounded half
// to even), the row packing with its padding, power-of-two shrinking and down-scaling, and the atlas copy.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "world/view/CostumeRepack.h"

namespace {

// The input rectangle is in fractions of the page with y going up from the bottom, while the
// expected x and y are pixels counted from the top-left corner. The reference gives the trim that
// is scaled to the packed size.
struct RegionCase {
    const char* name;
    engine::Rect uv;
    int pageWidth, pageHeight;
    engine::AtlasRegion reference;
    // expected
    int x, y, width, height, originalWidth, originalHeight;
    float offsetX, offsetY;
};
// Gtest finds this by name lookup and prints the case's name; without it a failure would show the
// raw bytes of the struct.
void PrintTo(const RegionCase& c, std::ostream* os) { *os << c.name; }

// Id, name and index are set to recognisable values so the test can tell which fields are carried
// over and which are replaced.
engine::AtlasRegion Ref(int w, int h, int ow, int oh, float ox, float oy, bool rotate = false) {
    engine::AtlasRegion r;
    r.id = 4000010;
    r.name = "Assets/Costume/TwoHand/staff_1/staff_1_0";
    r.width = w;
    r.height = h;
    r.originalWidth = ow;
    r.originalHeight = oh;
    r.offsetX = ox;
    r.offsetY = oy;
    r.rotate = rotate;
    r.index = 7;
    return r;
}

class RegionFromPackedRect : public ::testing::TestWithParam<RegionCase> {};

TEST_P(RegionFromPackedRect, GivesThePixelRectangleAndScaledTrim) {
    const RegionCase& c = GetParam();
    const engine::AtlasRegion r = CostumeRepack::RegionFromPackedRect(c.uv, c.pageWidth, c.pageHeight, c.reference);
    EXPECT_EQ(r.x, c.x);
    // The flip is page height less the rectangle's top edge: in the first case 1024 - (0 + 128) =
    // 896.
    EXPECT_EQ(r.y, c.y);
    EXPECT_EQ(r.width, c.width);
    EXPECT_EQ(r.height, c.height);
    EXPECT_EQ(r.originalWidth, c.originalWidth);
    EXPECT_EQ(r.originalHeight, c.originalHeight);
    EXPECT_FLOAT_EQ(r.offsetX, c.offsetX);
    EXPECT_FLOAT_EQ(r.offsetY, c.offsetY);
    // Texture coordinates: the rectangle's sides, its top turned into this engine's top-left v.
    EXPECT_FLOAT_EQ(r.u, c.uv.x);
    EXPECT_FLOAT_EQ(r.u2, c.uv.x + c.uv.width);
    EXPECT_FLOAT_EQ(r.v, 1 - (c.uv.y + c.uv.height));
    EXPECT_FLOAT_EQ(r.v2, 1 - c.uv.y);
    EXPECT_EQ(r.id, c.reference.id);
    EXPECT_EQ(r.name, c.reference.name);
    EXPECT_EQ(r.rotate, c.reference.rotate);
    // The reference's index of 7 is not carried over, unlike its id and name.
    EXPECT_EQ(r.index, -1);
}

// Original sizes and offsets are scaled by packed over reference size. For 10 packed from 4 the
// factor is 2.5: 6 becomes 15, offset 1 becomes 2.5 and rounds to 2, offset 3 becomes 7.5 and
// rounds to 8. For 3 from 2 it is 1.5: 5 gives 7.5, so 8, and 3 gives 4.5, so 4. The rotated
// rectangle covers 128 x 256 pixels and is reported as 256 x 128. A reference of size 0 has no
// factor, so the packed size serves as the original and the offsets become 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegionFromPackedRect,
    ::testing::Values(
        RegionCase{"BottomRectIsFlippedToTheTop", {0, 0, 0.25f, 0.125f}, 1024, 1024, Ref(256, 128, 256, 128, 0, 0),
                   0, 896, 256, 128, 256, 128, 0, 0},
        RegionCase{"PixelsAreTruncated", {0.25f, 0.5f, 0.3333f, 0.125f}, 1000, 1000, Ref(333, 125, 333, 125, 0, 0),
                   250, 375, 333, 125, 333, 125, 0, 0},
        RegionCase{"RotatedReferenceSwapsTheSize", {0, 0, 0.25f, 0.5f}, 512, 512, Ref(256, 128, 256, 128, 0, 0, true),
                   0, 256, 256, 128, 256, 128, 0, 0},
        RegionCase{"OffsetsRoundHalfToEven", {0, 0, 10.0f / 1024, 10.0f / 1024}, 1024, 1024, Ref(4, 4, 6, 6, 1, 3),
                   0, 1014, 10, 10, 15, 15, 2, 8},
        RegionCase{"UntrimmedSizesRoundHalfToEven", {0.5f, 0.5f, 3.0f / 1024, 3.0f / 1024}, 1024, 1024,
                   Ref(2, 2, 5, 3, 0, 0), 512, 509, 3, 3, 8, 4, 0, 0},
        RegionCase{"AReferenceWithoutASizeStaysUntrimmed", {0, 0, 0.5f, 0.5f}, 64, 64, Ref(0, 0, 9, 9, 3, 3),
                   0, 32, 32, 32, 32, 32, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The rectangles are fractions of the final atlas with y going up, listed in the order of the
// input sizes and not in the order of placement.
struct PackCase {
    const char* name;
    std::vector<engine::Vector2> sizes;
    int padding, maxSize;
    int width, height;
    float scale;
    std::vector<engine::Rect> rects;
};
void PrintTo(const PackCase& c, std::ostream* os) { *os << c.name; }

class Pack : public ::testing::TestWithParam<PackCase> {};

TEST_P(Pack, PlacesTexturesInRowsAndShrinksTheAtlas) {
    const PackCase& c = GetParam();
    const CostumeRepack::Packing p = CostumeRepack::Pack(c.sizes, c.padding, c.maxSize);
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
    EXPECT_FLOAT_EQ(p.scale, c.scale);
    // Stops the test on a wrong count, since the loop indexes both lists. Even an empty texture
    // must have its rectangle.
    ASSERT_EQ(p.rects.size(), c.rects.size());
    for (size_t i = 0; i < c.rects.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(p.rects[i].x, c.rects[i].x);
        EXPECT_FLOAT_EQ(p.rects[i].y, c.rects[i].y);
        EXPECT_FLOAT_EQ(p.rects[i].width, c.rects[i].width);
        EXPECT_FLOAT_EQ(p.rects[i].height, c.rects[i].height);
    }
}

// In the first case the tops line up: 128 - 80 = 48 and 128 - 50 = 78. In the second 100 + 2 + 100
// is wider than 128, so the next row starts at 40 + 2 = 42 and its y is 128 - 42 - 30 = 56. A
// width of 300 does not fit 256, so everything is halved to 150 x 5, and the height of 5 rounds up
// to 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, Pack,
    ::testing::Values(
        // The taller texture goes first; the second sits 2 pixels to its right; 162 x 80 used -> 256 x 128.
        PackCase{"TallestFirstWithPadding", {{100, 50}, {60, 80}}, 2, 1024, 256, 128, 1,
                 {{62.0f / 256, 78.0f / 128, 100.0f / 256, 50.0f / 128}, {0, 48.0f / 128, 60.0f / 256, 80.0f / 128}}},
        PackCase{"ANewRowBelowThePadding", {{100, 40}, {100, 30}}, 2, 128, 128, 128, 1,
                 {{0, 88.0f / 128, 100.0f / 128, 40.0f / 128}, {0, 56.0f / 128, 100.0f / 128, 30.0f / 128}}},
        PackCase{"TooLargeIsHalved", {{300, 10}}, 2, 256, 256, 8, 0.5f, {{0, 3.0f / 8, 150.0f / 256, 5.0f / 8}}},
        PackCase{"NothingToPack", {{0, 0}}, 2, 1024, 1, 1, 1, {{0, 0, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The sizes use 3 + 1 + 2 = 6 by 4 pixels, which makes an atlas of 8 x 4. Blue covers columns 0 to
// 2, column 3 is padding, and red covers columns 4 and 5 in the top two rows.
TEST(CostumeRepackBlit, CopiesEachTextureToItsRectangleAndLeavesTheRestClear) {
    auto solid = [](int w, int h, engine::Color32 c) {
        auto t = std::make_shared<engine::Texture2D>(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) t->SetPixel(x, y, c);
        return std::shared_ptr<const engine::Texture2D>(t);
    };
    const std::vector<engine::Vector2> sizes{{2, 2}, {3, 4}};
    const std::vector<std::shared_ptr<const engine::Texture2D>> textures{solid(2, 2, {255, 0, 0, 255}),
                                                                         solid(3, 4, {0, 0, 255, 255})};
    // Sizes and textures must be in the same order, because a packed rectangle is matched to its
    // texture by index even though the taller one is placed first.
    const auto packing = CostumeRepack::Pack(sizes, 1, 16);
    const auto atlas = CostumeRepack::Blit(packing, textures);
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->Width(), 8);
    ASSERT_EQ(atlas->Height(), 4);
    // The taller blue one at the top-left, the red one one pixel to its right.
    EXPECT_EQ(atlas->GetPixel(0, 0), (engine::Color32{0, 0, 255, 255}));
    EXPECT_EQ(atlas->GetPixel(2, 3), (engine::Color32{0, 0, 255, 255}));
    EXPECT_EQ(atlas->GetPixel(3, 0), (engine::Color32{0, 0, 0, 0})) << "padding";
    EXPECT_EQ(atlas->GetPixel(4, 0), (engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(atlas->GetPixel(5, 1), (engine::Color32{255, 0, 0, 255}));
    // Just below the red square: the shorter texture leaves clear pixels under it in its row.
    EXPECT_EQ(atlas->GetPixel(4, 2), (engine::Color32{0, 0, 0, 0}));
}

} // namespace
