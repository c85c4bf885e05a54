// The system wall clock.
#include "engine/loop/Clock.h"

#include <ctime>

namespace engine {

// Reads the system clock afresh on every call: UTC as whole microseconds since the epoch, and the
// local offset including any daylight saving in force.
int64_t SystemWallClock::UtcMicros() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int32_t SystemWallClock::LocalOffsetSeconds() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Positive east of UTC: two hours ahead gives 7200.
    return static_cast<int32_t>(local.tm_gmtoff);
}

} // namespace engine
