// Periodic timer: a detached worker waits on a condition variable until the next due time or Stop.
#include "engine/net/PeriodicTimer.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace engine {

struct PeriodicTimer::Shared {
    std::chrono::milliseconds period;
    std::function<void()> tick;
    std::mutex mutex;
    std::condition_variable wake;
    bool started = false;
    bool stopped = false;
};

PeriodicTimer::PeriodicTimer(std::chrono::milliseconds period, std::function<void()> tick)
    : shared_(std::make_shared<Shared>()) {
    shared_->period = period < std::chrono::milliseconds(1) ? std::chrono::milliseconds(1) : period;
    shared_->tick = std::move(tick);
}

PeriodicTimer::~PeriodicTimer() { Stop(); }

void PeriodicTimer::Start() {
    auto s = shared_;
    {
        std::lock_guard lock(s->mutex);
        if (s->started || s->stopped) return;
        s->started = true;
    }
    std::thread([s] {
        auto due = std::chrono::steady_clock::now() + s->period;
        for (;;) {
            std::function<void()> tick;
            {
                std::unique_lock lock(s->mutex);
                if (s->wake.wait_until(lock, due, [&] { return s->stopped; })) break;
                tick = s->tick;
            }
            if (tick) tick();
            due += s->period;
            const auto now = std::chrono::steady_clock::now();
            if (due < now) due = now;  // a slow tick does not cause a burst of catch-up ticks
        }
    }).detach();
}

void PeriodicTimer::Stop() {
    std::function<void()> drop;
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->stopped) return;
        shared_->stopped = true;
        // The tick may hold its owner; let it go with the timer rather than with the last tick.
        drop = std::move(shared_->tick);
    }
    shared_->wake.notify_all();
}

bool PeriodicTimer::Running() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->started && !shared_->stopped;
}

} // namespace engine
