// StoreSet: one object per type, made on first use and destroyed newest first; the per-run state an Application owns.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine {

/// Engine modules and the game keep the state of a run here instead of in statics: its owner (the Application)
/// decides how long that state lives, so a new owner starts clean. Lookups and creation may come from any thread;
/// the objects guard their own contents.
class StoreSet {
public:
    StoreSet() = default;
    ~StoreSet() { Clear(); }
    StoreSet(const StoreSet&) = delete;
    StoreSet& operator=(const StoreSet&) = delete;

    /// The object of type T, made with T's default constructor when missing.
    template <class T> T& Get() {
        const void* key = &typeid(T);
        if (void* found = LookupFirst(key)) return *static_cast<T*>(found);
        // Made outside the lock: T's constructor may ask for other stores. A plain new hands the object straight
        // to Insert, as a released std::unique_ptr would; naming that smart pointer for every store type made a
        // unit naming hundreds of them compile many times slower.
        return *static_cast<T*>(Insert(key, new T(), &DestroyAs<T>));
    }
    /// The object of type T when it was made, else nullptr.
    template <class T> T* Find() const { return static_cast<T*>(LookupFirst(&typeid(T))); }
    /// Destroys every object, newest first; one that a destructor asks for again is made anew and destroyed too.
    void Clear();
    /// Number of objects held.
    size_t Count() const;

private:
    template <class T> static void DestroyAs(void* object) { delete static_cast<T*>(object); }

    struct Entry {
        const void* key;
        void* object;
        void (*destroy)(void*);
    };
    /// One slot of the lookup table. A key, once written, stays for the set's life; its object is null while the
    /// key has no object.
    struct Slot {
        std::atomic<const void*> key{nullptr};
        std::atomic<void*> object{nullptr};
    };
    /// Enough for every type a run keeps; past that the rest are found through the locked index.
    static constexpr size_t SlotCount = 512;

    /// The table slot a key's probe starts at. Type descriptors are aligned: the low bits are dropped before the
    /// rest is spread over the table.
    static size_t FirstSlot(const void* key) {
        const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key)) >> 3;
        return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & (SlotCount - 1);
    }
    /// The first probe inline: most keys sit in their first slot, and stores are looked up many times a tick.
    void* LookupFirst(const void* key) const {
        const Slot& slot = (*_slots)[FirstSlot(key)];
        if (slot.key.load(std::memory_order_acquire) == key) return slot.object.load(std::memory_order_acquire);
        return Lookup(key);
    }
    void* Lookup(const void* key) const;
    /// Adds `object` under `key` and returns it; when another thread won the race, destroys `object` and returns
    /// the one already held.
    void* Insert(const void* key, void* object, void (*destroy)(void*));
    /// Sets the table's object of `key`, taking a slot for a new key; false when the table is full. Under the lock.
    bool Publish(const void* key, void* object);

    mutable std::mutex _mutex;
    std::vector<Entry> _entries;
    std::unordered_map<const void*, size_t> _index;
    /// Managers are looked up many times a tick, so reads go through an open-addressing table of atomics without
    /// the lock; writes stay under it and keep the index above as the authority.
    std::unique_ptr<std::array<Slot, SlotCount>> _slots = std::make_unique<std::array<Slot, SlotCount>>();
    /// Set once a key found no slot: a miss in the table must then ask the index.
    std::atomic<bool> _overflow{false};
};

} // namespace engine
