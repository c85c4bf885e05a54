// The lobby tests' game clock, and the managers whose headers bring the clock's.
#include "core/time/TimeManager.h"
#include "engine/loop/Time.h"
#include "player/quest/QuestManager.h"

namespace lobby_test {

void SetGameClock(DateTime now) {
    TimeManager& clock = TimeManager::Instance();
    clock.ServerTime = now;
    clock.ServerRealTime = static_cast<float>(engine::Time::RealtimeSinceStartup());
}

void MakeLobbyManagers() { QuestManager::CreateInstance(); }

} // namespace lobby_test
