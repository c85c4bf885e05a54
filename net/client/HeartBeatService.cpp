// Heartbeat: the tick measures silence since the last receipt on the monotonic clock.
#include "net/client/HeartBeatService.h"

#include <chrono>

#include "engine/net/PeriodicTimer.h"

// Compares the time since the last receipt with the interval on each timer tick, and either sends
// a heartbeat or reports a timeout. The receiving side calls resetTimeout, and the tick reads that
// time through atomics, without the timer mutex.
int64_t HeartBeatService::MonotonicMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

HeartBeatService::HeartBeatService(int64_t intervalMs, std::function<void()> sendHeartbeat,
                                   std::function<void()> onTimeout, Clock clock, std::weak_ptr<void> owner)
    : _interval(intervalMs),
      _sendHeartbeat(std::move(sendHeartbeat)),
      _onTimeout(std::move(onTimeout)),
      _clock(std::move(clock)),
      _owner(owner),
      _hasOwner(!owner.expired()) {}

HeartBeatService::~HeartBeatService() { stop(); }

void HeartBeatService::start() {
    if (_interval < 1000) return;
    _timeout = 0;
    // Set before the timer exists, so the first tick measures from the start and not from zero.
    _lastTime = _clock();
    std::lock_guard lock(_timerMutex);
    // A second start changes no timer, and since nothing clears _stopped, a stopped service stays
    // stopped.
    if (_timer || _stopped) return;
    _timer = std::make_unique<engine::PeriodicTimer>(std::chrono::milliseconds(_interval), [this] {
        if (!_hasOwner) {
            sendHeartBeat();
            return;
        }
        if (auto alive = _owner.lock()) sendHeartBeat();
    });
    _timer->Start();
}

void HeartBeatService::stop() {
    // Set before the lock is taken, so a start that gets the mutex later creates no timer.
    _stopped = true;
    std::lock_guard lock(_timerMutex);
    if (_timer) _timer->Stop();
}

bool HeartBeatService::running() const {
    std::lock_guard lock(_timerMutex);
    return _timer && _timer->Running();
}

void HeartBeatService::resetTimeout() {
    _timeout = 0;
    _lastTime = _clock();
}

void HeartBeatService::sendHeartBeat() {
    if (_stopped) return;
    const int64_t silence = _clock() - _lastTime.load();
    _timeout = silence;
    // With an interval of 3000, a silence of 6000 still sends and 6001 times out.
    if (silence > 2 * _interval) {
        if (_onTimeout) _onTimeout();
        return;
    }
    if (_sendHeartbeat) _sendHeartbeat();
}
