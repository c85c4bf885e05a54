// Clocks: every source of time is injectable, so tests step frames exactly.
#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

/// Monotonic seconds since some fixed start; never goes back.
class IClock {
public:
    virtual ~IClock() = default;
    virtual double NowSeconds() const = 0;
};

/// The machine's monotonic clock.
class SystemClock final : public IClock {
public:
    SystemClock() : _start(std::chrono::steady_clock::now()) {}
    double NowSeconds() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
    }

private:
    std::chrono::steady_clock::time_point _start;
};

/// Wall-clock date source (UTC), injectable for the game clock and the logs.
class IWallClock {
public:
    virtual ~IWallClock() = default;
    /// Microseconds since 1970-01-01T00:00:00Z.
    virtual int64_t UtcMicros() const = 0;
    /// Offset of the device's local time from UTC, in seconds.
    virtual int32_t LocalOffsetSeconds() const = 0;
};

class SystemWallClock final : public IWallClock {
public:
    int64_t UtcMicros() const override;
    int32_t LocalOffsetSeconds() const override;
};

} // namespace engine
