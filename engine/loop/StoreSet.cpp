// StoreSet: a type-keyed list in creation order, with an index for the lookups.
#include "engine/loop/StoreSet.h"

namespace engine {

void* StoreSet::Lookup(const void* key) const {
    std::lock_guard lock(mutex_);
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : entries_[it->second].object;
}

void* StoreSet::Insert(const void* key, void* object, void (*destroy)(void*)) {
    void* held = nullptr;
    {
        std::lock_guard lock(mutex_);
        auto it = index_.find(key);
        if (it == index_.end()) {
            index_.emplace(key, entries_.size());
            entries_.push_back({key, object, destroy});
            return object;
        }
        held = entries_[it->second].object;
    }
    // Another thread made it first; ours was never handed out.
    destroy(object);
    return held;
}

void StoreSet::Clear() {
    for (;;) {
        Entry last{};
        {
            std::lock_guard lock(mutex_);
            if (entries_.empty()) return;
            last = entries_.back();
            entries_.pop_back();
            index_.erase(last.key);
        }
        last.destroy(last.object);
    }
}

size_t StoreSet::Count() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

} // namespace engine
