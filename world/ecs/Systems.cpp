// Systems: slot storage, the guarded tick, and deferred release of systems destroyed mid-tick.
#include "world/ecs/Systems.h"

#include <string>

#include "engine/base/Log.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/EntityGroup.h"
#include "world/ecs/ReactiveSystem.h"

Systems::~Systems() = default;

IEntitySystem* Systems::GetSystem(EntitySystemIds id) const {
    return IsValidSystemId(id) ? _slots[static_cast<size_t>(id)].get() : nullptr;
}

void Systems::Store(std::unique_ptr<IEntitySystem> system) {
    const EntitySystemIds id = system->GetSystemId();
    if (!IsValidSystemId(id)) {
        engine::Log::Error("Systems: a system names no slot (" + std::to_string(static_cast<int32_t>(id)) + ")");
        Retire(std::move(system));
        return;
    }
    auto& slot = _slots[static_cast<size_t>(id)];
    if (slot) {
        // The replaced system stops listening to its group before it goes.
        slot->Clear();
        Retire(std::move(slot));
    }
    slot = std::move(system);
}

void Systems::Retire(std::unique_ptr<IEntitySystem> system) {
    if (!system) return;
    if (auto* reactive = dynamic_cast<ReactiveSystem*>(system.get()); reactive && reactive->GetGroup())
        reactive->GetGroup()->RemoveListener(*reactive);
    if (_updating)
        _retired.push_back(std::move(system));
    // Otherwise it is dropped here.
}

void Systems::DestroySystem(EntitySystemIds id) {
    if (!IsValidSystemId(id)) return;
    auto& slot = _slots[static_cast<size_t>(id)];
    if (!slot) return;
    slot->Clear();
    Retire(std::move(slot));
}

void Systems::Update() {
    _updating = true;
    for (size_t i = 0; i < EntitySystemCount; ++i) {
        IEntitySystem* system = _slots[i].get();
        if (!system) continue;
        engine::Log::Guarded([i] { return "world system " + std::to_string(i); }, [system] { system->Execute(); });
    }
    _updating = false;
    _retired.clear();
}

void Systems::Destroy() {
    for (size_t i = 0; i < EntitySystemCount; ++i) DestroySystem(static_cast<EntitySystemIds>(i));
    // Never initialised, so bound to nothing: simply dropped.
    for (auto& spare : _prepared) spare.reset();
}

void Systems::ReserveFor(IEntitySystem& system, size_t entities) {
    system.Reserve(entities);
    EntityGroup* group = _contexts.FindGroup(system.GetTriggerComponentIds());
    if (!group) return;
    // Every prepared system of this group may join it in one battle (a clear and a fail both), so room for all.
    size_t joining = 0;
    for (const auto& spare : _prepared)
        if (spare && _contexts.FindGroup(spare->GetTriggerComponentIds()) == group) ++joining;
    group->ReserveListeners(joining);
}
