// DelayActionManager: a linear pending list scanned once per tick; an entry is taken out just before it runs.
#include "world/ecs/DelayActionManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "world/ecs/Entity.h"
#include "world/ecs/TickController.h"

namespace {
bool ActorGone(const EntityHandle& actor) { return !actor.IsEmpty() && !actor.Get(); }
} // namespace

void DelayActionManager::Initialize() {
    _pending.clear();
    _takenCount = 0;
    _runList.clear();
    _currentTick = 0;
}

DelayAction* DelayActionManager::FindPending(DelayActionKey key) {
    for (DelayAction& entry : _pending)
        if (entry._key == key && !entry._taken) return &entry;
    return nullptr;
}

const DelayAction* DelayActionManager::FindPending(DelayActionKey key) const {
    for (const DelayAction& entry : _pending)
        if (entry._key == key && !entry._taken) return &entry;
    return nullptr;
}

DelayAction* DelayActionManager::FindSerial(uint64_t serial) {
    auto it = std::lower_bound(_pending.begin(), _pending.end(), serial,
                               [](const DelayAction& e, uint64_t s) { return e._serial < s; });
    return it != _pending.end() && it->_serial == serial && !it->_taken ? &*it : nullptr;
}

bool DelayActionManager::HasDelayAction(DelayActionKey key) const { return FindPending(key) != nullptr; }

DelayActionKey DelayActionManager::AddDelayAction(DelayActionKey key, ActionDelegate action, int32_t delayTick,
                                                  EntityHandle actor) {
    if (DelayAction* pending = FindPending(key)) {
        if (!ActorGone(pending->_actor)) return pending->_key;
        // The entity the entry was for is gone; its key now belongs to whoever schedules it next.
        RemoveDelayAction(key);
    }
    DelayAction& entry = _pending.emplace_back();
    entry._key = key;
    entry._action = std::move(action);
    entry._startTime = _currentTick;
    entry._delayTime = delayTick;
    entry._actor = actor;
    entry._serial = _nextSerial++;
    return key;
}

DelayActionKey DelayActionManager::AddDelayAction(DelayActionKey key, ActionDelegate action, float delaySecond,
                                                  EntityHandle actor) {
    return AddDelayAction(key, std::move(action), TickController::SecondToTick(delaySecond), actor);
}

void DelayActionManager::RemoveDelayAction(DelayActionKey key) {
    auto it = std::find_if(_pending.begin(), _pending.end(),
                           [&](const DelayAction& e) { return e._key == key && !e._taken; });
    if (it != _pending.end()) _pending.erase(it);
}

void DelayActionManager::Reserve(size_t count) {
    // Entries a run took stay listed until its end while its callbacks schedule more: room for both.
    _pending.reserve(count * 2);
    _runList.reserve(count);
}

void DelayActionManager::Execute() {
    ++_currentTick;
    _runList.clear();
    for (const DelayAction& entry : _pending)
        if (entry.GetActionTime() <= _currentTick) _runList.push_back(entry._serial);
    for (size_t i = 0; i < _runList.size(); ++i) {
        // Null when removed by an earlier callback of this run.
        DelayAction* entry = FindSerial(_runList[i]);
        if (!entry) continue;
        // Moved out before it runs: a callback that schedules may grow the list and move the entries.
        ActionDelegate action = std::move(entry->_action);
        const bool gone = ActorGone(entry->_actor);
        entry->_taken = true;
        ++_takenCount;
        if (gone || !action) continue;
        try {
            action();
        } catch (const std::exception& e) {
            engine::Log::Exception(e, "delayed action");
        } catch (...) {
            engine::Log::Exception("unknown exception", "delayed action");
        }
    }
    _runList.clear();
    if (_takenCount > 0) {
        std::erase_if(_pending, [](const DelayAction& e) { return e._taken; });
        _takenCount = 0;
    }
}

void DelayActionManager::Clear() {
    _pending.clear();
    _takenCount = 0;
    _runList.clear();
}
