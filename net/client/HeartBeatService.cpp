// Heartbeat: the tick measures silence since the last receipt on the monotonic clock.
#include "net/client/HeartBeatService.h"

#include <chrono>

#include "engine/net/PeriodicTimer.h"

int64_t HeartBeatService::MonotonicMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

HeartBeatService::HeartBeatService(int64_t intervalMs, std::function<void()> sendHeartbeat,
                                   std::function<void()> onTimeout, Clock clock, std::weak_ptr<void> owner)
    : interval_(intervalMs),
      sendHeartbeat_(std::move(sendHeartbeat)),
      onTimeout_(std::move(onTimeout)),
      clock_(std::move(clock)),
      owner_(owner),
      hasOwner_(!owner.expired()) {}

HeartBeatService::~HeartBeatService() { stop(); }

void HeartBeatService::start() {
    if (interval_ < 1000) return;
    timeout_ = 0;
    lastTime_ = clock_();
    std::lock_guard lock(timerMutex_);
    if (timer_ || stopped_) return;
    timer_ = std::make_unique<engine::PeriodicTimer>(std::chrono::milliseconds(interval_), [this] {
        if (!hasOwner_) {
            sendHeartBeat();
            return;
        }
        if (auto alive = owner_.lock()) sendHeartBeat();
    });
    timer_->Start();
}

void HeartBeatService::stop() {
    stopped_ = true;
    std::lock_guard lock(timerMutex_);
    if (timer_) timer_->Stop();
}

bool HeartBeatService::running() const {
    std::lock_guard lock(timerMutex_);
    return timer_ && timer_->Running();
}

void HeartBeatService::resetTimeout() {
    timeout_ = 0;
    lastTime_ = clock_();
}

void HeartBeatService::sendHeartBeat() {
    if (stopped_) return;
    const int64_t silence = clock_() - lastTime_.load();
    timeout_ = silence;
    if (silence > 2 * interval_) {
        if (onTimeout_) onTimeout_();
        return;
    }
    if (sendHeartbeat_) sendHeartbeat_();
}
