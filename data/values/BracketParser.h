// The bracket language of table cells and server lists: flat tokens, whole top-level groups, or a tree.
#pragma once

#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "data/values/BracketNode.h"

/// Stateless parses of bracket text. "[" opens a group, "]" closes it, "," separates tokens; every white-space
/// character is removed before parsing, so blanks mean nothing anywhere.
class BracketParser {
public:
    BracketParser() = delete;

    /// Deepest group nesting a tree parse accepts; deeper text is an error, so outside text cannot exhaust the stack.
    static constexpr int kMaxTreeDepth = 64;

    /// The flat tokens of all groups in text order: [a,b][c] gives a, b, c. Never fails; stray brackets only change
    /// which tokens come out. Stray closing brackets re-take overlapping text, so output beyond four times the text
    /// (plus 4 KiB) is dropped with a warning; well-formed text never comes near that.
    static std::vector<std::string> ParseBracket(std::string_view text);
    /// Every top-level group whole, brackets included: [a,b][c] gives [a,b] and [c]. Never fails; output is bounded
    /// as for ParseBracket.
    static std::vector<std::string> ParseBracketList(std::string_view text);
    /// ParseBracket's tokens as views, for the many cells read once: into `text` itself when it holds no white
    /// space, else into `storage`, which receives the text without its white space. Valid while both live.
    static void ParseBracketViews(std::string_view text, std::string& storage, std::vector<std::string_view>& tokens);
    /// ParseBracketList's groups as views, on the same terms as ParseBracketViews.
    static void ParseBracketListViews(std::string_view text, std::string& storage, std::vector<std::string_view>& groups);
    /// The same two parses into a list whose memory the caller provides (a small buffer on its stack), so the many
    /// short cells read at load cost no allocation.
    static void ParseBracketViews(std::string_view text, std::string& storage, std::pmr::vector<std::string_view>& tokens);
    static void ParseBracketListViews(std::string_view text, std::string& storage,
                                      std::pmr::vector<std::string_view>& groups);
    /// The root of a new tree (no texts, no parent; its children are the top-level groups). A closing bracket
    /// without an open group, or nesting deeper than kMaxTreeDepth, returns null and sets `error` when given.
    /// Groups still open at the end stay in the tree as they are.
    static std::unique_ptr<BracketNode> ParseBracketTree(std::string_view text, std::string* error = nullptr);
};

/// The space-only stripping of the skill script tools: the text with every U+0020 removed, tabs and line breaks kept.
class SkillParser {
public:
    SkillParser() = delete;

    /// The one character RemoveWhiteSpace removes.
    static constexpr std::string_view WhiteSpace = " ";

    /// The text without its space characters.
    static std::string RemoveWhiteSpace(std::string_view text);
};
