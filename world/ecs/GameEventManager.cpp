// GameEventManager: clearing, with events still notifying kept alive until their notification ends.
#include "world/ecs/GameEventManager.h"

#include <algorithm>

void GameEventManager::Clear() {
    for (auto& [key, event] : _events) {
        event->Clear();
        if (event->NotifyDepth() > 0) _graveyard.push_back(std::move(event));
    }
    _events.clear();
    SweepGraveyard();
}

void GameEventManager::SweepGraveyard() {
    std::erase_if(_graveyard, [](const std::unique_ptr<IGenericObservable>& e) { return e->NotifyDepth() == 0; });
}
