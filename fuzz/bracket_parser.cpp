// Fuzzes the bracket language and every cell value read from it: no crash, no hang, no unbounded recursion.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/values/BracketParser.h"
#include "data/values/Cost.h"
#include "data/values/CostumeParam.h"
#include "data/values/MonsterParam.h"
#include "data/values/PlayerParam.h"
#include "data/values/Reward.h"
#include "data/values/SkillAnimation.h"
#include "data/values/SkillScript.h"
#include "data/values/Stat.h"
#include "data/values/StatParam.h"
#include "engine/base/Log.h"

namespace {

// Walks a tree without recursion and checks the parent links the parser promises.
std::size_t CheckTree(const BracketNode& root) {
    std::size_t count = 0;
    std::vector<const BracketNode*> pending{&root};
    while (!pending.empty()) {
        const BracketNode* node = pending.back();
        pending.pop_back();
        ++count;
        for (const auto& child : node->ChildNodes()) {
            if (child->Parent() != node) __builtin_trap();
            pending.push_back(child.get());
        }
    }
    return count;
}

template <class T>
void ParseAs(std::string_view text) {
    T value{};
    std::string error;
    if (!T::TryParse(text, value, &error) && error.empty()) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto tokens = BracketParser::ParseBracket(text);
    const auto groups = BracketParser::ParseBracketList(text);
    // Overlapping pieces from stray brackets are bounded: output stays linear in the text.
    std::size_t outputBytes = 0;
    for (const auto& token : tokens) outputBytes += token.size();
    for (const auto& group : groups) outputBytes += group.size();
    if (outputBytes > 8 * size + 8192) __builtin_trap();
    for (const auto& group : groups) {
        // Every group is whole: it ends at a closing bracket.
        if (group.empty() || group.back() != ']') __builtin_trap();
    }

    std::string error;
    if (const auto root = BracketParser::ParseBracketTree(text, &error)) {
        CheckTree(*root);
    } else if (error.empty()) {
        __builtin_trap();
    }

    const SkillScript script{std::string(text)};
    // The tree is built once: a success returns the same node again, a failure fails again.
    const SkillNode* first = script.GetRootNode();
    const SkillNode* second = script.GetRootNode();
    if (first != second) __builtin_trap();

    ParseAs<Reward>(text);
    ParseAs<Cost>(text);
    ParseAs<Stat>(text);
    ParseAs<StatParam>(text);
    ParseAs<AbilityParam>(text);
    ParseAs<EffectParam>(text);
    ParseAs<MonsterParam>(text);
    ParseAs<CostumeParam>(text);
    ParseAs<PlayerParam>(text);
    ParseAs<SkillAnimation>(text);
    (void)PlayerParam::ParseList(text);

    StatParam scaled;
    if (scaled.ParseParam(text)) {
        for (const int32_t level : {INT32_MIN, -1, 0, 1, 2, 48, 1000, INT32_MAX}) (void)scaled.LevelToValue(level);
    }
    return 0;
}
