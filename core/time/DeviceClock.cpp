// DeviceClock: a replaceable holder of the wall clock.
#include "core/time/DeviceClock.h"

#include "engine/loop/Application.h"

namespace {
/// The wall clock of the current run, kept by the Application.
struct ClockSlot {
    std::shared_ptr<engine::IWallClock> clock = std::make_shared<engine::SystemWallClock>();
};
std::shared_ptr<engine::IWallClock>& Slot() { return engine::ApplicationStore<ClockSlot>().clock; }
/// Outside a run only the system's calendar can be read.
const engine::SystemWallClock kSystemClock;
} // namespace

const engine::IWallClock& DeviceClock::Get() {
    if (!engine::Application::HasCurrent()) return kSystemClock;
    return *Slot();
}

void DeviceClock::Set(std::shared_ptr<engine::IWallClock> clock) {
    Slot() = clock ? std::move(clock) : std::make_shared<engine::SystemWallClock>();
}
