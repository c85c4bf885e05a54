// DeviceClock: the one way game code reads the device's calendar (an engine IWallClock, replaceable in tests).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/loop/Clock.h"

/// Holds the wall clock of the run: the system's by default; tests install a ManualWallClock and reset after.
class DeviceClock {
public:
    static const engine::IWallClock& Get();
    /// nullptr restores the system clock.
    static void Set(std::shared_ptr<engine::IWallClock> clock);
    /// The device's current offset of local time from UTC, in seconds.
    static int32_t LocalOffsetSeconds() { return Get().LocalOffsetSeconds(); }
};
