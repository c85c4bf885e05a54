// NotifyNode: child list operations and the pre-order walk.
#include "player/notify/NotifyNode.h"

#include <algorithm>

std::shared_ptr<NotifyNode> NotifyNode::AddChild(UI_NOTIFICATION_TYPE child) {
    if (FindChild(child)) return nullptr;
    auto node = std::make_shared<NotifyNode>(child);
    node->Parent = this;
    Children.emplace_back(child, node);
    return node;
}

std::shared_ptr<NotifyNode> NotifyNode::AddChild(std::shared_ptr<NotifyNode> childNode) {
    if (!childNode || FindChild(childNode->Key)) return nullptr;
    Children.emplace_back(childNode->Key, childNode);
    return childNode;
}

bool NotifyNode::RemoveChild(const NotifyNode& node) {
    const auto it = std::find_if(Children.begin(), Children.end(), [&](const auto& c) { return c.first == node.Key; });
    if (it == Children.end()) return false;
    Children.erase(it);
    return true;
}

NotifyNode* NotifyNode::FindChild(UI_NOTIFICATION_TYPE key) const {
    for (const auto& [childKey, node] : Children)
        if (childKey == key) return node.get();
    return nullptr;
}

void NotifyNode::Traverse(const TraverseCB& callback) {
    callback(*this);
    // A copy of the list: a callback that edits the tree must not invalidate this walk.
    const ChildList children = Children;
    for (const auto& child : children) child.second->Traverse(callback);
}
