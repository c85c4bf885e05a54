// GameEventManager: the type-key table, and clearing with events still notifying kept alive until their
// notification ends.
#include "world/ecs/GameEventManager.h"

#include <algorithm>

void GameEventManager::Insert(const void* key, std::unique_ptr<IGenericObservable> event) {
    // Counts the newcomer: with 256 slots the 128th event still fits, the 129th doubles the table.
    // Free slots always remain, which is what ends the probe loops.
    if ((_events.size() + 1) * 2 > _slots.size()) {
        std::vector<Slot> old = std::exchange(_slots, std::vector<Slot>(_slots.size() * 2));
        // Must drop before Place runs, since Home needs one more index bit: 256 slots use shift
        // 56, 512 use 55.
        --_shift;
        for (const Slot& slot : old)
            if (slot.key) Place(slot);
    }
    Place({key, event.get()});
    _events.push_back(std::move(event));
}

void GameEventManager::Place(Slot slot) {
    size_t i = Home(slot.key);
    while (_slots[i].key) i = (i + 1) & (_slots.size() - 1);
    _slots[i] = slot;
}

void GameEventManager::Clear() {
    for (std::unique_ptr<IGenericObservable>& event : _events) {
        event->Clear();
        // Destroying an event inside its own Notify would free the list being walked.
        if (event->NotifyDepth() > 0) _graveyard.push_back(std::move(event));
    }
    _events.clear();
    std::fill(_slots.begin(), _slots.end(), Slot{});
    SweepGraveyard();
}

void GameEventManager::SweepGraveyard() {
    std::erase_if(_graveyard, [](const std::unique_ptr<IGenericObservable>& e) { return e->NotifyDepth() == 0; });
}
