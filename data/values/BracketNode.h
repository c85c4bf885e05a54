// One node of a parsed bracket tree: its own tokens, its enclosing node and its nested groups.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// A group of a bracket text. The tree owns its nodes through `ChildNodes`; `Parent` is a plain back pointer.
class BracketNode {
public:
    BracketNode() = default;
    BracketNode(const BracketNode&) = delete;
    BracketNode& operator=(const BracketNode&) = delete;

    /// The node's own tokens; absent until set (a group never closed, or the root).
    const std::optional<std::vector<std::string>>& Texts() const { return _texts; }
    /// The enclosing node; null for the root.
    const BracketNode* Parent() const { return _parent; }
    /// The nested groups in text order; empty until the first child is added.
    const std::vector<std::unique_ptr<BracketNode>>& ChildNodes() const { return _childNodes; }

    /// Without a comma the one token is the text trimmed of white space; otherwise the text split at every comma,
    /// empty pieces kept, each trimmed.
    void SetText(std::string_view text);
    /// Appends a child and returns it; does not set the child's parent.
    BracketNode& AddChild(std::unique_ptr<BracketNode> child);
    /// Sets the enclosing node.
    void SetParent(BracketNode* parent) { _parent = parent; }

private:
    std::optional<std::vector<std::string>> _texts;
    BracketNode* _parent = nullptr;
    std::vector<std::unique_ptr<BracketNode>> _childNodes;
};
