// StoreSet: a type-keyed list in creation order, with an index for the lookups.
#include "engine/loop/StoreSet.h"

namespace engine {

void* StoreSet::Lookup(const void* key) const {
    std::lock_guard lock(_mutex);
    auto it = _index.find(key);
    return it == _index.end() ? nullptr : _entries[it->second].object;
}

void* StoreSet::Insert(const void* key, void* object, void (*destroy)(void*)) {
    void* held = nullptr;
    {
        std::lock_guard lock(_mutex);
        auto it = _index.find(key);
        if (it == _index.end()) {
            _index.emplace(key, _entries.size());
            _entries.push_back({key, object, destroy});
            return object;
        }
        held = _entries[it->second].object;
    }
    // Another thread made it first; ours was never handed out.
    destroy(object);
    return held;
}

void StoreSet::Clear() {
    for (;;) {
        Entry last{};
        {
            std::lock_guard lock(_mutex);
            if (_entries.empty()) return;
            last = _entries.back();
            _entries.pop_back();
            _index.erase(last.key);
        }
        last.destroy(last.object);
    }
}

size_t StoreSet::Count() const {
    std::lock_guard lock(_mutex);
    return _entries.size();
}

} // namespace engine
