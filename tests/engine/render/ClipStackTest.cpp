// Clip regions: what stays drawable, and at which alpha, after nested rect, cutout and soft-mask regions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/render/ClipRegion.h"
#include "engine/ui/DrawList.h"

using namespace engine;

namespace {

// One Push call on the stack under test. Rect and cutout cases leave softness at its default of 0.
struct Push {
    Rect rect;
    ClipKind kind;
    float softness = 0;
};

struct Probe {
    int x, y;
    float alpha; // 0: not drawable
};

// The pushes are applied in order and none is popped, so the probes see the combined effect of the
// whole list.
struct ClipCase {
    std::string name;
    std::vector<Push> pushes;
    std::vector<Probe> probes;
};

// Alpha at a pixel; fails the test when two pieces claim the same pixel (pieces must be disjoint).
float AlphaAt(const std::vector<ClipPiece>& pieces, int x, int y) {
    // Stays 0 when no piece holds the pixel, which is how "not drawable" is reported. The bounds
    // are half-open: a piece at x 10 with width 20 holds pixels 10 to 29, so two pieces that share
    // an edge never both claim a pixel.
    float alpha = 0;
    int hits = 0;
    for (const ClipPiece& p : pieces)
        if (x >= p.rect.x && x < p.rect.x + p.rect.w && y >= p.rect.y && y < p.rect.y + p.rect.h) {
            alpha = p.alpha;
            ++hits;
        }
    EXPECT_LE(hits, 1) << "pieces overlap at " << x << "," << y;
    return alpha;
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

class ClipStackCases : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipStackCases, DrawableAreaMatches) {
    const ClipCase& c = GetParam();
    ClipStack stack({0, 0, 100, 100});
    for (const Push& p : c.pushes) stack.Push(p.rect, p.kind, p.softness);
    for (const Probe& probe : c.probes)
        EXPECT_NEAR(AlphaAt(stack.Pieces(), probe.x, probe.y), probe.alpha, 1e-4)
            << "at " << probe.x << "," << probe.y;
    // AlphaAt can never hit an empty rect, so an empty piece would go unnoticed by the probes.
    // This loop catches it.
    for (const ClipPiece& p : stack.Pieces()) EXPECT_FALSE(p.rect.Empty());
}

// Edges are rounded, not sizes: 10.4 + 9.2 = 19.6 gives a right edge of 20, so pixel 19 is kept,
// while a width rounded to 9 would lose it. A soft mask is measured at pixel centres: with the
// cleared rect ending at 60 and softness 8, pixel 60 lies 0.5 outside and gets 0.5 / 8, pixel 67
// gets 7.5 / 8 and pixel 68 is fully drawn. A non-finite rect counts as empty: as a RECT it leaves
// nothing, as a cutout it removes nothing.
INSTANTIATE_TEST_SUITE_P(
    Regions, ClipStackCases,
    ::testing::Values(
        ClipCase{"NoRegionDrawsEverywhere", {}, {{0, 0, 1}, {99, 99, 1}}},
        ClipCase{"RectKeepsInside",
                 {{{10, 10, 20, 20}, ClipKind::RECT}},
                 {{10, 10, 1}, {29, 29, 1}, {30, 30, 0}, {9, 15, 0}}},
        ClipCase{"NestedRectsIntersect",
                 {{{10, 10, 50, 50}, ClipKind::RECT}, {{40, 40, 50, 50}, ClipKind::RECT}},
                 {{45, 45, 1}, {20, 20, 0}, {70, 70, 0}, {59, 59, 1}}},
        ClipCase{"DisjointRectsLeaveNothing",
                 {{{0, 0, 10, 10}, ClipKind::RECT}, {{50, 50, 10, 10}, ClipKind::RECT}},
                 {{5, 5, 0}, {55, 55, 0}}},
        ClipCase{"FractionalEdgesRoundToNearestPixel",
                 {{{10.4f, 10.6f, 9.2f, 9.0f}, ClipKind::RECT}},
                 {{10, 11, 1}, {19, 19, 1}, {20, 15, 0}, {15, 10, 0}}},
        ClipCase{"CutoutKeepsOutside",
                 {{{40, 40, 20, 20}, ClipKind::INVERSE_CUTOUT}},
                 {{50, 50, 0}, {40, 40, 0}, {39, 50, 1}, {60, 50, 1}, {50, 39, 1}, {50, 60, 1}, {0, 0, 1}}},
        ClipCase{"CutoutInsideRect",
                 {{{20, 20, 60, 60}, ClipKind::RECT}, {{40, 40, 20, 20}, ClipKind::INVERSE_CUTOUT}},
                 {{25, 25, 1}, {50, 50, 0}, {10, 10, 0}, {79, 79, 1}}},
        ClipCase{"TwoCutouts",
                 {{{10, 10, 10, 10}, ClipKind::INVERSE_CUTOUT}, {{15, 15, 10, 10}, ClipKind::INVERSE_CUTOUT}},
                 {{12, 12, 0}, {22, 22, 0}, {22, 12, 1}, {12, 22, 1}}},
        ClipCase{"SoftMaskWithoutSoftnessIsACutout",
                 {{{40, 40, 20, 20}, ClipKind::SOFT_MASK, 0}},
                 {{50, 50, 0}, {39, 50, 1}, {60, 50, 1}}},
        ClipCase{"SoftMaskFadesOutwards",
                 {{{40, 40, 20, 20}, ClipKind::SOFT_MASK, 8}},
                 {{50, 50, 0}, {59, 59, 0}, {60, 50, 0.5f / 8}, {67, 50, 7.5f / 8}, {68, 50, 1}, {39, 50, 0.5f / 8},
                  {50, 32, 7.5f / 8}, {50, 31, 1}, {0, 0, 1}}},
        ClipCase{"SoftMaskInsideRectKeepsBoth",
                 {{{0, 0, 64, 100}, ClipKind::RECT}, {{40, 40, 20, 20}, ClipKind::SOFT_MASK, 8}},
                 {{63, 50, 3.5f / 8}, {64, 50, 0}, {50, 50, 0}, {10, 10, 1}}},
        ClipCase{"NonFiniteRectClipsEverything",
                 {{{kNaN, 0, 10, 10}, ClipKind::RECT}},
                 {{0, 0, 0}, {5, 5, 0}}},
        ClipCase{"NonFiniteCutoutRemovesNothing",
                 {{{0, 0, kNaN, 10}, ClipKind::INVERSE_CUTOUT}},
                 {{0, 0, 1}, {5, 5, 1}}},
        ClipCase{"HugeRectIsClampedNotOverflowed",
                 {{{-1e30f, -1e30f, 2e30f, 2e30f}, ClipKind::RECT}},
                 {{0, 0, 1}, {99, 99, 1}}}),
    [](const ::testing::TestParamInfo<ClipCase>& info) { return info.param.name; });

TEST(ClipStack, PopRestoresOuterAreaAndRefusesUnderflow) {
    ClipStack stack({0, 0, 100, 100});
    EXPECT_TRUE(stack.Unclipped());
    stack.Push({10, 10, 10, 10}, ClipKind::RECT, 0);
    stack.Push({12, 12, 2, 2}, ClipKind::INVERSE_CUTOUT, 0);
    // Depth counts pushes, not pieces: the hole at 12 to 13 leaves a frame that no single
    // rectangle can describe.
    EXPECT_EQ(stack.Depth(), 2u);
    EXPECT_TRUE(stack.Pop());
    // Popping the cutout must give back the outer rect as one whole piece, not as fragments that
    // happen to cover the same pixels.
    EXPECT_EQ(stack.Pieces(), (std::vector<ClipPiece>{{{10, 10, 10, 10}, 1}}));
    EXPECT_TRUE(stack.Pop());
    EXPECT_TRUE(stack.Unclipped());
    // A pop with nothing pushed reports false and leaves the base area as it was.
    EXPECT_FALSE(stack.Pop());
    EXPECT_TRUE(stack.Unclipped());
}

} // namespace
