// The test driver: an Application on a manual clock, stepped frame by frame.
#pragma once

#include <memory>
#include <string_view>

#include "engine/loop/Application.h"
#include "engine/loop/Clock.h"

namespace engine::testing {

/// A clock that moves only when told.
class ManualClock final : public IClock {
public:
    double NowSeconds() const override { return _now; }
    void Advance(double seconds) { _now += seconds; }
    void Set(double seconds) { _now = seconds; }

private:
    double _now = 0;
};

/// A wall clock that stands still until set or advanced.
class ManualWallClock final : public IWallClock {
public:
    explicit ManualWallClock(int64_t utcMicros = 0, int32_t offset = 0) : _micros(utcMicros), _offset(offset) {}
    int64_t UtcMicros() const override { return _micros; }
    int32_t LocalOffsetSeconds() const override { return _offset; }
    void Set(int64_t micros) { _micros = micros; }
    void Advance(double seconds) { _micros += static_cast<int64_t>(seconds * 1e6); }
    void SetOffset(int32_t offset) { _offset = offset; }

private:
    int64_t _micros;
    int32_t _offset;
};

/// Owns an Application whose clock advances exactly by the steps asked for.
class TestDriver {
public:
    explicit TestDriver(double fixedDeltaTime = 0.02);
    Application& App() { return *_app; }
    ManualClock& Clock() { return *_clock; }

    /// Advances the clock by `dt` seconds and runs one frame.
    void Frame(double dt = 1.0 / 60.0);
    void Frames(int count, double dt = 1.0 / 60.0);
    /// Runs frames of `dt` until `seconds` have passed.
    void RunFor(double seconds, double dt = 1.0 / 60.0);
    /// Runs frames until `condition` holds or `maxFrames` ran; returns whether it holds.
    template <class Pred> bool RunUntil(Pred&& condition, int maxFrames = 10000, double dt = 1.0 / 60.0) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            Frame(dt);
        }
        return condition();
    }
    /// The object at a '/'-path from a root of any loaded scene, or nullptr.
    SceneObject* Find(std::string_view path);

private:
    std::shared_ptr<ManualClock> _clock;
    std::unique_ptr<Application> _app;
};

} // namespace engine::testing
