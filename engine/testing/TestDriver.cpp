// Test driver stepping.
#include "engine/testing/TestDriver.h"

namespace engine::testing {

// Steps an Application by hand on a clock it shares with the driver, so time moves only by the
// steps asked for.
TestDriver::TestDriver(double fixedDeltaTime) : _clock(std::make_shared<ManualClock>()) {
    ApplicationConfig config;
    config.clock = _clock;
    config.fixedDeltaTime = fixedDeltaTime;
    config.targetFrameRate = 0;
    _app = std::make_unique<Application>(config);
}

void TestDriver::Frame(double dt) {
    _clock->Advance(dt);
    _app->Frame();
}

void TestDriver::Frames(int count, double dt) {
    for (int i = 0; i < count; ++i) Frame(dt);
}

void TestDriver::RunFor(double seconds, double dt) {
    // The small tolerance keeps summed rounding errors from adding a frame; `dt` must be positive
    // or the loop never ends.
    double end = _clock->NowSeconds() + seconds - 1e-9;
    while (_clock->NowSeconds() < end) Frame(dt);
}

SceneObject* TestDriver::Find(std::string_view path) { return _app->Scenes().FindObject(path); }

} // namespace engine::testing
