// A periodic timer whose ticks run on a worker thread of its own, timed by the monotonic clock.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace engine {

/// Calls `tick` every `period` on its worker thread, first one period after Start. Stop is callable from
/// any thread, the tick included; once Stop returned no new tick begins (one already running may finish).
class PeriodicTimer {
public:
    PeriodicTimer(std::chrono::milliseconds period, std::function<void()> tick);
    ~PeriodicTimer();
    PeriodicTimer(const PeriodicTimer&) = delete;
    PeriodicTimer& operator=(const PeriodicTimer&) = delete;

    void Start();
    void Stop();
    bool Running() const;

    struct Shared;

private:
    std::shared_ptr<Shared> _shared;
};

} // namespace engine
