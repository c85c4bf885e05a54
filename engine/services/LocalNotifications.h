// ILocalNotifications: local push notifications (list pending, cancel by id, schedule at a local time); the file provider.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// What a notification shows.
struct LocalNotificationContent {
    std::string title;
    std::string subtitle;
    std::string body;
    /// The category the platform groups the notification under.
    std::string categoryIdentifier;
};

/// A scheduled notification.
struct PendingNotification {
    std::string id;
    LocalNotificationContent content;
    /// When it fires: seconds since 1970-01-01 00:00 of the device's local time.
    int64_t fireAtLocalSeconds = 0;
};

/// Main thread only; the pending list is answered on the main thread.
class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;
    virtual void Initialize() = 0;
    /// Answers the notifications still to fire, in the order they were scheduled.
    virtual void GetPending(std::function<void(std::vector<PendingNotification>)> callback) = 0;
    virtual void Cancel(std::string_view id) = 0;
    /// Schedules `content`; returns its id.
    virtual std::string Schedule(const LocalNotificationContent& content, int64_t fireAtLocalSeconds) = 0;
};

/// Desktop provider: the schedule lives in a JSON file (kept across runs, as the platform would keep it) and each
/// change is logged. Nothing is shown on screen. A file that cannot be read is set aside as "<file>.corrupt".
class FileLocalNotifications final : public ILocalNotifications {
public:
    explicit FileLocalNotifications(std::filesystem::path file) : _file(std::move(file)) {}
    void Initialize() override;
    void GetPending(std::function<void(std::vector<PendingNotification>)> callback) override;
    void Cancel(std::string_view id) override;
    std::string Schedule(const LocalNotificationContent& content, int64_t fireAtLocalSeconds) override;
    const std::filesystem::path& File() const { return _file; }

private:
    void Load();
    bool Write() const;
    std::filesystem::path _file;
    std::vector<PendingNotification> _pending;
    int64_t _nextId = 1;
    bool _loaded = false;
};

} // namespace engine
