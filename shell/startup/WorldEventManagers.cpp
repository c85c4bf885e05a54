// WorldEventManagers: the wiring's step that makes the world's event and delayed-action managers, in a unit of its
// own because the world's event header and the clock's alarm header each declare an IObserver of their own.
#include "shell/startup/GameStartup.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/GameEventManager.h"

void MakeWorldEventManagers() {
    GameEventManager::CreateInstance();
    DelayActionManager::CreateInstance();
}
