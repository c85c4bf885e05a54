// HeartBeatService: sends a heartbeat every interval and drops a connection that stayed silent too long.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace engine {
class PeriodicTimer;
}

/// Times are whole milliseconds of a monotonic clock (never the local date-time, which can jump).
class HeartBeatService {
public:
    using Clock = std::function<int64_t()>;
    /// The steady clock in milliseconds.
    static int64_t MonotonicMilliseconds();

    /// `sendHeartbeat` sends one heartbeat package; `onTimeout` disconnects the client. When `owner` is
    /// given, each timer tick keeps it alive and is skipped once it is gone.
    HeartBeatService(int64_t intervalMs, std::function<void()> sendHeartbeat, std::function<void()> onTimeout,
                     Clock clock = MonotonicMilliseconds, std::weak_ptr<void> owner = {});
    ~HeartBeatService();

    /// Starts the timer when the interval is at least 1000 ms; below that nothing runs.
    void start();
    void stop();
    /// Something arrived from the server.
    void resetTimeout();
    /// One tick: disconnect when more than twice the interval passed since the last receipt, else send.
    void sendHeartBeat();

    int64_t interval() const { return _interval; }
    int64_t timeout() const { return _timeout.load(); }
    bool running() const;

private:
    int64_t _interval;
    std::function<void()> _sendHeartbeat;
    std::function<void()> _onTimeout;
    Clock _clock;
    std::weak_ptr<void> _owner;
    bool _hasOwner;
    std::atomic<int64_t> _timeout{0};
    std::atomic<int64_t> _lastTime{0};
    std::atomic<bool> _stopped{false};
    mutable std::mutex _timerMutex;
    std::unique_ptr<engine::PeriodicTimer> _timer;
};
