// Screen: the device screen's settings the game may change (sleep time-out).
#pragma once

namespace engine {

/// Kept by the current Application.
class Screen {
public:
    /// Keeps the display from dimming or sleeping while the application runs.
    static void SetNeverSleep(bool neverSleep);
    static bool NeverSleep();
};

} // namespace engine
