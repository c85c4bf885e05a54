// StoreSet: a type-keyed list in creation order, with an index for the writes and a lock-free table for the reads.
#include "engine/loop/StoreSet.h"

#include <cstdint>

namespace engine {

void* StoreSet::Lookup(const void* key) const {
    static_assert((SlotCount & (SlotCount - 1)) == 0, "the probe wraps with a mask");
    const auto& slots = *_slots;
    for (size_t i = FirstSlot(key), probes = 0; probes < SlotCount; ++probes, i = (i + 1) & (SlotCount - 1)) {
        const void* held = slots[i].key.load(std::memory_order_acquire);
        if (held == key) return slots[i].object.load(std::memory_order_acquire);
        if (!held) break;
    }
    if (!_overflow.load(std::memory_order_acquire)) return nullptr;
    std::lock_guard lock(_mutex);
    auto it = _index.find(key);
    return it == _index.end() ? nullptr : _entries[it->second].object;
}

bool StoreSet::Publish(const void* key, void* object) {
    auto& slots = *_slots;
    for (size_t i = FirstSlot(key), probes = 0; probes < SlotCount; ++probes, i = (i + 1) & (SlotCount - 1)) {
        const void* held = slots[i].key.load(std::memory_order_relaxed);
        if (held && held != key) continue;
        // The object before the key: a reader that sees the key sees its object (or, for a key being cleared, null).
        slots[i].object.store(object, std::memory_order_release);
        if (!held) slots[i].key.store(key, std::memory_order_release);
        return true;
    }
    if (object) _overflow.store(true, std::memory_order_release);
    return false;
}

void* StoreSet::Insert(const void* key, void* object, void (*destroy)(void*)) {
    void* held = nullptr;
    {
        std::lock_guard lock(_mutex);
        auto it = _index.find(key);
        if (it == _index.end()) {
            _index.emplace(key, _entries.size());
            _entries.push_back({key, object, destroy});
            Publish(key, object);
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
            Publish(last.key, nullptr);
        }
        last.destroy(last.object);
    }
}

size_t StoreSet::Count() const {
    std::lock_guard lock(_mutex);
    return _entries.size();
}

} // namespace engine
