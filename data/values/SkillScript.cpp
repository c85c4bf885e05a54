// Conversion of bracket trees into skill nodes, and the lazy tree cache of skill scripts.
#include "data/values/SkillScript.h"

#include "core/util/CellText.h"
#include "data/values/BracketParser.h"

// Scripts stay as text until GetRootNode needs the tree; CreateRootNode then parses the brackets
// and TryConvert copies them depth first into SkillNodes.
bool SkillNode::TryConvert(const BracketNode& node, SkillNode& out, std::string* error) {
    SkillNode converted;
    if (const auto& texts = node.Texts(); texts && !texts->empty()) {
        const auto read = [&](const std::string& token, const char* what, int32_t& value) {
            if (TryParseInt32(token, value)) return true;
            if (error) *error = std::string(what) + " '" + token + "' is not a 32-bit decimal integer";
            return false;
        };
        // An empty first token is let through and keeps effect 0, so [,5000] is a pure delay
        // entry; the second token gets no such exception.
        if (!(*texts)[0].empty() && !read((*texts)[0], "effect index", converted.EffectIdx)) return false;
        if (texts->size() >= 2 && !read((*texts)[1], "delay", converted.DelayTimeRatio)) return false;
    }
    // Recursion depth is bounded by the parser's nesting cap.
    converted.ChildNodes.reserve(node.ChildNodes().size());
    for (const auto& child : node.ChildNodes()) {
        SkillNode childNode;
        // One bad token at any depth fails the whole tree, since each level returns before writing
        // its `out`.
        if (!TryConvert(*child, childNode, error)) return false;
        converted.ChildNodes.push_back(std::move(childNode));
    }
    out = std::move(converted);
    return true;
}

bool SkillScript::TryParse(std::string_view text, SkillScript& out, std::string* /*error*/) {
    // Replacing the whole object also drops the tree cached for the previous text.
    out = SkillScript(std::string(text));
    return true;
}

const SkillNode* SkillScript::GetRootNode(std::string* error) const {
    // Copies of a script made after this point share the built tree; copies made earlier build
    // their own.
    if (!_rootNode) {
        std::unique_ptr<SkillNode> root = CreateRootNode(_text, error);
        if (!root) return nullptr;
        _rootNode = std::move(root);
    }
    return _rootNode.get();
}

std::unique_ptr<SkillNode> SkillScript::CreateRootNode(std::string_view text, std::string* error) {
    const std::unique_ptr<BracketNode> tree = BracketParser::ParseBracketTree(text, error);
    if (!tree) return nullptr;
    auto root = std::make_unique<SkillNode>();
    // The nodes hold plain values, so the bracket tree can be freed on return.
    if (!SkillNode::TryConvert(*tree, *root, error)) return nullptr;
    return root;
}
