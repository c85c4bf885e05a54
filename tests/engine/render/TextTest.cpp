// Text through SDL_ttf: Hangul metrics, alignment of drawn runs, colour, missing fonts, the run cache.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/TtfTextMeasurer.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/TextMeasure.h"
#include "tests/support/RenderTestSupport.h"

using namespace engine;
using render_test::Frame;
using render_test::Rgba;

namespace {

// The code points of a UTF-8 fixture (well-formed by construction).
std::vector<char32_t> CodePoints(std::string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte alone gives the sequence length: below 0x80 one byte, below 0xE0 two,
        // below 0xF0 three, otherwise four.
        int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // Shifting 0x7F by the length leaves just the payload bits of the lead byte. For U+C11C,
        // stored as EC 84 9C, n is 3, the mask is 0x0F and c starts as 0xC; the next two bytes add
        // six bits each, giving 0x304 and then 0xC11C.
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(c);
        i += static_cast<size_t>(n);
    }
    return out;
}

// Three-byte syllables mixed with one-byte spaces and a full stop, so tests that cut or decode it
// by byte position meet both lengths.
const std::string kMessage = "서버와의 연결이 끊어졌습니다.";

TEST(TextMetrics, HangulIsCoveredByTheDefaultFont) {
    FontLibrary fonts;
    // Stops the test here, because without a usable font every glyph check below would fail and
    // hide the real cause.
    ASSERT_TRUE(fonts.Available()) << "install fonts-nanum: " << fonts.Settings().regularPath;
    for (bool bold : {false, true}) {
        TTF_Font* font = fonts.Font(24, bold);
        ASSERT_NE(font, nullptr);
        for (char32_t c : CodePoints(kMessage)) {
            // Asks the font itself about each code point, since a font can open and still lack
            // Hangul.
            EXPECT_TRUE(TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)))
                << "U+" << std::hex << static_cast<uint32_t>(c);
        }
    }
}

TEST(TextMetrics, GrowWithSizeAndLength) {
    FontLibrary fonts;
    TtfTextMeasurer measure(fonts);
    // Starting from zero makes the first size prove a positive width and line height; each later
    // size must then beat the one before it.
    float previousWidth = 0, previousLine = 0;
    for (float size : {8.0f, 12.0f, 16.0f, 24.0f, 36.0f, 48.0f, 72.0f, 96.0f}) {
        Vector2 m = measure.Measure(kMessage, size, false);
        EXPECT_GT(m.x, previousWidth) << "size " << size;
        EXPECT_GT(m.y, 0) << "size " << size;
        float line = measure.LineHeight(size, false);
        // The line height may fall up to a tenth short of the measured text height: text measuring
        // 30 high needs a line of at least 27.
        EXPECT_GE(line, m.y * 0.9f) << "size " << size;
        EXPECT_GT(line, previousLine) << "size " << size;
        EXPECT_GE(measure.Measure(kMessage, size, true).x, m.x) << "bold is not narrower, size " << size;
        previousWidth = m.x;
        previousLine = line;
    }
    // Longer prefixes (whole code points) never measure narrower.
    float previous = 0;
    for (size_t pos = 1; pos <= kMessage.size(); ++pos) {
        // A byte of the form 10xxxxxx at pos means the cut would fall inside a character. For the
        // first syllable, cuts at 1 and 2 are skipped and 3 is measured. The length test comes
        // first so that the cut at the very end, the whole message, is measured without looking at
        // a following byte.
        if (pos < kMessage.size() && (static_cast<unsigned char>(kMessage[pos]) & 0xC0) == 0x80) continue;
        float w = measure.Measure(std::string_view(kMessage).substr(0, pos), 24, false).x;
        EXPECT_GE(w, previous) << "prefix of " << pos << " bytes";
        previous = w;
    }
    EXPECT_EQ(measure.Measure("", 24, false).x, 0);
}

TEST(TextMetrics, MissingFontFallsBackAndSaysSoOnce) {
    int errors = 0;
    // Registered before the library is built, so an error reported during construction is counted
    // as well as one reported at first use. The text searched for does not occur in the bold
    // file's name, so only errors that mention the regular file count.
    int hook = Log::AddHandler([&](std::string_view text, std::string_view, LogType type) {
        if (type == LogType::Error && text.find("no-such-font.ttf") != std::string_view::npos) ++errors;
    });
    FontLibrary fonts(FontSettings{"/nonexistent/no-such-font.ttf", "/nonexistent/no-such-font-bold.ttf"});
    TtfTextMeasurer measure(fonts);
    FallbackTextMeasurer fallback;
    EXPECT_EQ(measure.Measure(kMessage, 20, false).x, fallback.Measure(kMessage, 20, false).x);
    EXPECT_EQ(measure.Measure(kMessage, 30, true).x, fallback.Measure(kMessage, 30, true).x);
    EXPECT_EQ(measure.LineHeight(20, false), fallback.LineHeight(20, false));
    // The handler holds a reference to the local counter, so it has to go before this function
    // returns. The checks above are EXPECTs, which carry on after a failure and cannot skip this
    // line.
    Log::RemoveHandler(hook);
    EXPECT_EQ(errors, 1);
}

TEST(TextMetrics, RendererInstallsItsMeasurerWhileItLives) {
    engine::testing::TestDriver driver;
    // Keeps the address rather than any measurements, as the test is about which object is
    // installed: the renderer's own inside the block, this same one again after the block destroys
    // the renderer.
    ITextMeasurer* before = &CurrentTextMeasurer();
    {
        auto renderer = SdlRenderer::OpenOffscreen(32, 32, RendererOptions{});
        ASSERT_TRUE(renderer);
        EXPECT_EQ(&CurrentTextMeasurer(), &renderer->TextMeasurer());
    }
    EXPECT_EQ(&CurrentTextMeasurer(), before);
}

struct AlignCase {
    TextAlignment alignment;
    int column; // 0 left, 1 centre, 2 right third of the box
    int row;    // 0 top, 1 middle, 2 bottom third
};

class TextAlignmentCases : public ::testing::TestWithParam<AlignCase> {
protected:
    engine::testing::TestDriver driver;
};

// Splits the 600 x 300 box into nine cells of 200 x 100 and looks for ink in each. LOWER_CENTER,
// column 1 and row 2, must mark only the cell starting at (200, 200). Checking the other eight for
// zero also catches text that straddles a cell border.
TEST_P(TextAlignmentCases, InkSitsWhereTheAlignmentSays) {
    auto renderer = render_test::Offscreen(600, 300);
    ASSERT_TRUE(renderer);
    DrawList list;
    list.AddText({0, 0, 600, 300}, "한글", 40, Color::White(), false, GetParam().alignment);
    renderer->Draw(list);
    Frame frame(*renderer);
    Rgba black{0, 0, 0, 255};
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) {
            int ink = frame.CountDiffering({col * 200.0f, row * 100.0f, 200, 100}, black);
            // More than 50 pixels are asked for, so a few stray ones do not pass as text.
            if (col == GetParam().column && row == GetParam().row) EXPECT_GT(ink, 50) << col << "," << row;
            else EXPECT_EQ(ink, 0) << col << "," << row;
        }
}

INSTANTIATE_TEST_SUITE_P(Nine, TextAlignmentCases,
                         ::testing::Values(AlignCase{TextAlignment::UPPER_LEFT, 0, 0},
                                           AlignCase{TextAlignment::UPPER_CENTER, 1, 0},
                                           AlignCase{TextAlignment::UPPER_RIGHT, 2, 0},
                                           AlignCase{TextAlignment::MIDDLE_LEFT, 0, 1},
                                           AlignCase{TextAlignment::MIDDLE_CENTER, 1, 1},
                                           AlignCase{TextAlignment::MIDDLE_RIGHT, 2, 1},
                                           AlignCase{TextAlignment::LOWER_LEFT, 0, 2},
                                           AlignCase{TextAlignment::LOWER_CENTER, 1, 2},
                                           AlignCase{TextAlignment::LOWER_RIGHT, 2, 2}));

TEST(TextDrawing, InkFitsTheMeasuredWidthAndTakesTheColour) {
    engine::testing::TestDriver driver;
    auto renderer = render_test::Offscreen(900, 100);
    ASSERT_TRUE(renderer);
    for (bool bold : {false, true}) {
        DrawList list;
        list.AddText({10, 10, 880, 80}, kMessage, 36, {1, 0, 0, 1}, bold, TextAlignment::UPPER_LEFT);
        renderer->Draw(list);
        Frame frame(*renderer);
        float width = renderer->TextMeasurer().Measure(kMessage, 36, bold).x;
        auto [lo, hi] = frame.InkColumns({0, 0, 900, 100}, {0, 0, 0, 255});
        // The text box starts at x = 10, so ink further left has escaped it. This is an ASSERT
        // because lo is also the first column the pixel loop below reads.
        ASSERT_GE(lo, 10) << "bold " << bold;
        // The extra pixel makes up for the fraction lost in the cast: a width of 400.6 allows ink
        // up to column 411.
        EXPECT_LE(hi, 10 + static_cast<int>(width) + 1) << "bold " << bold;
        // The lower bound catches a run that is cut short or drawn too small, which the upper
        // bound alone would accept. A fifth of the width is left for blank space at the ends.
        EXPECT_GE(hi - lo, static_cast<int>(width * 0.8f)) << "bold " << bold;
        // Only the strongest red counts, since smoothed glyph edges are darker than the text
        // colour. Green and blue must be zero at every pixel, because pure red over black adds
        // neither.
        int reddest = 0, otherChannels = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = lo; x <= hi; ++x) {
                Rgba p = frame.At(x, y);
                reddest = std::max(reddest, p.r);
                otherChannels = std::max({otherChannels, p.g, p.b});
            }
        EXPECT_GT(reddest, 200);
        EXPECT_EQ(otherChannels, 0);
    }
}

TEST(TextDrawing, UnusedRunsLeaveTheCache) {
    engine::testing::TestDriver driver;
    auto renderer = render_test::Offscreen(64, 64);
    ASSERT_TRUE(renderer);
    // A countdown rewrites its label every frame; the cache must not keep every past text.
    for (int i = 0; i < 400; ++i) {
        DrawList list;
        // Each pass draws a different string, "0" to "399", so no run is reused and 400 would pile
        // up if none were dropped.
        list.AddText({0, 0, 64, 64}, std::to_string(i), 12, Color::White(), false, TextAlignment::UPPER_LEFT);
        renderer->Draw(list);
    }
    Frame frame(*renderer);
    // Shows that the last label really reached the frame, so a small cache cannot come from
    // nothing being drawn.
    EXPECT_GT(frame.CountDiffering({0, 0, 64, 64}, {0, 0, 0, 255}), 0);
    // Runs idle for 120 frames go at the next sweep (every 60 frames).
    EXPECT_LE(renderer->CachedTextRuns(), 180u);
    // The last label was used in the final frame, so it must still be held; a cache that dropped
    // everything would pass the upper bound alone.
    EXPECT_GE(renderer->CachedTextRuns(), 1u);
}

} // namespace
