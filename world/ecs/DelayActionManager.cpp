// DelayActionManager: a small ordered entry list scanned once per tick; the callbacks wait in slots beside it,
// found by key through an open-addressing index.
#include "world/ecs/DelayActionManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/resources/ResourceManager.h"
#include "engine/base/Log.h"
#include "world/ecs/CloseUp.h"
#include "world/ecs/Entity.h"
#include "world/ecs/TickController.h"

namespace {
bool ActorGone(const EntityHandle& actor) { return !actor.IsEmpty() && !actor.Get(); }
} // namespace

void DelayActionManager::Initialize() {
    Clear();
    _currentTick = 0;
}

size_t DelayActionManager::KeyHash(DelayActionKey key) {
    const uint64_t mixed = (reinterpret_cast<uintptr_t>(key.Target) ^ (uint64_t{key.Action} << 1)) *
                           uint64_t{0x9E3779B97F4A7C15};
    return static_cast<size_t>(mixed >> 32);
}

size_t DelayActionManager::FindPending(DelayActionKey key, size_t* emptyCell) const {
    if (_indexed == 0) return SIZE_MAX;
    const size_t mask = _index.size() - 1;
    size_t at = KeyHash(key) & mask;
    for (; _index[at] != 0; at = (at + 1) & mask) {
        const Payload& payload = _payloads[_index[at] - 1];
        if (payload.key == key) return payload.entry;
    }
    if (emptyCell) *emptyCell = at;
    return SIZE_MAX;
}

void DelayActionManager::RebuildIndex(size_t count) {
    size_t cells = 16;
    while (cells < count * 2) cells *= 2;
    _index.assign(cells, 0);
    _indexed = 0;
    for (const Entry& entry : _pending)
        if (!entry.dead) IndexSlot(entry.slot);
}

void DelayActionManager::IndexSlot(uint32_t slot, size_t emptyCell) {
    if ((_indexed + 1) * 2 > _index.size()) {
        // The slot's entry is listed already, so the rebuild files it with the others.
        RebuildIndex(std::max<size_t>(_indexed + 1, _index.size()));
        return;
    }
    size_t at = emptyCell;
    if (at == SIZE_MAX) {
        const size_t mask = _index.size() - 1;
        at = KeyHash(_payloads[slot].key) & mask;
        while (_index[at] != 0) at = (at + 1) & mask;
    }
    _index[at] = slot + 1;
    ++_indexed;
}

void DelayActionManager::UnindexSlot(uint32_t slot) {
    const size_t mask = _index.size() - 1;
    size_t hole = KeyHash(_payloads[slot].key) & mask;
    while (_index[hole] != slot + 1) hole = (hole + 1) & mask;
    _index[hole] = 0;
    --_indexed;
    // Backward shift: a later cell of the same run moves into the hole unless its home lies after the hole.
    for (size_t at = (hole + 1) & mask; _index[at] != 0; at = (at + 1) & mask) {
        const size_t home = KeyHash(_payloads[_index[at] - 1].key) & mask;
        const bool stays = hole <= at ? (hole < home && home <= at) : (hole < home || home <= at);
        if (stays) continue;
        _index[hole] = _index[at];
        _index[at] = 0;
        hole = at;
    }
}

void DelayActionManager::RenumberFrom(size_t from) {
    // A dead entry's slot may already serve a live one.
    for (size_t i = from; i < _pending.size(); ++i)
        if (!_pending[i].dead) _payloads[_pending[i].slot].entry = static_cast<uint32_t>(i);
}

void DelayActionManager::Retire(Entry& entry) {
    UnindexSlot(entry.slot);
    _freeSlots.push_back(entry.slot);
}

void DelayActionManager::Drop(size_t index) {
    Entry& entry = _pending[index];
    Payload& payload = _payloads[entry.slot];
    payload.action.Reset();
    payload.actor = {};
    Retire(entry);
    entry.dead = true;
    _dues[index] = INT32_MAX;
    ++_deadCount;
    // A run under way needs its indices to hold; otherwise the list is closed up once it is half dead.
    if (!_running) CompactIfHalfDead();
}

void DelayActionManager::CompactIfHalfDead() {
    if (_deadCount * 2 <= _pending.size()) return;
    CloseUpTogether(_pending, _dues, [this](size_t i) { return _pending[i].dead; });
    _deadCount = 0;
    RenumberFrom(0);
}

bool DelayActionManager::HasDelayAction(DelayActionKey key) const { return FindPending(key) != SIZE_MAX; }

DelayActionKey DelayActionManager::AddDelayAction(DelayActionKey key, ActionDelegate action, int32_t delayTick,
                                                  EntityHandle actor) {
    // The probe that finds no pending entry of the key ends at the cell the key is filed in.
    size_t emptyCell = SIZE_MAX;
    if (const size_t at = FindPending(key, &emptyCell); at != SIZE_MAX) {
        if (!ActorGone(_payloads[_pending[at].slot].actor)) return key;
        // The entity the entry was for is gone; its key now belongs to whoever schedules it next (the drop moves
        // the index's cells, so the key's cell is probed for afresh).
        Drop(at);
    }
    uint32_t slot;
    if (!_freeSlots.empty()) {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(_payloads.size());
        _payloads.emplace_back();
    }
    Payload& payload = _payloads[slot];
    payload.action = std::move(action);
    payload.actor = actor;
    payload.key = key;
    payload.entry = static_cast<uint32_t>(_pending.size());
    _pending.push_back({slot, false});
    _dues.push_back(_currentTick + delayTick);
    IndexSlot(slot, emptyCell);
    return key;
}

DelayActionKey DelayActionManager::AddDelayAction(DelayActionKey key, ActionDelegate action, float delaySecond,
                                                  EntityHandle actor) {
    return AddDelayAction(key, std::move(action), TickController::SecondToTick(delaySecond), actor);
}

void DelayActionManager::RemoveDelayAction(DelayActionKey key) {
    if (const size_t at = FindPending(key); at != SIZE_MAX) Drop(at);
}

void DelayActionManager::Reserve(size_t count) {
    // Entries run or dropped stay listed until they are half the list, while more are scheduled: room for
    // twice the live entries and as many again.
    _pending.reserve(count * 4);
    _dues.reserve(count * 4);
    _payloads.reserve(count * 2);
    _freeSlots.reserve(count * 2);
    if (_index.size() < count * 4) RebuildIndex(count * 2);
}

void DelayActionManager::Execute() {
    const ResourceManager::FolderNoticeHold notices;
    ++_currentTick;
    _running = true;
    // Entries made by the callbacks land past this limit and wait for the next run; a Clear sets it to 0.
    _runLimit = _pending.size();
    for (size_t i = NextDueEntry(0); i < _runLimit; i = NextDueEntry(i + 1)) {
        // Read by index each time: a callback that schedules may grow the list and move it.
        Entry& entry = _pending[i];
        entry.dead = true;
        _dues[i] = INT32_MAX;
        ++_deadCount;
        // Moved out before it runs: the slot is free at once, and a callback that schedules may take it.
        Payload& payload = _payloads[entry.slot];
        ActionDelegate action = std::move(payload.action);
        const bool gone = ActorGone(payload.actor);
        payload.actor = {};
        Retire(entry);
        if (gone || !action) continue;
        engine::Log::Guarded("delayed action", action);
    }
    _running = false;
    _runLimit = 0;
    // Entries run or dropped stay listed, skipped by the runs, until they are half the list: closing the list up
    // renumbers every callback slot, which a run would otherwise do every tick.
    CompactIfHalfDead();
}

size_t DelayActionManager::NextDueEntry(size_t from) const {
    const int32_t* dues = _dues.data();
    const int32_t tick = _currentTick;
    const size_t limit = _runLimit;
    size_t i = from;
    // Eight at a time without a branch per entry; the block with a due one is then walked to it.
    for (; i + 8 <= limit; i += 8) {
        bool any = false;
        for (size_t k = 0; k < 8; ++k) any |= dues[i + k] <= tick;
        if (any) break;
    }
    for (; i < limit; ++i)
        if (dues[i] <= tick) return i;
    return limit;
}

void DelayActionManager::Clear() {
    _pending.clear();
    _dues.clear();
    _deadCount = 0;
    _payloads.clear();
    _freeSlots.clear();
    std::fill(_index.begin(), _index.end(), 0u);
    _indexed = 0;
    _runLimit = 0;
}
