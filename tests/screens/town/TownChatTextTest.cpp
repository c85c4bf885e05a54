// Bubble line breaks: a newline after every twelfth character, counted in code points, none at the end.
#include <gtest/gtest.h>

#include <string>

#include "screens/town/TownChatText.h"

namespace {

struct BreakCase {
    const char* name;
    std::string text;
    std::string broken;
};

class TownChatLineBreaks : public ::testing::TestWithParam<BreakCase> {};

TEST_P(TownChatLineBreaks, BreaksEveryTwelveCharacters) {
    EXPECT_EQ(BreakTownChatLines(GetParam().text), GetParam().broken);
}

std::string Repeat(const std::string& piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += piece;
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, TownChatLineBreaks,
    ::testing::Values(
        BreakCase{"Empty", "", ""},
        BreakCase{"TwelveGetNoBreak", "abcdefghijkl", "abcdefghijkl"},
        BreakCase{"ThirteenBreakAfterTheTwelfth", "abcdefghijklm", "abcdefghijkl\nm"},
        BreakCase{"TwentyFourGetOneBreak", Repeat("x", 24), Repeat("x", 12) + "\n" + Repeat("x", 12)},
        BreakCase{"TwentyFiveGetTwo", Repeat("x", 25), Repeat("x", 12) + "\n" + Repeat("x", 12) + "\nx"},
        // Three bytes a syllable: a break counted in bytes would land inside the fifth syllable.
        BreakCase{"KoreanSyllablesCountAsOne", Repeat("가", 13), Repeat("가", 12) + "\n가"},
        // Four bytes in UTF-8, two units in UTF-16: still one character.
        BreakCase{"AnEmojiIsOneCharacter", Repeat("a", 11) + "\xF0\x9F\x98\x80" + "b",
                  Repeat("a", 11) + "\xF0\x9F\x98\x80" + "\nb"},
        BreakCase{"AStrayByteCountsAsOne", Repeat("a", 12) + "\xFF" + "b", Repeat("a", 12) + "\n\xFF" "b"},
        BreakCase{"ACutSequenceCountsByteByByte", Repeat("a", 11) + "\xEA\xB0", Repeat("a", 11) + "\xEA\n\xB0"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
