// TickController: a world's tick clock (30 ticks a second on a monotonic clock) and the tick conversions.
#pragma once

#include <cstdint>

/// Made by the world driver for each world start and each resume. Times are whole milliseconds of a monotonic
/// clock, so the device's calendar (time zone, daylight saving, a manual setting) never moves the world.
class TickController {
public:
    /// Ticks per second of every world.
    static constexpr int32_t BaseFPS = 30;

    /// A clock whose tick 0 starts at `startMs`.
    explicit TickController(int64_t startMs) : _startMs(startMs), _startRealMs(startMs) {}

    /// The tick due at `nowMs`: floor(FPS x elapsed ms / 1000) in 64-bit integers (tick k falls due at
    /// ceil(1000 k / FPS) ms: 34, 67, 100 ms for ticks 1, 2, 3).
    int64_t CalculateCurrentTick(int64_t nowMs) const;
    int64_t GetStartTime() const { return _startMs; }
    int64_t GetStartRealTime() const { return _startRealMs; }
    int32_t GetLatencyFrame() const { return _latencyFrame; }
    int32_t FPS() const { return _fps; }
    /// Seconds per tick.
    float FrameRate() const { return 1.0f / static_cast<float>(_fps); }

    /// Moves the start so that `tick` is due at `nowMs` exactly (the driver drops an unbounded backlog so).
    void SkipTo(int64_t nowMs, int64_t tick);
    /// Changes the rate keeping the current tick.
    void SetFrame(int32_t frame, int64_t nowMs);
    /// Moves the start later by `tick` ticks and counts them as latency.
    void AddStartTime(int32_t tick);

    /// tick / 30 in seconds.
    static float TickToSecond(int32_t tick);
    /// 30 x seconds rounded to two decimals (as RoundDetailToSecondDecimalPoint), then truncated: 0.5 s is
    /// 15 ticks, 0.05 s is 1, 0.01 s is 0, 0.1 s is 3.
    static int32_t SecondToTick(float seconds);
    /// ratio / 10000 (a table duration in 1/10000 s to whole seconds), truncated.
    static int32_t SecondRatioToSecond(int32_t ratio);
    /// ratio x 30 / 10000 truncated: 10000 is 30 ticks, 500 is 1, 333 is 0. Formed in 64 bits (a long
    /// duration does not overflow) and kept within 32 bits.
    static int32_t SecondRatioToTick(int32_t ratio);

    /// The tick clock of the world the driver runs (its latest), or null before the first world and without a
    /// driver; kept by the current Application, so what draws a skeleton can read the world's rate.
    static const TickController* Running();
    /// Set by the world driver whenever it makes a tick clock; null when the driver goes.
    static void SetRunning(const TickController* ticks);

private:
    /// The earliest elapsed time at which `tick` is due.
    int64_t DueMs(int64_t tick) const;

    int64_t _startMs;
    int64_t _startRealMs;
    int32_t _latencyFrame = 0;
    int32_t _fps = BaseFPS;
};
