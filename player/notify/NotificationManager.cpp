// Badge counts and the badge tree; the idle-reward local notification.
#include "player/notify/NotificationManager.h"

#include <algorithm>

#include "core/time/DateTime.h"
#include "core/time/DeviceClock.h"
#include "data/extensions/Extensions.h"
#include "data/tables/TableManager.h"
#include "data/tables/UiTables.h"
#include "engine/services/MobileServices.h"
#include "player/notices/PlayerNotices.h"

// Keeps one count per notification type and turns button marks on or off along a tree linked by
// the contents table's parent types. Setting a new count lights the marks from the type's node up
// to its root; removing a count turns a mark off only where the node's whole subtree sums to zero.
// The tree and the counts are separate maps keyed by type, so a type without a node can still hold
// a count but lights nothing. Initialize must therefore have run before counts are set, or their
// marks stay dark.
void NotificationManager::OnCreate() {
    engine::MobileServices::Notifications().Initialize();
    Initialize();
}

// _nodeStore owns the nodes, and the map and the tree links hold raw pointers. Each node is
// allocated on its own, so those pointers stay valid while the vector grows.
NotificationManager::Node* NotificationManager::GetOrCreate(UI_NOTIFICATION_TYPE type) {
    if (auto it = _notificationNodes.find(type); it != _notificationNodes.end()) return it->second;
    _nodeStore.push_back(std::make_unique<Node>(Node{type, nullptr, {}}));
    Node* node = _nodeStore.back().get();
    _notificationNodes[type] = node;
    return node;
}

// Both containers are cleared together because the map points into the store. The counts in
// _notificationDatas survive a rebuild. Without a contents table the tree stays empty.
void NotificationManager::Initialize() {
    _nodeStore.clear();
    _notificationNodes.clear();
    if (TableManager::IsNull()) return;
    const ContentsTable* table = TableManager::Instance().ContentsTableData();
    if (!table) return;
    // NONE comes back both for a top-level row and for a missing row; hasRow tells the two apart.
    const auto parentOf = [table](UI_NOTIFICATION_TYPE t, bool& hasRow) {
        const auto* row = table->TryFindData(t);
        hasRow = row != nullptr;
        return row ? row->prev_notification_type : UI_NOTIFICATION_TYPE::NONE;
    };
    // Top-level rows get their nodes first, so that one without children is in the tree too.
    for (const auto& row : table->Infos)
        if (row.prev_notification_type == UI_NOTIFICATION_TYPE::NONE) GetOrCreate(row.idx);
    // Example: A is top-level, B's parent is A and C's parent is B. If C's row comes first, B is
    // created and hung under A, then C under B; the next step up finds B already under A and
    // changes nothing.
    for (const auto& row : table->Infos) {
        UI_NOTIFICATION_TYPE p = row.prev_notification_type;
        bool pHasRow = false;
        if (p == UI_NOTIFICATION_TYPE::NONE) continue;
        parentOf(p, pHasRow);
        if (!pHasRow) continue;
        UI_NOTIFICATION_TYPE c = row.idx;
        // Climb from the row to its top-level type, linking each step, so the row order does not matter.
        for (int guard = 0; guard < 256; ++guard) {
            // Must be read before GetOrCreate, which inserts the node and would make the answer
            // always false.
            const bool pIsNew = !_notificationNodes.contains(p);
            Node* pNode = GetOrCreate(p);
            if (pIsNew) {
                bool rowOfP = false;
                const UI_NOTIFICATION_TYPE pp = parentOf(p, rowOfP);
                if (pp != UI_NOTIFICATION_TYPE::NONE) {
                    Node* ppNode = GetOrCreate(pp);
                    pNode->parent = ppNode;
                    ppNode->children.push_back(pNode);
                }
            }
            const bool cIsNew = !_notificationNodes.contains(c);
            Node* cNode = GetOrCreate(c);
            if (cIsNew || std::find(pNode->children.begin(), pNode->children.end(), cNode) == pNode->children.end()) {
                // A node has one parent at a time. Left in the old parent's list as well, its
                // count would be summed under both.
                if (cNode->parent && cNode->parent != pNode)
                    std::erase(cNode->parent->children, cNode);
                // Checked again because a new child skips the search in the outer condition. A
                // duplicate entry would make SubtreeCount add the child twice.
                if (std::find(pNode->children.begin(), pNode->children.end(), cNode) == pNode->children.end())
                    pNode->children.push_back(cNode);
                cNode->parent = pNode;
            }
            bool hasRow = false;
            const UI_NOTIFICATION_TYPE next = parentOf(p, hasRow);
            c = p;
            p = next;
            if (p == UI_NOTIFICATION_TYPE::NONE) break;
            parentOf(p, hasRow);
            if (!hasRow) break;
        }
    }
}

UI_NOTIFICATION_TYPE NotificationManager::ParentOf(UI_NOTIFICATION_TYPE type) const {
    auto it = _notificationNodes.find(type);
    return it != _notificationNodes.end() && it->second->parent ? it->second->parent->type : UI_NOTIFICATION_TYPE::NONE;
}

void NotificationManager::SetMark(UI_NOTIFICATION_TYPE type, bool active) {
    // Only a button of a loaded screen has a mark to show.
    PlayerNotices::Get().ShowNewMark(type, active);
}

bool NotificationManager::SetUiNotification(UI_NOTIFICATION_TYPE type, int32_t value) {
    if (auto it = _notificationDatas.find(type); it != _notificationDatas.end()) {
        // Set ahead of the equality check, so repeating the same count still protects the record
        // from removal by ExecuteNotificationUpdate.
        it->second.refreshed = true;
        if (it->second.count == value) return false;
        it->second.count = value;
        it->second.changed = true;
    } else {
        _notificationDatas[type] = NotifyData{type, value, false, true};
    }
    NotifyBadge(type);
    return true;
}

// Ancestors are lit without looking at their counts. A type that has no node returns early and
// lights nothing.
void NotificationManager::NotifyBadge(UI_NOTIFICATION_TYPE key) {
    auto it = _notificationNodes.find(key);
    if (it == _notificationNodes.end()) return;
    for (Node* n = it->second; n && n->type != UI_NOTIFICATION_TYPE::NONE; n = n->parent) SetMark(n->type, true);
}

// Recurses over the children; a node without a record adds 0. With 1 on a node and 2 and 3 on its
// two children, the result is 6.
int32_t NotificationManager::SubtreeCount(const Node& node) const {
    int32_t sum = 0;
    if (auto it = _notificationDatas.find(node.type); it != _notificationDatas.end()) sum += it->second.count;
    for (const Node* child : node.children) sum += SubtreeCount(*child);
    return sum;
}

int32_t NotificationManager::GetUiPrevNotificationCount(UI_NOTIFICATION_TYPE key) const {
    if (auto it = _notificationNodes.find(key); it != _notificationNodes.end()) return SubtreeCount(*it->second);
    auto data = _notificationDatas.find(key);
    return data != _notificationDatas.end() ? data->second.count : 0;
}

// The pointer leads into the map: it stays valid while other types are added, but not after this
// type's record is removed.
const NotificationManager::NotifyData* NotificationManager::GetNotification(UI_NOTIFICATION_TYPE type) const {
    auto it = _notificationDatas.find(type);
    return it == _notificationDatas.end() ? nullptr : &it->second;
}

// The count is erased first, so that the sums below no longer include it. A type without a
// contents row loses its count but no mark is touched.
void NotificationManager::RemoveNotification(UI_NOTIFICATION_TYPE key) {
    _notificationDatas.erase(key);
    if (TableManager::IsNull() || !TableManager::Instance().ContentsTableData() ||
        !TableManager::Instance().ContentsTableData()->TryFindData(key))
        return;
    auto it = _notificationNodes.find(key);
    if (it == _notificationNodes.end()) return;
    // Something below this node still counts, so its mark and those above it stay as they are.
    if (SubtreeCount(*it->second) != 0) return;
    SetMark(key, false);
    // Each ancestor is tested by its own sum, because a sibling branch may keep it lit: if B and C
    // are under A and C holds 2, removing B darkens B but not A.
    for (Node* n = it->second->parent; n && n->type != UI_NOTIFICATION_TYPE::NONE; n = n->parent)
        if (SubtreeCount(*n) == 0) SetMark(n->type, false);
}

// Clears the flag only on net notifications; other types keep the one they have.
void NotificationManager::ReadyNotificationUpdate() {
    for (auto& [type, data] : _notificationDatas)
        if (Extensions::IsNetNotification(type)) data.refreshed = false;
}

// The types are collected first because RemoveNotification erases from the map that this loop
// walks. The result tells whether any record was removed.
bool NotificationManager::ExecuteNotificationUpdate() {
    _removeNotis.clear();
    for (const auto& [type, data] : _notificationDatas)
        if (!data.refreshed) _removeNotis.push_back(type);
    const bool any = !_removeNotis.empty();
    while (!_removeNotis.empty()) {
        const UI_NOTIFICATION_TYPE type = _removeNotis.front();
        _removeNotis.pop_front();
        RemoveNotification(type);
    }
    return any;
}

engine::LocalNotificationContent NotificationManager::PrepareIdleRewardNotificationContent() {
    return {IdleRewardTitle, IdleRewardSubtitle, IdleRewardBody, IdleRewardCategory};
}

void NotificationManager::AddIdleRewardNotification(const DateTime& utcTime, int32_t delayMinute) {
    // Ticks are 100-nanosecond units, so ten million make one second.
    const int64_t utcSeconds = (utcTime.Ticks() - DateTime::UnixEpochTicks) / 10'000'000;
    // The device's offset turns UTC into local time. For UTC second 1000, an offset of 32400 and a
    // delay of 10 minutes, the result is 1000 + 32400 + 600 = 34000. Widening the delay first
    // keeps the multiplication from overflowing 32 bits.
    const int64_t fireAtLocal = utcSeconds + DeviceClock::LocalOffsetSeconds() + int64_t{delayMinute} * 60;
    engine::MobileServices::Notifications().GetPending([fireAtLocal](std::vector<engine::PendingNotification> pending) {
        engine::ILocalNotifications& service = engine::MobileServices::Notifications();
        // Cancelling covers the notifications listed before the new one is scheduled, so the new
        // one is not among them.
        for (const engine::PendingNotification& p : pending) service.Cancel(p.id);
        service.Schedule(PrepareIdleRewardNotificationContent(), fireAtLocal);
    });
}
