// Time: the frame's view of time (scaled and real), read anywhere on the main thread.
#pragma once

#include <cstdint>

namespace engine {

/// Reads the current Application's time state.
class Time {
public:
    /// Scaled seconds since start-up, as of this frame.
    static double Now();
    /// Scaled seconds of this frame.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    /// Real seconds since start-up, read from the clock now.
    static double RealtimeSinceStartup();
    static int64_t FrameCount();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float FixedDeltaTime();
};

} // namespace engine
