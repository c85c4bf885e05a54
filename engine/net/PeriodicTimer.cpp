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
    : _shared(std::make_shared<Shared>()) {
    _shared->period = period < std::chrono::milliseconds(1) ? std::chrono::milliseconds(1) : period;
    _shared->tick = std::move(tick);
}

PeriodicTimer::~PeriodicTimer() { Stop(); }

void PeriodicTimer::Start() {
    auto s = _shared;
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
        std::lock_guard lock(_shared->mutex);
        if (_shared->stopped) return;
        _shared->stopped = true;
        // The tick may hold its owner; let it go with the timer rather than with the last tick.
        drop = std::move(_shared->tick);
    }
    _shared->wake.notify_all();
}

bool PeriodicTimer::Running() const {
    std::lock_guard lock(_shared->mutex);
    return _shared->started && !_shared->stopped;
}

} // namespace engine
