// UTF-8 <-> UTF-16 conversion and character categories, including malformed input.
#include <gtest/gtest.h>

#include <string>

#include "engine/text/UnicodeCategory.h"
#include "engine/text/Utf.h"

using namespace engine;

namespace {

// Checks conversion between UTF-8 and UTF-16, length counts and character categories. Good text
// must survive the trip both ways, while malformed input turns into U+FFFD and does not stop the
// conversion. Lengths come in two measures, UTF-16 units and code points, which differ for
// characters above U+FFFF.
TEST(Utf, RoundTripsKoreanAndAstralText) {
    const std::string text = "한글 abc \xF0\x9F\x98\x80"; // U+1F600 takes two UTF-16 units
    const std::u16string wide = Utf8ToUtf16(text);
    // Two Korean letters, three Latin letters and two spaces are 7 units, and the emoji adds 2. As
    // code points it adds 1, hence the 8 below.
    EXPECT_EQ(wide.size(), 9u);
    EXPECT_EQ(wide[0], u'한');
    // The first half of the pair: 0x1F600 - 0x10000 is 0xF600, whose upper ten bits are 0x3D,
    // added to 0xD800.
    EXPECT_EQ(wide[7], 0xD83D);
    EXPECT_EQ(Utf16ToUtf8(wide), text);
    EXPECT_EQ(Utf16Length(text), 9u);
    EXPECT_EQ(CodePointCount(text), 8u);
}

// Each rejected byte gives one replacement unit, not each rejected sequence: the three-byte
// surrogate gives 3, and "a" with two stray bytes gives 1 + 2.
TEST(Utf, MalformedInputBecomesReplacementCharacters) {
    const struct {
        std::string bytes;
        size_t units;
    } cases[] = {
        {"\xFF", 1},              // invalid lead byte
        {"\xC3", 1},              // truncated
        {"\xC0\xAF", 2},          // overlong '/'
        {"\xED\xA0\x80", 3},      // encoded surrogate
        {"\xF4\x90\x80\x80", 4},  // above U+10FFFF
        {"a\xE2\x82", 3},         // truncated three-byte sequence after a letter
    };
    for (const auto& c : cases) {
        const std::u16string wide = Utf8ToUtf16(c.bytes);
        EXPECT_EQ(wide.size(), c.units);
        // Besides U+FFFD only the letter "a" may appear, so valid text next to a fault is kept.
        for (char16_t u : wide) EXPECT_TRUE(u == 0xFFFD || u == u'a');
    }
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD"); // lone surrogate
}

// 0x110000 is one past the last code point and must get an answer like any other value. 0xD800 is
// a surrogate and has a category of its own.
TEST(UnicodeCategories, CommonCharacters) {
    const struct {
        char32_t cp;
        UnicodeCategory category;
    } cases[] = {
        {U'A', UnicodeCategory::UppercaseLetter},  {U'a', UnicodeCategory::LowercaseLetter},
        {U'가', UnicodeCategory::OtherLetter},      {U'7', UnicodeCategory::DecimalDigitNumber},
        {U' ', UnicodeCategory::SpaceSeparator},   {0xD800, UnicodeCategory::Surrogate},
        {0x0301, UnicodeCategory::NonSpacingMark}, {U'^', UnicodeCategory::ModifierSymbol},
        {0x1F600, UnicodeCategory::OtherSymbol},   {U'+', UnicodeCategory::MathSymbol},
        {0x110000, UnicodeCategory::OtherNotAssigned},
    };
    for (const auto& c : cases) EXPECT_EQ(GetUnicodeCategory(c.cp), c.category) << std::hex << uint32_t(c.cp);
    EXPECT_TRUE(IsWhiteSpace(U'\t'));
    // U+3000 is the ideographic space, so white space is not limited to ASCII.
    EXPECT_TRUE(IsWhiteSpace(0x3000));
    EXPECT_FALSE(IsWhiteSpace(U'x'));
    EXPECT_EQ(ToLower(U'Q'), U'q');
}

} // namespace
