// Name and chat filter: character classes, emoji-like characters, banned-word test and masking, nickname rule.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "data/tables/Table.h"
#include "data/tables/UiTables.h"
#include "engine/text/Utf.h"
#include "player/filter/StringFilter.h"

namespace {

using SFT = StringFilter::STRING_FILTER_TYPE;

// Runs StringFilter through tables of input and expected result. The character-class, pattern and
// emoji tests need no word table. The masking and nickname tests sit on a fixture that loads six
// banned-word rows from XML and hands them to the filter before each case. Positions and lengths
// are counted in UTF-16 units, so an emoji outside the basic plane counts as two. The operator
// below lets the tables combine class flags, since the enum has no built-in bitwise or.
SFT operator|(SFT a, SFT b) { return static_cast<SFT>(static_cast<int>(a) | static_cast<int>(b)); }

// Reads the whole XML into a string and parses it in memory. If the file cannot be opened the
// string is just empty, so nothing fails here; the row count check in SetUp is what reports it.
std::vector<WordFilterTable_WordFilterData> FixtureRows() {
    std::ifstream in(std::string(CLIENT_SOURCE_DIR) + "/tests/fixtures/progress/word_filter.xml");
    std::stringstream buffer;
    buffer << in.rdbuf();
    return LoadTableRows<WordFilterTable_WordFilterData>("WordFilter", buffer.str());
}

class StringFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        rows = FixtureRows();
        // A fatal failure in SetUp keeps the test body from running, so no masking result is
        // judged against an incomplete word list.
        ASSERT_EQ(rows.size(), 6u);
        filter.SetWordRows(rows);
    }
    // Kept beside the filter so that a test can alter the rows and feed them in again.
    std::vector<WordFilterTable_WordFilterData> rows;
    StringFilter filter;
};

struct ClassCase {
    const char* text;
    SFT type;
    bool expected;
};

class CharacterClassTest : public ::testing::TestWithParam<ClassCase> {};

TEST_P(CharacterClassTest, MatchesSelectedClassesOnly) {
    // A filter without word rows is enough here: the class check depends on the text and the
    // selected flags alone.
    StringFilter filter;
    const ClassCase& c = GetParam();
    EXPECT_EQ(filter.IsFiltering(c.text, c.type), c.expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Classes, CharacterClassTest,
    ::testing::Values(ClassCase{"any text 1", SFT::NONE, false}, ClassCase{"a b", SFT::WHITESPACE, true},
                      ClassCase{"a\tb", SFT::WHITESPACE, false}, ClassCase{"가나다", SFT::ENGLISH | SFT::NUMBER, false},
                      ClassCase{"가x다", SFT::ENGLISH | SFT::NUMBER, true}, ClassCase{"가7", SFT::NUMBER, true},
                      ClassCase{"ㅋㅋ", SFT::KOREAN_JAMO, true}, ClassCase{"가각", SFT::KOREAN_JAMO, false},
                      ClassCase{"가각", SFT::KOREAN, true}, ClassCase{"カタ", SFT::JAPANESE, true},
                      ClassCase{"漢字", SFT::CHINESE, true}, ClassCase{"漢字", SFT::KOREAN, false},
                      // The symbol class spans '{' to U+301F: Latin-1 and other scripts, the tab and blank too.
                      ClassCase{"é", SFT::SYMBOL, true}, ClassCase{"\t", SFT::SYMBOL, true},
                      ClassCase{"abc", SFT::SYMBOL, false},
                      // Outside the basic plane no class has a range.
                      ClassCase{"😀", SFT::ALL, false}, ClassCase{"x", SFT::ALL, true}, ClassCase{"", SFT::ALL, false}));

TEST(StringFilterPattern, BuildsOneClassOfTheSelectedFragments) {
    EXPECT_EQ(StringFilter::GetRegexPattern(SFT::NONE), "");
    EXPECT_EQ(StringFilter::GetRegexPattern(SFT::NUMBER), "[\\u0030-\\u0039]");
    EXPECT_EQ(StringFilter::GetRegexPattern(SFT::WHITESPACE | SFT::NUMBER), "[\\u0020\\u0030-\\u0039]");
}

TEST(StringFilterEmoji, CategoriesAndPattern) {
    StringFilter filter;
    const std::u16string smile = engine::Utf8ToUtf16("😀");
    // U+1F600 becomes the pair D83D DE00. The single-unit overload sees one half at a time, so
    // each half has to count as emoji by itself.
    ASSERT_EQ(smile.size(), 2u);
    EXPECT_TRUE(filter.IsContainsEmoji(smile[0])) << "surrogate half";
    EXPECT_TRUE(filter.IsContainsEmoji(smile[1]));
    EXPECT_TRUE(filter.IsContainsEmoji(u'\u2764')) << "So";
    EXPECT_TRUE(filter.IsContainsEmoji(u'^')) << "Sk";
    EXPECT_TRUE(filter.IsContainsEmoji(u'\u0301')) << "Mn";
    EXPECT_FALSE(filter.IsContainsEmoji(u'가'));
    EXPECT_FALSE(filter.IsContainsEmoji(u'a'));

    EXPECT_TRUE(filter.IsContainsEmoji(std::string_view("hi 😀")));
    EXPECT_TRUE(filter.IsContainsEmoji(std::string_view("a_b"))) << "'_' is outside the allowed ranges";
    EXPECT_TRUE(filter.IsContainsEmoji(std::string_view("[x]")));
    // The string overload goes by allowed ranges rather than by character category: "^^" passes
    // here although the single-unit overload above reports '^' as emoji.
    EXPECT_FALSE(filter.IsContainsEmoji(std::string_view("안녕 hi ^^ 123")));
}

struct MaskCase {
    const char* input;
    const char* masked;
};

class MaskingTest : public StringFilterTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(MaskingTest, MasksTheUnionAndKeepsTheLength) {
    const MaskCase& c = GetParam();
    const std::string out = filter.ValidSlang(c.input);
    EXPECT_EQ(out, c.masked) << c.input;
    // Each masked UTF-16 unit turns into one star. In "😀x😀" the match covers 2 + 1 units and gives
    // three stars, and the last emoji keeps its 2, so both sides measure 5.
    EXPECT_EQ(engine::Utf16Length(out), engine::Utf16Length(c.input));
    // The result is true when the text does contain a banned word, that is, when masking changes
    // it; a clean line gives false.
    EXPECT_EQ(filter.IsValidSlang(c.input), std::string(c.masked) != c.input);
}

INSTANTIATE_TEST_SUITE_P(
    Words, MaskingTest,
    ::testing::Values(MaskCase{"xabcyabc", "x***y***"},
                      MaskCase{"aaa", "***"},             // two overlapping hits of "aa": the union, not four stars
                      MaskCase{"xAbCdx", "x****x"},       // "abc" then "cd" overlapping after lower-casing
                      MaskCase{"nothing here", "nothing here"},
                      MaskCase{"bad", "bad"},             // its group "zz" does not occur: never searched
                      MaskCase{"zz bad", "zz ***"},
                      MaskCase{"너 바보야", "너 **야"},
                      MaskCase{"😀x😀", "***😀"},           // positions count UTF-16 units
                      MaskCase{"", ""}));

TEST_F(StringFilterTest, ReplaceClipsRunsToTheText) {
    // With a run length of 4, the start 3 would cover 3 to 6 and is cut to the last two letters.
    // The start -1 is dropped whole, not clipped, or "abc" would be masked too. The start 10 lies
    // past the end.
    const int index[] = {3, -1, 10};
    EXPECT_EQ(StringFilter::ReplaceValidText(u"abcde", 4, index), u"abc**");
    EXPECT_EQ(StringFilter::ReplaceValidText(u"abcde", 0, index), u"abcde");
}

TEST_F(StringFilterTest, EmptyWordsInTheTableMaskNothing) {
    // Copying a valid row and blanking only its word leaves the empty word as the sole difference.
    // An empty search string matches at every position, so it has to be ignored.
    rows.push_back(rows.front());
    rows.back().word.clear();
    filter.SetWordRows(rows);
    EXPECT_EQ(filter.ValidSlang("a plain line"), "a plain line");
}

TEST_F(StringFilterTest, MalformedTextWithoutWordsComesBackAsIs) {
    // The bytes FF and FE never occur in UTF-8, so a trip through UTF-16 could not restore them;
    // equality shows that the input itself comes back. The blank after \xfe also ends the hex
    // escape, which would otherwise swallow the 'b'.
    const std::string bad = "a\xff\xfe b";
    EXPECT_EQ(filter.ValidSlang(bad), bad);
}

struct NicknameCase {
    const char* name;
    bool accepted;
};

class NicknameTest : public StringFilterTest, public ::testing::WithParamInterface<NicknameCase> {};

TEST_P(NicknameTest, FollowsTheProfileRule) {
    // The length limits are tested from both sides: one unit fails and two pass, eight pass and
    // nine fail. Four emoji fill all eight units, so one more letter is refused though the name
    // has only five code points.
    EXPECT_EQ(filter.IsAcceptableNickname(GetParam().name), GetParam().accepted) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Names, NicknameTest,
                         ::testing::Values(NicknameCase{"용사", true}, NicknameCase{"용", false},
                                           NicknameCase{"   ", false}, NicknameCase{"", false},
                                           NicknameCase{"가나다라마바사아", true},   // 8 units
                                           NicknameCase{"가나다라마바사아자", false}, // 9 units
                                           NicknameCase{"😀😀😀😀", true},           // 8 UTF-16 units
                                           NicknameCase{"😀😀😀😀a", false},         // 9 units, 5 code points
                                           NicknameCase{"용사ㅋ", false},            // a Hangul letter
                                           NicknameCase{"바보용사", false},          // a banned word
                                           NicknameCase{"Hero12", true}));

} // namespace
