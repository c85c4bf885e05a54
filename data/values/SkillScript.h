// Skill effect scripts: the cell text of effects and delays, and its cached tree of SkillNodes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class BracketNode;

/// One group of a script: an effect table key and the delay before it, with the groups nested inside it.
struct SkillNode {
    /// Key of an effect table row; 0 for the root and for a group without a first token.
    int32_t EffectIdx = 0;
    /// Delay before the effect in 1/10000 s; 0 when the group has no second token.
    int32_t DelayTimeRatio = 0;
    /// Nested groups in text order.
    std::vector<SkillNode> ChildNodes;

    /// Converts a bracket node and its children. A token that is not a 32-bit decimal integer fails: returns false,
    /// leaves `out` unchanged and sets `error` when given.
    static bool TryConvert(const BracketNode& node, SkillNode& out, std::string* error = nullptr);
};

/// A script cell such as [30101,0][30102,5000]. Only the text is stored; the tree is parsed on first use and then
/// shared by every user, unchanged, for the life of the row. Main thread only.
class SkillScript {
public:
    SkillScript() = default;
    /// Stores the text; nothing is parsed yet.
    explicit SkillScript(std::string text) : _text(std::move(text)) {}

    /// Stores the cell text; always succeeds (a bad script fails at its first GetRootNode).
    static bool TryParse(std::string_view text, SkillScript& out, std::string* error = nullptr);

    /// The script as written in the cell.
    const std::string& Text() const { return _text; }
    /// True for a cell without effects.
    bool IsEmpty() const { return _text.empty(); }

    /// The cached tree, built from Text on the first call; every later call returns the same node. On a parse
    /// failure returns null, sets `error` when given, caches nothing, and the next call tries again.
    const SkillNode* GetRootNode(std::string* error = nullptr) const;

    /// Scripts are equal when their cell texts are; the cache is not part of the value.
    bool operator==(const SkillScript& other) const { return _text == other._text; }

    /// Parses `text` into a fresh tree without touching any script's state; null (and `error`) on failure.
    static std::unique_ptr<SkillNode> CreateRootNode(std::string_view text, std::string* error = nullptr);

private:
    std::string _text;
    // Not part of the stored cell; a lazily filled cache, so it may be set through a const row.
    mutable std::shared_ptr<const SkillNode> _rootNode;
};
