// Skill effect scripts: the tree users walk, its one-time build, and the failures that leave nothing cached.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/values/BracketParser.h"
#include "data/values/SkillScript.h"

namespace {

using Pairs = std::vector<std::pair<int32_t, int32_t>>;

// Flattens one level only. For [30101,0[30105,0]] it gives just 30101 and 0; deeper groups need
// another call on the child node.
Pairs ChildrenOf(const SkillNode& node) {
    Pairs pairs;
    for (const SkillNode& child : node.ChildNodes) pairs.emplace_back(child.EffectIdx, child.DelayTimeRatio);
    return pairs;
}

struct ScriptCase {
    const char* text;
    Pairs children;
};

class SkillScriptTree : public testing::TestWithParam<ScriptCase> {};

TEST_P(SkillScriptTree, RootChildrenAreTheTopLevelGroups) {
    const ScriptCase& c = GetParam();
    const SkillScript script{std::string(c.text)};
    std::string error;
    const SkillNode* root = script.GetRootNode(&error);
    ASSERT_NE(root, nullptr) << c.text << ": " << error;
    // The root stands for no group of the text, so both its values stay 0.
    EXPECT_EQ(root->EffectIdx, 0);
    EXPECT_EQ(root->DelayTimeRatio, 0);
    EXPECT_EQ(ChildrenOf(*root), c.children) << c.text;
}

// A missing delay is 0 and a third token is ignored. An empty first token reads as 0, whereas an
// empty second one, as in [30101,], is a failure tested further down.
INSTANTIATE_TEST_SUITE_P(Scripts, SkillScriptTree,
    testing::Values(ScriptCase{"[30101,0][30102,5000]", {{30101, 0}, {30102, 5000}}},
                    ScriptCase{"[30101]", {{30101, 0}}},
                    ScriptCase{"[30101,0,99]", {{30101, 0}}},
                    ScriptCase{"[,5000]", {{0, 5000}}},
                    ScriptCase{"[ 30101 , 0 ] [30102,-1]", {{30101, 0}, {30102, -1}}},
                    ScriptCase{"[30101,0[30105,0]]", {{30101, 0}}},
                    // A group never closed has no tokens: both values stay 0.
                    ScriptCase{"[30101,0", {{0, 0}}},
                    ScriptCase{"", {}}));

// The parent's tokens end where the inner bracket opens: 30101 and 0 belong to the outer group,
// 30105 and 7 to its child.
TEST(SkillScriptTreeShape, NestedGroupIsBuiltUnderItsParent) {
    const SkillScript script{std::string("[30101,0[30105,7]]")};
    const SkillNode* root = script.GetRootNode();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->ChildNodes.size(), 1u);
    EXPECT_EQ(ChildrenOf(root->ChildNodes[0]), (Pairs{{30105, 7}}));
    EXPECT_TRUE(root->ChildNodes[0].ChildNodes[0].ChildNodes.empty());
}

TEST(SkillScriptCache, BuiltOnceAndShared) {
    const SkillScript script{std::string("[30101,0]")};
    EXPECT_FALSE(script.IsEmpty());
    const SkillNode* first = script.GetRootNode();
    ASSERT_NE(first, nullptr);
    // Compares addresses, not contents: a second call must return the same node, so pointers into
    // the tree stay usable between calls.
    EXPECT_EQ(script.GetRootNode(), first);
    // A copied row shares the tree it was copied with.
    const SkillScript copy = script;
    // The copy is taken after the build, so it must hand out the very same tree and not an equal
    // one.
    EXPECT_EQ(copy.GetRootNode(), first);
}

TEST(SkillScriptCache, EmptyScriptWalksNothing) {
    SkillScript script;
    ASSERT_TRUE(SkillScript::TryParse("", script));
    EXPECT_TRUE(script.IsEmpty());
    const SkillNode* root = script.GetRootNode();
    // An empty script still has a root, which lets callers tell it from a failed one, where the
    // root is null.
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->ChildNodes.empty());
}

TEST(SkillScriptFailure, BadTokenOrStrayBracketCachesNothing) {
    // One bad token spoils the whole script, even in a nested group: [1,0[2,y]] gives no tree at
    // all, not a partial one. 99999999999 fails because it does not fit in 32 bits.
    for (const char* text : {"[30101,]", "[30101,x]", "[30101]]", "[99999999999,0]", "[1,0[2,y]]"}) {
        const SkillScript script{std::string(text)};
        std::string error;
        EXPECT_EQ(script.GetRootNode(&error), nullptr) << text;
        EXPECT_FALSE(error.empty()) << text;
        // Still nothing on the next call, which parses again.
        EXPECT_EQ(script.GetRootNode(), nullptr) << text;
    }
}

TEST(SkillScriptFailure, HostileNestingFailsInsteadOfRecursing) {
    // The brackets balance and the token is valid, so depth is the one reason left for the
    // failure.
    const std::string deep = std::string(100'000, '[') + "1" + std::string(100'000, ']');
    std::string error;
    EXPECT_EQ(SkillScript::CreateRootNode(deep, &error), nullptr);
    EXPECT_FALSE(error.empty());
    // The same shape at exactly the permitted depth builds, which shows that the limit itself is
    // included. Each outer group has a single empty token, read as 0.
    const std::string atCap = std::string(BracketParser::kMaxTreeDepth, '[') + "1" + std::string(BracketParser::kMaxTreeDepth, ']');
    EXPECT_NE(SkillScript::CreateRootNode(atCap), nullptr);
}

} // namespace
