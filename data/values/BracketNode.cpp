// Token splitting and child management of bracket tree nodes.
#include "data/values/BracketNode.h"

#include "data/values/CellWhiteSpace.h"

// Fills a node with its trimmed, comma-separated tokens and hands it ownership of nested nodes.
// Empty text still stores one empty token, unlike a node never set.
void BracketNode::SetText(std::string_view text) {
    std::vector<std::string> tokens;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string_view piece = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        tokens.emplace_back(TrimCellWhiteSpace(piece));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    _texts = std::move(tokens);
}

BracketNode& BracketNode::AddChild(std::unique_ptr<BracketNode> child) {
    _childNodes.push_back(std::move(child));
    // The argument is empty after the move, so the node is reached through the list.
    return *_childNodes.back();
}
