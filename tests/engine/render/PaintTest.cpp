// Drawing commands offscreen: fills, tints, UV rects, image fills, rotation, clips, and bad input drawn safely.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/SpriteSource.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/DrawList.h"
#include "tests/support/RenderTestSupport.h"

using namespace engine;
using render_test::Frame;
using render_test::Rgba;

namespace {

// Side of the square target in pixels. The cases below write 64 and their sample points as plain
// numbers, so a change here means changing them too.
constexpr int kSize = 64;

// Lays out four bytes a pixel in the order red, green, blue, alpha, so 4 by 4 gives 64 bytes.
// Channels are cut to a byte and must lie in 0 to 255.
std::vector<uint8_t> Solid(int w, int h, Rgba c) {
    std::vector<uint8_t> p;
    for (int i = 0; i < w * h; ++i)
        p.insert(p.end(), {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b),
                           static_cast<uint8_t>(c.a)});
    return p;
}

// Sprites every case may use: "white", "blue", "halves" (left red, right green), "ghost" (white at alpha 0).
const MemorySpriteSource& Sprites() {
    // Built on the first call and never deleted, so the address handed to a renderer stays valid
    // until the program ends.
    static MemorySpriteSource* s = [] {
        auto* src = new MemorySpriteSource;
        src->Add("white", 4, 4, Solid(4, 4, {255, 255, 255, 255}));
        src->Add("blue", 4, 4, Solid(4, 4, {0, 0, 255, 255}));
        std::vector<uint8_t> halves;
        // Each of the two rows is one red pixel followed by one green, which makes the 16 bytes a
        // 2 by 2 image needs.
        for (int y = 0; y < 2; ++y) halves.insert(halves.end(), {255, 0, 0, 255, 0, 255, 0, 255});
        src->Add("halves", 2, 2, halves);
        // The colour is white although the alpha is 0, so a renderer that ignored alpha would show
        // up as white.
        src->Add("ghost", 1, 1, Solid(1, 1, {255, 255, 255, 0}));
        return src;
    }();
    return *s;
}

// One pixel to look at in the finished frame, with x counted from the left and y from the top.
struct Expect {
    int x, y;
    Rgba color; // compared within 6 per channel, alpha ignored
};

// One row of the table: `build` fills an empty list, which is drawn once, and then `expects` are
// read. The name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
struct PaintCase {
    std::string name;
    std::function<void(DrawList&)> build;
    std::vector<Expect> expects;
};

// Also the colour of a pixel nothing was drawn on, which is how the cases check that an area
// stayed empty.
const Rgba kBlack{0, 0, 0, 255};
const Rgba kWhite{255, 255, 255, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const float kPaintNaN = std::numeric_limits<float>::quiet_NaN();

// Returns the command just added so that a case can still set its UV rect, fill or rotation. The
// cases finish with the reference before they add anything else.
DrawCommand& PaintImage(DrawList& l, const char* sprite, Rect r = {0, 0, kSize, kSize}, Color tint = Color::White()) {
    return l.AddImage(r, sprite, tint);
}

class PaintCases : public ::testing::TestWithParam<PaintCase> {
protected:
    engine::testing::TestDriver driver;
};

// Every case gets its own renderer and list, so no clip or texture carries over from another. The
// stages are build, draw, read back, compare.
TEST_P(PaintCases, PixelsMatch) {
    RendererOptions options;
    // The options hold a pointer to the source, so the source has to outlive the renderer.
    options.sprites = &Sprites();
    auto renderer = render_test::Offscreen(kSize, kSize, options);
    ASSERT_TRUE(renderer);
    DrawList list;
    GetParam().build(list);
    renderer->Draw(list);
    Frame frame(*renderer);
    ASSERT_FALSE(frame.Empty());
    for (const Expect& e : GetParam().expects) {
        Rgba p = frame.At(e.x, e.y);
        // The margin of 6 allows for rounding: half of 255 is 127.5 and may come out as 127 or
        // 128.
        EXPECT_NEAR(p.r, e.color.r, 6) << "red at " << e.x << "," << e.y;
        EXPECT_NEAR(p.g, e.color.g, 6) << "green at " << e.x << "," << e.y;
        EXPECT_NEAR(p.b, e.color.b, 6) << "blue at " << e.x << "," << e.y;
    }
}

// Rects are x, y, width and height, and the far edge is left out. {8, 8, 16, 16} covers pixels 8
// to 23, so 23 is red and 24 is black. Sample points are mostly placed on both sides of such an
// edge.
INSTANTIATE_TEST_SUITE_P(
    Commands, PaintCases,
    ::testing::Values(
        PaintCase{"RectFillsItsArea", [](DrawList& l) { l.AddRect({8, 8, 16, 16}, {1, 0, 0, 1}); },
                  {{8, 8, kRed}, {23, 23, kRed}, {24, 24, kBlack}, {7, 8, kBlack}}},
        PaintCase{"LaterCommandsDrawOver",
                  [](DrawList& l) {
                      l.AddRect({0, 0, 32, 32}, {1, 0, 0, 1});
                      // This covers 16 to 47 and the first rect 0 to 31. Pixel (20, 20) lies in
                      // both and must take the later colour.
                      l.AddRect({16, 16, 32, 32}, {0, 0, 1, 1});
                  },
                  {{8, 8, kRed}, {20, 20, kBlue}, {40, 40, kBlue}}},
        PaintCase{"HalfAlphaBlendsOverWhatIsBelow",
                  [](DrawList& l) {
                      l.AddRect({0, 0, 64, 64}, {1, 1, 1, 1});
                      // Half blue over white leaves half of the red and green, 255 × 0.5 ≈ 127,
                      // while blue stays at 255.
                      l.AddRect({0, 0, 64, 64}, {0, 0, 1, 0.5f});
                  },
                  {{30, 30, {127, 127, 255, 255}}}},
        PaintCase{"TintMultipliesTheSprite",
                  [](DrawList& l) {
                      PaintImage(l, "white", {0, 0, 32, 64}, {1, 0, 0, 1});
                      // The tint works channel by channel: 255 × 0.5 gives about 128 in blue, and
                      // the sprite's zero red and green stay zero.
                      PaintImage(l, "blue", {32, 0, 32, 64}, {1, 1, 0.5f, 1});
                  },
                  {{10, 10, kRed}, {40, 10, {0, 0, 128, 255}}}},
        PaintCase{"TintAlphaFadesTheSprite",
                  [](DrawList& l) {
                      l.AddRect({0, 0, 64, 64}, {1, 0, 0, 1});
                      // Tint alpha weighs the sprite against what is there: half of the red
                      // remains and half of the blue is added.
                      PaintImage(l, "blue", {0, 0, 64, 64}, {1, 1, 1, 0.5f});
                  },
                  {{30, 30, {128, 0, 127, 255}}}},
        PaintCase{"TransparentSpritePixelsShowWhatIsBelow",
                  [](DrawList& l) {
                      l.AddRect({0, 0, 64, 64}, {0, 1, 0, 1});
                      PaintImage(l, "ghost");
                  },
                  {{30, 30, kGreen}}},
        PaintCase{"UvRectPicksPartOfTheTexture",
                  [](DrawList& l) { PaintImage(l, "halves").uv = {0.5f, 0, 0.5f, 1}; },
                  {{2, 30, kGreen}, {60, 30, kGreen}}},
        PaintCase{"FlippedUvMirrors",
                  [](DrawList& l) { PaintImage(l, "halves").uv = {1, 0, -1, 1}; },
                  {{4, 30, kGreen}, {60, 30, kRed}}},
        PaintCase{"HorizontalFillFromTheLeft",
                  [](DrawList& l) {
                      auto& c = PaintImage(l, "white");
                      // Half of 64 is 32, counted from the left because the origin is left at its
                      // default, so 30 is painted and 34 is not.
                      c.fill = FillKind::HORIZONTAL, c.fillAmount = 0.5f;
                  },
                  {{10, 30, kWhite}, {30, 30, kWhite}, {34, 30, kBlack}, {60, 30, kBlack}}},
        PaintCase{"HorizontalFillFromTheRightShowsTheRightOfTheTexture",
                  [](DrawList& l) {
                      auto& c = PaintImage(l, "halves");
                      // Origin 1 keeps the right half, pixels 32 to 63. The texture is cut and not
                      // squeezed: if the whole image were fitted into that half, (40, 30) would be
                      // red.
                      c.fill = FillKind::HORIZONTAL, c.fillAmount = 0.5f, c.fillOrigin = 1;
                  },
                  {{10, 30, kBlack}, {40, 30, kGreen}, {62, 30, kGreen}}},
        PaintCase{"VerticalFillFromTheBottom",
                  [](DrawList& l) {
                      auto& c = PaintImage(l, "white");
                      // A quarter of 64 is 16 rows. The default origin is the bottom and y grows
                      // downwards, so rows 48 to 63 are painted: 45 is black, 50 white.
                      c.fill = FillKind::VERTICAL, c.fillAmount = 0.25f;
                  },
                  {{30, 10, kBlack}, {30, 45, kBlack}, {30, 50, kWhite}, {30, 62, kWhite}}},
        PaintCase{"VerticalFillFromTheTop",
                  [](DrawList& l) {
                      auto& c = PaintImage(l, "white");
                      // Origin 1 starts at the top, so the same quarter now covers rows 0 to 15.
                      c.fill = FillKind::VERTICAL, c.fillAmount = 0.25f, c.fillOrigin = 1;
                  },
                  {{30, 2, kWhite}, {30, 14, kWhite}, {30, 18, kBlack}}},
        PaintCase{"RadialQuarterIsTheTopRight",
                  [](DrawList& l) {
                      auto& c = PaintImage(l, "white");
                      // The sweep starts at the top and runs clockwise. A quarter is 90 degrees,
                      // which is the top right part.
                      c.fill = FillKind::RADIAL_360, c.fillAmount = 0.25f;
                  },
                  {{48, 16, kWhite}, {16, 16, kBlack}, {48, 48, kBlack}, {16, 48, kBlack}}},
        PaintCase{"RadialThreeQuartersLeavesTheTopLeft",
                  [](DrawList& l) {
                      auto& c = PaintImage(l, "white");
                      // 270 degrees clockwise pass the top right, bottom right and bottom left,
                      // which leaves the top left empty.
                      c.fill = FillKind::RADIAL_360, c.fillAmount = 0.75f;
                  },
                  {{48, 16, kWhite}, {48, 48, kWhite}, {16, 48, kWhite}, {16, 16, kBlack}}},
        PaintCase{"EmptyFillDrawsNothing",
                  [](DrawList& l) {
                      auto& c = PaintImage(l, "white");
                      // An amount of 0 must not leave even a sliver at the centre, where the sweep
                      // begins.
                      c.fill = FillKind::RADIAL_360, c.fillAmount = 0;
                  },
                  {{48, 16, kBlack}, {32, 32, kBlack}}},
        PaintCase{"RotationTurnsAboutTheCentre",
                  [](DrawList& l) { PaintImage(l, "white", {12, 28, 40, 8}).rotation = 90; },
                  {{32, 14, kWhite}, {32, 50, kWhite}, {14, 32, kBlack}, {50, 32, kBlack}}},
        PaintCase{"ClipRectCutsWhatIsInside",
                  [](DrawList& l) {
                      l.PushClip({16, 16, 16, 16});
                      PaintImage(l, "white");
                      l.PopClip();
                      // Lies outside the clip at 16 to 31, so it can show only if PopClip has
                      // lifted that clip.
                      l.AddRect({0, 0, 4, 4}, {0, 0, 1, 1});
                  },
                  {{20, 20, kWhite}, {31, 31, kWhite}, {32, 20, kBlack}, {10, 10, kBlack}, {2, 2, kBlue}}},
        PaintCase{"InverseCutoutLeavesAHole",
                  [](DrawList& l) {
                      // The clip is turned round: pixels 16 to 47 stay empty, the corner (16, 16)
                      // included, and drawing reaches everything around them.
                      l.PushClip({16, 16, 32, 32}, ClipKind::INVERSE_CUTOUT);
                      l.AddRect({0, 0, 64, 64}, {0, 0, 1, 1});
                      l.PopClip();
                  },
                  {{32, 32, kBlack}, {16, 16, kBlack}, {8, 32, kBlue}, {56, 32, kBlue}, {32, 60, kBlue}}},
        PaintCase{"SoftMaskFadesTowardsTheClearRect",
                  [](DrawList& l) {
                      // Nothing shows inside the rect, and paint comes in with the distance from
                      // it. The right edge is at 40 and the fade is 16 wide, so at 56 the white is
                      // full.
                      l.PushClip({24, 24, 16, 16}, ClipKind::SOFT_MASK, 16);
                      l.AddRect({0, 0, 64, 64}, {1, 1, 1, 1});
                      l.PopClip();
                  },
                  {{32, 32, kBlack}, {40, 32, {16, 16, 16, 255}}, {47, 32, {112, 112, 112, 255}},
                   {56, 32, kWhite}, {32, 4, kWhite}}},
        PaintCase{"TransparentPlaceholderDrawsNothing",
                  [](DrawList& l) { PaintImage(l, "", {0, 0, 64, 64}, {0, 0, 0, 0}); },
                  {{30, 30, kBlack}}},
        PaintCase{"NonFiniteRectsDrawNothing",
                  [](DrawList& l) {
                      // The bad number sits in x, in the width and in y across a rect, an image
                      // and a text, so the three kinds of command each meet one.
                      l.AddRect({kPaintNaN, 0, 64, 64}, {1, 1, 1, 1});
                      PaintImage(l, "white", {0, 0, kPaintNaN, 64});
                      l.AddText({0, kPaintNaN, 64, 64}, "x", 20, {1, 1, 1, 1}, false, TextAlignment::MIDDLE_CENTER);
                  },
                  {{30, 30, kBlack}}},
        PaintCase{"UnbalancedClipsAreIgnored",
                  [](DrawList& l) {
                      // Here a pop comes with nothing pushed, and below a push is left open at the
                      // end of the list. The red rect between them must be drawn in full.
                      l.PopClip();
                      l.AddRect({0, 0, 8, 8}, {1, 0, 0, 1});
                      l.PushClip({0, 0, 1, 1});
                  },
                  {{4, 4, kRed}}}),
    [](const ::testing::TestParamInfo<PaintCase>& info) { return info.param.name; });

TEST(Placeholder, ShowsAStableShapeWithNoText) {
    engine::testing::TestDriver driver;
    // No sprite source is given, so any name asked for is missing and gets placeholder art.
    auto renderer = render_test::Offscreen(200, 100);
    ASSERT_TRUE(renderer);
    // An icon-shaped stand-in: a framed fill with a lighter diamond in the middle and nothing written.
    DrawList list;
    list.AddImage({0, 0, 100, 100}, "CommonIcon/lobby_tab_off", Color::White());
    renderer->Draw(list);
    Frame first(*renderer);
    // A point inside the frame and left of the diamond, used as the plain fill colour for the
    // comparisons that follow.
    Rgba fill = first.At(6, 50);
    EXPECT_GT(fill.r + fill.g + fill.b, 200) << "a missing sprite must still show a visible shape";
    // The strip starts 4 pixels in to stay clear of the frame and ends above the diamond, so any
    // pixel that differs would be lettering.
    EXPECT_EQ(first.CountDiffering({4, 4, 92, 18}, fill), 0) << "no name is written along the top";
    EXPECT_EQ(first.CountDiffering({4, 4, 18, 92}, fill), 0) << "nor beside the glyph";
    Rgba mark = first.At(50, 50);
    EXPECT_GT(mark.r + mark.g + mark.b, fill.r + fill.g + fill.b + 60) << "a lighter glyph sits in the middle";
    renderer->Draw(list);
    EXPECT_EQ(Frame(*renderer).Pixels(), first.Pixels()) << "placeholder art is the same every frame";

    // A wide one, where a caption lies: the framed fill alone.
    DrawList wide;
    wide.AddImage({0, 0, 200, 60}, "CommonIcon/lobby_tab_off", Color::White());
    renderer->Draw(wide);
    Frame band(*renderer);
    // The area takes in the middle of the image, so a diamond there would be counted as well.
    EXPECT_EQ(band.CountDiffering({4, 4, 192, 52}, band.At(6, 30)), 0) << "nothing inside the frame";

    DrawList other;
    other.AddImage({0, 0, 100, 100}, "CommonIcon/lobby_tab_on", Color::White());
    renderer->Draw(other);
    Rgba otherFill = Frame(*renderer).At(6, 50);
    // One differing channel is enough. The two names differ just at their end, so the colour has
    // to depend on the whole name.
    EXPECT_FALSE(otherFill.r == fill.r && otherFill.g == fill.g && otherFill.b == fill.b)
        << "different names get different colours";
}

// A source whose answers change, and one that answers with a malformed image.
class SwitchingSource final : public ISpriteSource {
public:
    // The name is ignored: any sprite gets whatever `image` holds at that moment, and an empty
    // optional means not found.
    std::optional<SpriteImage> Find(std::string_view) const override { return image; }
    uint64_t Version() const override { return version; }
    std::optional<SpriteImage> image;
    // The renderer goes by this number to decide whether its textures are still good, so a test
    // that swaps `image` must raise it to be noticed.
    uint64_t version = 1;
};

TEST(SpriteSource, NewVersionReloadsAndBadImagesFallBackToPlaceholders) {
    engine::testing::TestDriver driver;
    std::vector<std::string> warnings;
    int hook = Log::AddHandler([&](std::string_view text, std::string_view, LogType type) {
        // Keeping warnings alone means messages of other levels cannot upset the count of two
        // below.
        if (type == LogType::Warning) warnings.emplace_back(text);
    });
    SwitchingSource source;
    source.image = SpriteImage{1, 1, {255, 0, 0, 255}, {}};
    RendererOptions options;
    options.sprites = &source;
    auto renderer = render_test::Offscreen(16, 16, options);
    ASSERT_TRUE(renderer);
    DrawList list;
    list.AddImage({0, 0, 16, 16}, "s", Color::White());
    renderer->Draw(list);
    EXPECT_EQ(Frame(*renderer).At(8, 8).r, 255);

    source.image = SpriteImage{1, 1, {0, 0, 255, 255}, {}};
    renderer->Draw(list);
    // The source already answers blue, but the version is still 1, so the red texture is drawn and
    // the blue channel reads 0.
    EXPECT_EQ(Frame(*renderer).At(8, 8).b, 0) << "same version: the cached texture stays";
    source.version = 2;
    renderer->Draw(list);
    EXPECT_EQ(Frame(*renderer).At(8, 8).b, 255) << "new version: the sprite is looked up again";

    // A 4 by 4 image needs 64 bytes. The size has to be checked before the pixels are used, or
    // reading would run past the three given.
    source.image = SpriteImage{4, 4, {1, 2, 3}, {}}; // 3 bytes for 16 pixels
    source.version = 3;
    renderer->Draw(list);
    // With no pixels and a path instead, the image is to be read from a file, and this one does
    // not exist.
    source.image = SpriteImage{0, 0, {}, "/nonexistent/folder/none.png"};
    source.version = 4;
    renderer->Draw(list);
    Log::RemoveHandler(hook);
    // The red and blue images give no warning and the two bad ones give one each, so the list also
    // shows that good images stay quiet.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("3 bytes for 4x4"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("none.png"), std::string::npos) << warnings[1];
}

TEST(SpriteSource, PngFileSpritesAreRead) {
    engine::testing::TestDriver driver;
    render_test::TempDir dir;
    std::string png = (dir / "green.png").string();
    {
        // Make the PNG with the renderer itself: a green frame.
        auto maker = render_test::Offscreen(4, 4);
        DrawList green;
        green.AddRect({0, 0, 4, 4}, {0, 1, 0, 1});
        maker->Draw(green);
        // Saving comes after Draw because it writes the frame last drawn. Without the file the
        // rest of the test has nothing to read, so a failure stops here.
        ASSERT_TRUE(maker->SavePng(png));
    }
    MemorySpriteSource source;
    source.AddFile("grass", png);
    // A 2 by 2 image needs 16 bytes, so Add refuses the three given and says so in its result.
    EXPECT_FALSE(source.Add("bad", 2, 2, {1, 2, 3}));
    RendererOptions options;
    options.sprites = &source;
    auto renderer = render_test::Offscreen(16, 16, options);
    DrawList list;
    list.AddImage({0, 0, 16, 16}, "grass", Color::White());
    renderer->Draw(list);
    // The 4 by 4 file is stretched over 16 by 16 pixels. It is one flat colour, so the centre must
    // match exactly and no margin is needed.
    Rgba p = Frame(*renderer).At(8, 8);
    EXPECT_EQ(p.g, 255);
    EXPECT_EQ(p.r, 0);
}

} // namespace
