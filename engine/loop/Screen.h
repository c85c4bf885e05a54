// Screen: the device screen's settings the game may change (sleep time-out).
#pragma once

namespace engine {

class Screen {
public:
    /// Keeps the display from dimming or sleeping while the application runs.
    static void SetNeverSleep(bool neverSleep) { neverSleep_ = neverSleep; }
    static bool NeverSleep() { return neverSleep_; }

private:
    static inline bool neverSleep_ = false;
};

} // namespace engine
