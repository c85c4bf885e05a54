// Rich-text decoding (tags, literal mode, escaping, malformed input) and line breaking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RichText.h"
#include "engine/ui/TextMeasure.h"

using namespace engine;

namespace {

/// A compact picture of the spans: text with its style, e.g. "[b size28 #ff0000]x".
std::string Describe(const std::vector<RichTextSpan>& spans) {
    std::string out;
    for (const auto& s : spans) {
        // A break span prints as a bare bar with no style, so "a\nb" reads "[size20]a|[size20]b".
        if (s.lineBreak) {
            out += "|";
            continue;
        }
        out += "[";
        if (s.style.bold) out += "b ";
        // The cast drops any fraction of the size, so a span of 20.9 would read the same as one of
        // 20.
        out += "size" + std::to_string(static_cast<int>(s.style.size));
        // White is left out of the picture; an expected string without a hex part therefore
        // asserts white text.
        if (s.style.color != Color::White()) {
            char hex[16];
            // The cast truncates, so adding 0.5 rounds to the nearest byte: a component of 0.5
            // gives 127.5, then 128, printed as 80.
            std::snprintf(hex, sizeof hex, " #%02x%02x%02x", static_cast<int>(s.style.color.r * 255 + 0.5f),
                          static_cast<int>(s.style.color.g * 255 + 0.5f), static_cast<int>(s.style.color.b * 255 + 0.5f));
            out += hex;
        }
        out += "]";
        // Zero is a valid sprite index and a negative one means text. For a sprite span the text
        // is not printed.
        out += s.sprite >= 0 ? "sprite" + std::to_string(s.sprite) : s.text;
    }
    return out;
}

struct TagCase {
    const char* name;
    const char* input;
    bool interpret;
    const char* expected;
};

// Sizes are worked out from the base of 20 set in the test: 150% gives 30, while 5000% would give
// 1000 and comes out as 200. A number far beyond that is not clamped: the tag is refused and shown
// as typed, together with its closing tag.
const TagCase kTagCases[] = {
    {"Plain", "hello", true, "[size20]hello"},
    {"SizePercent", "a<size=150%>b</size>c", true, "[size20]a[size30]b[size20]c"},
    {"SizeAbsolute", "<size=32>big</size>", true, "[size32]big"},
    {"ColorName", "<color=red>hp</color>", true, "[size20 #ff0000]hp"},
    {"ColorHex", "<color=#00ff00>ok</color>", true, "[size20 #00ff00]ok"},
    {"ColorShortHex", "<color=#00f>x</color>", true, "[size20 #0000ff]x"},
    {"Bold", "<b>strong</b>", true, "[b size20]strong"},
    {"Nested", "<color=red><b>x</b>y</color>", true, "[b size20 #ff0000]x[size20 #ff0000]y"},
    {"Sprite", "9<sprite=3>", true, "[size20]9[size20]sprite3"},
    {"LineBreaks", "a\nb<br>c", true, "[size20]a|[size20]b|[size20]c"},
    {"UnknownTagIsShown", "<blink>x</blink>", true, "[size20]<blink>x</blink>"},
    {"BadColorIsShown", "<color=nope>x</color>", true, "[size20]<color=nope>x</color>"},
    {"WrongCloseIsShown", "<b>x</color>", true, "[b size20]x</color>"},
    {"UnclosedBracketIsShown", "a<b", true, "[size20]a<b"},
    {"HugeSizeIsBounded", "<size=99999999%>x</size>", true, "[size20]<size=99999999%>x</size>"},
    {"SizeClampedToRange", "<size=5000%>x</size>", true, "[size200]x"},
    {"LiteralModeShowsTags", "<color=red>hi</color>", false, "[size20]<color=red>hi</color>"},
    {"NoParse", "<noparse><b></noparse>x", true, "[size20]<b>x"},
    {"Korean", "<color=yellow>확인</color>", true, "[size20 #ffff00]확인"},
    {"GradientPresetIsHidden", "<gradient=\"Grade_6\">신화</gradient>", true, "[size20]신화"},
    {"GradientWithoutAPresetIsShown", "<gradient>x</gradient>", true, "[size20]<gradient>x</gradient>"},
};

class RichTextTags : public ::testing::TestWithParam<TagCase> {};

TEST_P(RichTextTags, DecodesAsShown) {
    const TagCase& c = GetParam();
    RichTextStyle base;
    base.size = 20;
    // Comparing one string checks text, style, order and span boundaries at once.
    EXPECT_EQ(Describe(ParseRichText(c.input, base, c.interpret)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RichTextTags, ::testing::ValuesIn(kTagCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The message carries its own closing noparse tag, so wrapping it in such a pair unchanged would
// let the bold tag after it take effect. Stripping must remove the yellow tags and give the
// message back character for character.
TEST(RichTextEscape, EscapedOtherPlayersTextShowsLiterallyInsideStyledText) {
    std::string message = "<color=red>fake</color></noparse><b>";
    std::string line = "<color=yellow>Kim</color>: " + EscapeRichText(message);
    EXPECT_EQ(StripRichText(line), "Kim: " + message);
}

TEST(RichTextEscape, DeepNestingIsShownLiterallyBeyondTheLimit) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "<b>";
    std::string shown = StripRichText(text + "x");
    std::string literal;
    for (int i = 0; i < 8; ++i) literal += "<b>";
    EXPECT_EQ(shown, literal + "x"); // 32 levels are honoured, the 8 beyond show as typed
}

// One row per wrapping rule, with one expected width per line. A width of 0 turns wrapping off.
// With 12, "aa bb" gives two lines of 11: the space at the break counts towards neither.
struct WrapCase {
    const char* name;
    const char* text;
    float width;
    std::vector<float> lineWidths;
};

// Fallback metrics at size 10: ASCII 5.5, space 3, Hangul 10.
const WrapCase kWrapCases[] = {
    {"NoWrap", "aa bb", 0, {25}},
    {"WrapsAtSpace", "aa bb", 12, {11, 11}},
    {"LongWordBreaksBetweenCharacters", "aaaaa", 12, {11, 11, 5.5f}},
    {"HangulWrapsAtSpaces", "가나 다라", 25, {20, 20}},
    {"ExplicitBreakKeepsEmptyLine", "a\n\nb", 0, {5.5f, 0, 5.5f}},
};

class RichTextWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(RichTextWrap, BreaksLinesToFit) {
    const WrapCase& c = GetParam();
    RichTextStyle base;
    base.size = 10;
    FallbackTextMeasurer m;
    TextLayout layout = LayoutRichText(ParseRichText(c.text, base, true), c.width, 1, m);
    // Stops the test on a wrong line count, before the loop indexes past the end of the layout's
    // widths.
    ASSERT_EQ(layout.lineWidths.size(), c.lineWidths.size());
    for (size_t i = 0; i < c.lineWidths.size(); ++i) EXPECT_NEAR(layout.lineWidths[i], c.lineWidths[i], 0.001f) << i;
    // At size 10 a line is 12 high, and an empty line counts too: "a\n\nb" is 36.
    EXPECT_NEAR(layout.size.y, 12.0f * static_cast<float>(c.lineWidths.size()), 0.001f);
}

INSTANTIATE_TEST_SUITE_P(Cases, RichTextWrap, ::testing::ValuesIn(kWrapCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two stray bytes measure 12 at size 10, 6 for each replacement. A three-byte sequence cut after
// its second byte also counts as two, not as one broken character.
TEST(TextMeasure, MalformedUtf8CountsOneReplacementPerBadByte) {
    FallbackTextMeasurer m;
    EXPECT_FLOAT_EQ(m.Measure("\xff\xfe", 10, false).x, 12);
    EXPECT_FLOAT_EQ(m.Measure("\xe2\x82", 10, false).x, 12);
    EXPECT_FLOAT_EQ(m.Measure("가", 10, false).x, 10);
}

} // namespace
