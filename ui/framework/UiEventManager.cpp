// The UI event bus: clearing keeps dropped events alive until the next clear.
#include "ui/framework/UiEventManager.h"

void UiEventManager::Clear() {
    _retired.clear();
    for (auto& [type, event] : _events) {
        event->Clear();
        _retired.push_back(std::move(event));
    }
    _events.clear();
    // Delegators of dropped events are free again; a notification running now only reads their copies.
    for (auto& [type, all] : _pool) {
        auto& free = _free[type];
        free.clear();
        for (auto& d : all) free.push_back(d.get());
    }
}
