// The lobby tests' game clock.
#include "core/time/TimeManager.h"
#include "engine/loop/Time.h"

namespace lobby_test {

void SetGameClock(DateTime now) {
    TimeManager& clock = TimeManager::Instance();
    clock.ServerTime = now;
    clock.ServerRealTime = static_cast<float>(engine::Time::RealtimeSinceStartup());
}

} // namespace lobby_test
