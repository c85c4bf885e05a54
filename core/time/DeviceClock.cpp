// DeviceClock: a replaceable holder of the wall clock.
#include "core/time/DeviceClock.h"

namespace {
std::shared_ptr<engine::IWallClock>& Slot() {
    static std::shared_ptr<engine::IWallClock> clock = std::make_shared<engine::SystemWallClock>();
    return clock;
}
} // namespace

const engine::IWallClock& DeviceClock::Get() { return *Slot(); }

void DeviceClock::Set(std::shared_ptr<engine::IWallClock> clock) {
    Slot() = clock ? std::move(clock) : std::make_shared<engine::SystemWallClock>();
}
