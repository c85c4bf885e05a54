// Test driver stepping.
#include "engine/testing/TestDriver.h"

namespace engine::testing {

TestDriver::TestDriver(double fixedDeltaTime) : clock_(std::make_shared<ManualClock>()) {
    ApplicationConfig config;
    config.clock = clock_;
    config.fixedDeltaTime = fixedDeltaTime;
    config.targetFrameRate = 0;
    app_ = std::make_unique<Application>(config);
}

void TestDriver::Frame(double dt) {
    clock_->Advance(dt);
    app_->Frame();
}

void TestDriver::Frames(int count, double dt) {
    for (int i = 0; i < count; ++i) Frame(dt);
}

void TestDriver::RunFor(double seconds, double dt) {
    double end = clock_->NowSeconds() + seconds - 1e-9;
    while (clock_->NowSeconds() < end) Frame(dt);
}

SceneObject* TestDriver::Find(std::string_view path) { return app_->Scenes().FindObject(path); }

} // namespace engine::testing
