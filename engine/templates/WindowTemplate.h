// WindowTemplate: the parsed widget tree of one window or pooled element, and its JSON file format.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/templates/TemplateValue.h"

namespace engine {

/// Placement of a node's rectangle in its parent (canvas units, y up), as authored.
struct TemplateRect {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    /// Anchored position; z is the local depth.
    Vector3 position{};
    /// Size delta: the size beyond the distance between the anchors.
    Vector2 size{100, 100};
    Vector3 scale{1, 1, 1};
    /// Degrees about z.
    float rotation = 0;
};

/// One component of a node: its kind (a toolkit widget or a game component) and its authored properties.
struct TemplateComponent {
    std::string kind;
    /// Every member of the component's entry but "kind".
    TemplateValue properties;
};

/// One scene object of the tree. Children are in sibling order.
struct TemplateNode {
    std::string name;
    bool active = true;
    TemplateRect rect;
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
};

/// A whole template: its root node is named after the template (a window's class name).
struct WindowTemplate {
    static constexpr int kFormat = 1;
    TemplateNode root;
    /// Nodes marked "template": not built into the tree, kept as templates of their own that components copy
    /// (the cells of a list, the rows of a grid), by node name.
    std::map<std::string, std::shared_ptr<const WindowTemplate>, std::less<>> templates;
    const std::string& Name() const { return root.name; }
    /// Number of nodes, the root included (template nodes not counted).
    size_t NodeCount() const;
    /// The template node named `name`, or null.
    std::shared_ptr<const WindowTemplate> FindTemplate(std::string_view name) const;
};

/// The outcome of parsing a template file: the template, or a message naming what is wrong and where.
struct TemplateParseResult {
    std::shared_ptr<const WindowTemplate> value;
    std::string error;
    explicit operator bool() const { return value != nullptr; }
};

/// Limits that keep a damaged or hostile file from exhausting the stack or memory.
struct TemplateLimits {
    static constexpr size_t kMaxBytes = 8u << 20;
    /// Nesting of JSON brackets, the whole document.
    static constexpr int kMaxNesting = 96;
    static constexpr size_t kMaxNodes = 20000;
};

/// Parses the JSON text of a template. `origin` names the file in error messages.
///
/// Format: the document is the root node. A node is an object with
///   "name" (text, required, not empty), "active" (bool, default true),
///   "rect" {"anchorMin":[x,y], "anchorMax":[x,y], "pivot":[x,y], "position":[x,y(,z)], "size":[w,h],
///           "scale":[x,y(,z)], "rotation":deg} (every member optional),
///   "components" [{"kind": "Image", ...properties}], "children" [nodes],
///   "template" (bool, default false; not on the root): the node and its subtree are not built into the tree but
///   kept in WindowTemplate::templates under the node's name, which must be unique among template nodes.
/// The root may carry "format": 1. Unknown node members are errors, so typos do not pass silently.
/// Properties that name another node give its name (the first node of that name, depth first) or a
/// '/'-separated path of names from the root (the root's own name left out).
TemplateParseResult ParseWindowTemplate(std::string_view json, std::string_view origin);

} // namespace engine
