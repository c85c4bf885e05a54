// The bracket language: flat tokens, whole groups and trees, including stray brackets and hostile nesting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/values/BracketParser.h"
#include "engine/base/Log.h"

namespace {

using Tokens = std::vector<std::string>;

struct FlatCase {
    const char* text;
    Tokens bracket;  // ParseBracket
    Tokens list;     // ParseBracketList
};

class BracketFlat : public testing::TestWithParam<FlatCase> {};

TEST_P(BracketFlat, TokensAndGroups) {
    const FlatCase& c = GetParam();
    EXPECT_EQ(BracketParser::ParseBracket(c.text), c.bracket) << c.text;
    EXPECT_EQ(BracketParser::ParseBracketList(c.text), c.list) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, BracketFlat,
    testing::Values(
        FlatCase{"", {}, {}},
        FlatCase{"[a,b][c]", {"a", "b", "c"}, {"[a,b]", "[c]"}},
        FlatCase{"[]", {""}, {"[]"}},
        FlatCase{"[a,]", {"a", ""}, {"[a,]"}},
        FlatCase{"[,]", {"", ""}, {"[,]"}},
        FlatCase{"[ GOLD , 100 ]", {"GOLD", "100"}, {"[GOLD,100]"}},
        FlatCase{"[ITEM, 10 01]", {"ITEM", "1001"}, {"[ITEM,1001]"}},
        // Tabs, line breaks, no-break and ideographic spaces are white space as well.
        FlatCase{"[\tITEM,\r\n1001\xC2\xA0,\xE3\x80\x80" "2]", {"ITEM", "1001", "2"}, {"[ITEM,1001,2]"}},
        // Without brackets the mark starts at position 0: the first character is skipped, the tail dropped.
        FlatCase{"a,b", {""}, {}},
        FlatCase{"ab,c", {"b"}, {}},
        // The comma between groups takes the text since the last mark, still at the first group's bracket.
        FlatCase{"[a],[b]", {"a", "a]", "b"}, {"[a]", "[b]"}},
        FlatCase{"[a]b", {"a"}, {"[a]"}},
        FlatCase{"[a,b]x[c]", {"a", "b", "c"}, {"[a,b]", "[c]"}},
        FlatCase{"x]", {""}, {"x]"}},
        FlatCase{"[a[b]c]", {"b", "b]c"}, {"[b]", "[b]c]"}},
        FlatCase{"]]", {"", ""}, {"]", "]]"}},
        FlatCase{"[[[", {}, {}}));

// Texts of a node: absent, or the tokens.
std::optional<Tokens> TextsOf(const BracketNode& node) { return node.Texts(); }

TEST(BracketTree, SiblingsInTextOrder) {
    const auto root = BracketParser::ParseBracketTree("[1,0][2,5000]");
    ASSERT_TRUE(root);
    EXPECT_FALSE(root->Texts().has_value());
    EXPECT_EQ(root->Parent(), nullptr);
    ASSERT_EQ(root->ChildNodes().size(), 2u);
    EXPECT_EQ(TextsOf(*root->ChildNodes()[0]), (Tokens{"1", "0"}));
    EXPECT_EQ(TextsOf(*root->ChildNodes()[1]), (Tokens{"2", "5000"}));
    for (const auto& child : root->ChildNodes()) {
        EXPECT_TRUE(child->ChildNodes().empty());
        EXPECT_EQ(child->Parent(), root.get());
    }
}

TEST(BracketTree, NestedGroupAndIgnoredTrailingText) {
    const auto root = BracketParser::ParseBracketTree("[1,0[2,0]x][3]");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->ChildNodes().size(), 2u);
    const BracketNode& first = *root->ChildNodes()[0];
    EXPECT_EQ(TextsOf(first), (Tokens{"1", "0"}));
    ASSERT_EQ(first.ChildNodes().size(), 1u);
    EXPECT_EQ(TextsOf(*first.ChildNodes()[0]), (Tokens{"2", "0"}));
    EXPECT_EQ(first.ChildNodes()[0]->Parent(), &first);
    EXPECT_EQ(TextsOf(*root->ChildNodes()[1]), (Tokens{"3"}));
}

TEST(BracketTree, OuterGroupBeforeChildHasOneEmptyToken) {
    const auto root = BracketParser::ParseBracketTree("[[1]]");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->ChildNodes().size(), 1u);
    const BracketNode& outer = *root->ChildNodes()[0];
    EXPECT_EQ(TextsOf(outer), (Tokens{""}));
    ASSERT_EQ(outer.ChildNodes().size(), 1u);
    EXPECT_EQ(TextsOf(*outer.ChildNodes()[0]), (Tokens{"1"}));
}

TEST(BracketTree, UnclosedGroupStaysWithoutTexts) {
    const auto root = BracketParser::ParseBracketTree("[1,2");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->ChildNodes().size(), 1u);
    EXPECT_FALSE(root->ChildNodes()[0]->Texts().has_value());
}

TEST(BracketTree, EmptyTextGivesBareRoot) {
    const auto root = BracketParser::ParseBracketTree("");
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->ChildNodes().empty());
    EXPECT_FALSE(root->Texts().has_value());
}

TEST(BracketTree, StrayClosingBracketFails) {
    for (const char* text : {"[1]]", "]", "[1][2]]", "x]["}) {
        std::string error;
        EXPECT_EQ(BracketParser::ParseBracketTree(text, &error), nullptr) << text;
        EXPECT_NE(error.find("closing bracket"), std::string::npos) << error;
    }
}

TEST(BracketTree, NestingIsCappedNotRecursedInto) {
    const int cap = BracketParser::kMaxTreeDepth;
    const std::string atCap = std::string(cap, '[') + "7" + std::string(cap, ']');
    const auto root = BracketParser::ParseBracketTree(atCap);
    ASSERT_TRUE(root);
    const BracketNode* node = root.get();
    for (int depth = 0; depth < cap; ++depth) {
        ASSERT_EQ(node->ChildNodes().size(), 1u);
        node = node->ChildNodes()[0].get();
    }
    EXPECT_EQ(TextsOf(*node), (Tokens{"7"}));

    // A hostile text far deeper than any script fails cleanly instead of building a tree it cannot tear down.
    std::string error;
    EXPECT_EQ(BracketParser::ParseBracketTree(std::string(cap + 1, '['), &error), nullptr);
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
    EXPECT_EQ(BracketParser::ParseBracketTree(std::string(1'000'000, '[')), nullptr);
    // The flat parses never build anything deep and take such text in stride.
    EXPECT_TRUE(BracketParser::ParseBracket(std::string(1'000'000, '[')).empty());
}

TEST(BracketFlatHostile, OverlappingOutputIsBounded) {
    std::vector<std::string> warnings;
    const int hook = engine::Log::AddHandler([&](std::string_view text, std::string_view, engine::LogType type) {
        if (type == engine::LogType::Warning) warnings.emplace_back(text);
    });
    // Each stray closing bracket re-takes everything since the opening one: unbounded, this asks for ~5 GB.
    const std::string hostile = "[" + std::string(100'000, ']');
    std::size_t bytes = 0;
    for (const auto& token : BracketParser::ParseBracket(hostile)) bytes += token.size();
    for (const auto& group : BracketParser::ParseBracketList(hostile)) bytes += group.size();
    engine::Log::RemoveHandler(hook);
    EXPECT_LE(bytes, 2 * (4 * hostile.size() + 4096));
    EXPECT_EQ(warnings.size(), 2u);
    // The first pieces still come out as they would without the bound.
    EXPECT_EQ(BracketParser::ParseBracketList(hostile).at(2), "[]]]");
}

TEST(BracketNodeText, SplitsAtEveryComma) {
    struct Case {
        const char* text;
        Tokens tokens;
    };
    for (const Case& c : {Case{"a,,b", {"a", "", "b"}}, Case{"", {""}}, Case{" a ", {"a"}}, Case{"a, b ,", {"a", "b", ""}}}) {
        BracketNode node;
        node.SetText(c.text);
        EXPECT_EQ(TextsOf(node), c.tokens) << c.text;
    }
}

TEST(SkillParserText, RemovesOnlySpaces) {
    EXPECT_EQ(SkillParser::RemoveWhiteSpace(" [a, b]\t\n"), "[a,b]\t\n");
}

} // namespace
