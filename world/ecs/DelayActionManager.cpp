// DelayActionManager: a small ordered entry list scanned once per tick; the callbacks wait in slots beside it.
#include "world/ecs/DelayActionManager.h"

#include <algorithm>
#include <cstdint>

#include "core/resources/ResourceManager.h"
#include "engine/base/Log.h"
#include "world/ecs/Entity.h"
#include "world/ecs/TickController.h"

namespace {
bool ActorGone(const EntityHandle& actor) { return !actor.IsEmpty() && !actor.Get(); }
} // namespace

void DelayActionManager::Initialize() {
    Clear();
    _currentTick = 0;
}

size_t DelayActionManager::KeyBucket(DelayActionKey key) {
    const uint64_t mixed = (reinterpret_cast<uintptr_t>(key.Target) ^ (uint64_t{key.Action} << 1)) *
                           uint64_t{0x9E3779B97F4A7C15};
    return static_cast<size_t>(mixed >> 58);
}

size_t DelayActionManager::FindPending(DelayActionKey key) const {
    if (_keyCounts[KeyBucket(key)] == 0) return SIZE_MAX;
    for (size_t i = 0; i < _pending.size(); ++i)
        if (_pending[i].key == key && !_pending[i].dead) return i;
    return SIZE_MAX;
}

void DelayActionManager::Retire(Entry& entry) {
    --_keyCounts[KeyBucket(entry.key)];
    _freeSlots.push_back(entry.slot);
}

void DelayActionManager::Drop(size_t index) {
    Entry& entry = _pending[index];
    Payload& payload = _payloads[entry.slot];
    payload.action.Reset();
    payload.actor = {};
    Retire(entry);
    if (_running) {
        entry.dead = true;
        ++_deadCount;
    } else {
        _pending.erase(_pending.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

bool DelayActionManager::HasDelayAction(DelayActionKey key) const { return FindPending(key) != SIZE_MAX; }

DelayActionKey DelayActionManager::AddDelayAction(DelayActionKey key, ActionDelegate action, int32_t delayTick,
                                                  EntityHandle actor) {
    if (const size_t at = FindPending(key); at != SIZE_MAX) {
        if (!ActorGone(_payloads[_pending[at].slot].actor)) return key;
        // The entity the entry was for is gone; its key now belongs to whoever schedules it next.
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
    _payloads[slot].action = std::move(action);
    _payloads[slot].actor = actor;
    _pending.push_back({key, _currentTick + delayTick, slot, false});
    ++_keyCounts[KeyBucket(key)];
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
    // Entries a run took stay listed until its end while its callbacks schedule more: room for both.
    _pending.reserve(count * 2);
    _payloads.reserve(count * 2);
    _freeSlots.reserve(count * 2);
}

void DelayActionManager::Execute() {
    const ResourceManager::FolderNoticeHold notices;
    ++_currentTick;
    _running = true;
    // Entries made by the callbacks land past this limit and wait for the next run; a Clear sets it to 0.
    _runLimit = _pending.size();
    for (size_t i = 0; i < _runLimit; ++i) {
        // Read by index each time: a callback that schedules may grow the list and move it.
        Entry& entry = _pending[i];
        if (entry.dead || entry.due > _currentTick) continue;
        entry.dead = true;
        ++_deadCount;
        // Moved out before it runs: the slot is free at once, and a callback that schedules may take it.
        Payload& payload = _payloads[entry.slot];
        ActionDelegate action = std::move(payload.action);
        const bool gone = ActorGone(payload.actor);
        payload.actor = {};
        Retire(entry);
        if (gone || !action) continue;
        try {
            action();
        } catch (const std::exception& e) {
            engine::Log::Exception(e, "delayed action");
        } catch (...) {
            engine::Log::Exception("unknown exception", "delayed action");
        }
    }
    _running = false;
    _runLimit = 0;
    if (_deadCount > 0) {
        std::erase_if(_pending, [](const Entry& e) { return e.dead; });
        _deadCount = 0;
    }
}

void DelayActionManager::Clear() {
    _pending.clear();
    _deadCount = 0;
    _payloads.clear();
    _freeSlots.clear();
    _keyCounts.fill(0);
    _runLimit = 0;
}
