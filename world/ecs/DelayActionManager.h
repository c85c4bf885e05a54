// DelayActionManager: callbacks run a given number of world ticks later, just before the tick they fall due.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/singleton/MonoSingleton.h"
#include "world/ecs/EntityHandle.h"
#include "world/ecs/InplaceFunction.h"

/// The identity of a scheduled callback: the object it acts on and which of its actions it is. At most one
/// entry is pending per key; scheduling a key again while it is pending changes nothing.
struct DelayActionKey {
    const void* Target = nullptr;
    uintptr_t Action = 0;
    bool operator==(const DelayActionKey&) const = default;

    /// The key of member function `Method` on `target`.
    template <auto Method, class T>
    static DelayActionKey Of(const T* target) {
        return {target, reinterpret_cast<uintptr_t>(&MethodTag<Method>::Tag)};
    }
    /// The key of action number `id` of `target` (the numbers are the caller's own, one per kind of action).
    static DelayActionKey Of(const void* target, uint32_t id) { return {target, id}; }

private:
    template <auto Method>
    struct MethodTag {
        static constexpr char Tag = 0;
    };
};

/// A scheduled callback; it must fit InplaceFunction's buffer, so scheduling never allocates.
using ActionDelegate = InplaceFunction<void(), 48>;

/// One for the run (MonoSingleton); the world driver initialises it for each world, runs it just before every
/// world tick and clears it when the world goes. Counts in its own ticks: during world tick n it reads n + 1,
/// so an entry made then with delay d >= 1 runs just before tick n + d (d <= 0: just before tick n + 1).
/// An entry scheduled for an entity does not run once that entity has been destroyed (its pooled object may
/// already serve another entity). Main thread only; a run allocates nothing once warm.
class DelayActionManager : public MonoSingleton<DelayActionManager> {
public:
    /// Empty lists, tick 0.
    void Initialize();
    /// Schedules `action` under `key` after `delayTick` ticks; the key of the pending entry when one exists
    /// (first scheduling wins), else `key`. An entry whose actor is gone no longer blocks its key.
    DelayActionKey AddDelayAction(DelayActionKey key, ActionDelegate action, int32_t delayTick,
                                  EntityHandle actor = {});
    /// The same with the delay in seconds, turned into ticks as TickController::SecondToTick does.
    DelayActionKey AddDelayAction(DelayActionKey key, ActionDelegate action, float delaySecond,
                                  EntityHandle actor = {});
    /// Schedules member function `Method` of `target` (the key is the pair).
    template <auto Method, class T>
    DelayActionKey AddDelayAction(T* target, int32_t delayTick, EntityHandle actor = {}) {
        return AddDelayAction(DelayActionKey::Of<Method>(target), [target] { (target->*Method)(); }, delayTick,
                              actor);
    }
    /// Drops the pending entry of `key`, if any.
    void RemoveDelayAction(DelayActionKey key);
    bool HasDelayAction(DelayActionKey key) const;
    /// One run: the tick advances by one, then every entry due by it runs in the order the entries were made.
    /// Entries made during the run are examined in the next run at the earliest. A callback that throws is
    /// logged and the run goes on.
    void Execute();
    /// Makes room for `count` entries pending at once, so scheduling within that allocates nothing.
    void Reserve(size_t count);
    /// Drops every pending entry; the tick keeps its value.
    void Clear();
    int32_t GetCurrentTick() const { return _currentTick; }
    size_t GetPendingCount() const { return _pending.size() - _deadCount; }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    /// An entry of the pending list, kept apart from the callbacks so the list fits in a few cache lines: where
    /// its callback waits (the key, for first-wins, waits with it) and whether it is still pending; its due tick
    /// is in `_dues`.
    struct Entry {
        uint32_t slot = 0;
        /// Run or removed: no longer pending; dropped when the list is next closed up.
        bool dead = false;
    };
    /// A callback and the entity it was scheduled for; an entry names its slot by number, so entries come and go
    /// without moving the callbacks. A slot in use also knows its key and where its entry stands in `_pending`.
    struct Payload {
        ActionDelegate action;
        EntityHandle actor;
        DelayActionKey key;
        uint32_t entry = 0;
    };

    /// Index in `_pending` of the live entry of `key`, or SIZE_MAX; then, when the index was probed, `emptyCell`
    /// (if given) is the empty cell the probe ended at, where the key would be filed.
    size_t FindPending(DelayActionKey key, size_t* emptyCell = nullptr) const;
    static size_t KeyHash(DelayActionKey key);
    /// Ends a live entry's life: its key leaves the index and its callback slot is freed.
    void Retire(Entry& entry);
    /// Drops the entry at `index`: marked dead, the list closed up later.
    void Drop(size_t index);
    /// Closes the list up, keeping the order, once dead entries are more than half of it.
    void CompactIfHalfDead();
    /// Files the live entry of callback slot `slot` under its key (in `emptyCell` when the caller's probe for the key
    /// found it, SIZE_MAX to probe); grows the index when it fills up.
    void IndexSlot(uint32_t slot, size_t emptyCell = SIZE_MAX);
    /// Takes the key of slot `slot` out of the index.
    void UnindexSlot(uint32_t slot);
    /// Sizes the index for `count` live keys (a power of two at least twice that) and files every live entry.
    void RebuildIndex(size_t count);
    /// Tells each callback slot from `from` on where its entry stands now.
    void RenumberFrom(size_t from);

    /// The first entry at or after `from`, below the run's limit, that is due by the current tick (the limit
    /// when none is).
    size_t NextDueEntry(size_t from) const;

    /// Entries in the order they were made.
    std::vector<Entry> _pending;
    /// Beside `_pending`, index for index: each live entry's due tick, INT32_MAX for a dead one. A run looks for
    /// the due ones here, a few bytes an entry checked several at a time, instead of reading every entry.
    std::vector<int32_t> _dues;
    /// Dead entries in `_pending`.
    size_t _deadCount = 0;
    /// The live keys, by open addressing with linear probing: callback slot + 1 per cell, 0 for an empty cell.
    /// Nearly every key scheduled is new, and a world of many fighters keeps hundreds pending: a look-up walks a
    /// cell or two instead of the whole list.
    std::vector<uint32_t> _index;
    size_t _indexed = 0;
    /// Callback slots; `_freeSlots` lists the unused ones (reused last in first out).
    std::vector<Payload> _payloads;
    std::vector<uint32_t> _freeSlots;
    /// While a run is under way: how many entries it examines (those made before it began); Clear ends it.
    bool _running = false;
    size_t _runLimit = 0;
    int32_t _currentTick = 0;
};
