// NotificationManager: red-dot badge counts over the contents tree, and the idle-reward local notification.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "core/singleton/MonoSingleton.h"
#include "data/tables/UiNotificationType.h"
#include "engine/services/LocalNotifications.h"

class DateTime;

/// Scene-spanning. A badge set on a type lights the mark of its button and of every button above it in the tree the
/// contents table describes; clearing it turns marks off where nothing below them is counted. Main thread only.
class NotificationManager : public MonoSingleton<NotificationManager> {
public:
    static constexpr const char* IdleRewardTitle = "쿼렐미스 온라인";
    static constexpr const char* IdleRewardSubtitle = "Demo Subtitle";
    static constexpr const char* IdleRewardBody = "보상상자가 곧 가득찹니다! 지금 바로 획득하세요";
    static constexpr const char* IdleRewardCategory = "notification.category.idlerewardcomplete";

    /// The count record of one type.
    struct NotifyData {
        UI_NOTIFICATION_TYPE type = UI_NOTIFICATION_TYPE::NONE;
        int32_t count = 0;
        bool refreshed = false;
        bool changed = false;
    };

    /// Sets the count of a type; false when it already had that count. Lights the marks up the tree.
    bool SetUiNotification(UI_NOTIFICATION_TYPE type, int32_t value);
    void NotifyBadge(UI_NOTIFICATION_TYPE key);
    /// Drops the count and turns off the marks that nothing below them keeps on.
    void RemoveNotification(UI_NOTIFICATION_TYPE key);
    /// The type's own count plus every count below it in the tree.
    int32_t GetUiPrevNotificationCount(UI_NOTIFICATION_TYPE key) const;
    const NotifyData* GetNotification(UI_NOTIFICATION_TYPE type) const;
    void ReadyNotificationUpdate();
    bool ExecuteNotificationUpdate();

    /// Replaces every pending local notification by one that fires `delayMinute` minutes after `utcTime`, local time.
    void AddIdleRewardNotification(const DateTime& utcTime, int32_t delayMinute);
    static engine::LocalNotificationContent PrepareIdleRewardNotificationContent();

    /// Builds the badge tree from the contents table (done when the manager starts).
    void Initialize();
    /// The parent type of a node in the tree, NONE for roots and types without a node.
    UI_NOTIFICATION_TYPE ParentOf(UI_NOTIFICATION_TYPE type) const;
    bool HasNode(UI_NOTIFICATION_TYPE type) const { return _notificationNodes.contains(type); }

protected:
    void OnCreate() override;

private:
    /// One node of the badge tree.
    struct Node {
        UI_NOTIFICATION_TYPE type;
        Node* parent = nullptr;
        std::vector<Node*> children;
    };
    Node* GetOrCreate(UI_NOTIFICATION_TYPE type);
    int32_t SubtreeCount(const Node& node) const;
    static void SetMark(UI_NOTIFICATION_TYPE type, bool active);

    std::vector<std::unique_ptr<Node>> _nodeStore;
    std::map<UI_NOTIFICATION_TYPE, Node*> _notificationNodes;
    std::map<UI_NOTIFICATION_TYPE, NotifyData> _notificationDatas;
    std::deque<UI_NOTIFICATION_TYPE> _removeNotis;
};
