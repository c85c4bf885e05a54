// NotifyNode: one node of the red-dot badge tree, keyed by UI_NOTIFICATION_TYPE.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "data/tables/UiNotificationType.h"

/// A node is shared between the badge manager's map of all nodes and its parent's children, hence shared
/// ownership; the parent link is non-owning (a parent outlives the children it holds).
class NotifyNode {
public:
    /// Called once per node of a walk.
    using TraverseCB = std::function<void(NotifyNode&)>;
    /// Children in the order they were added.
    using ChildList = std::vector<std::pair<UI_NOTIFICATION_TYPE, std::shared_ptr<NotifyNode>>>;

    /// A root node with that key and no children.
    explicit NotifyNode(UI_NOTIFICATION_TYPE data) : Key(data) {}

    /// The parent node, or null for a root.
    NotifyNode* Parent = nullptr;
    /// The node's key.
    UI_NOTIFICATION_TYPE Key;
    /// The children, keyed by their key, in insertion order.
    ChildList Children;

    /// A new child with that key whose Parent is this node; null when a child with that key exists.
    std::shared_ptr<NotifyNode> AddChild(UI_NOTIFICATION_TYPE child);
    /// Adds the given node under its key; null when a child with that key exists (or the node is null).
    /// The node's Parent is left as it was: the caller sets it.
    std::shared_ptr<NotifyNode> AddChild(std::shared_ptr<NotifyNode> childNode);
    /// Removes the child with the node's key; true when one was removed.
    bool RemoveChild(const NotifyNode& node);
    /// The child with that key, or null.
    NotifyNode* FindChild(UI_NOTIFICATION_TYPE key) const;
    /// Calls `callback` with this node, then walks each child in turn (pre-order, depth first).
    void Traverse(const TraverseCB& callback);
};
