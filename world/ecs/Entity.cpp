// Entity: slot bookkeeping; the component index (Components) does the listening.
#include "world/ecs/Entity.h"

#include <array>
#include <bit>
#include <string>

#include "engine/base/Log.h"
#include "world/ecs/Components.h"
#include "world/ecs/EcsContexts.h"

// Each slot has a storage place of its own.
static_assert([] {
    std::array<bool, EntityComponentCount> taken{};
    for (size_t id = 0; id < EntityComponentCount; ++id) {
        const size_t place = Entity::StoragePlace(static_cast<EntityComponentIds>(id));
        if (place >= EntityComponentCount || taken[place]) return false;
        taken[place] = true;
    }
    return true;
}());

uint32_t EntityComponent::GetEntityGuid() const { return _entity ? _entity->Guid() : Entity::EmptyGuid; }

EntityHandle::EntityHandle(const Entity* entity) {
    if (!entity) return;
    _entity = const_cast<Entity*>(entity);
    _guid = entity->Guid();
    _generation = entity->Generation();
}

Entity* EntityHandle::Get() const {
    if (!_entity || !_entity->GetActive() || _entity->Generation() != _generation || _entity->Guid() != _guid)
        return nullptr;
    return _entity;
}

Entity* Entity::SetEntity(uint32_t guid) {
    _guid = guid;
    _active = true;
    ++_generation;
    return this;
}

bool Entity::HasComponents(std::span<const EntityComponentIds> ids) const {
    for (EntityComponentIds id : ids)
        if (!Slot(id)) return false;
    return true;
}

EntityComponent* Entity::TakeComponent(EntityComponentIds id, WorldPooled* (*take)(WorldPool&)) {
    auto* component = static_cast<EntityComponent*>(take(_contexts->Pool()));
    if (!AddComponent(component, id)) {
        _contexts->Pool().Return(component);
        return nullptr;
    }
    return component;
}

EntityComponent* Entity::AddComponent(EntityComponent* component, EntityComponentIds id) {
    if (!component || !IsValidComponentId(id)) return nullptr;
    if (component->GetComponentId() != id) {
        // Each slot holds its own class only; the typed accessors rely on it.
        engine::Log::Error("Entity " + std::to_string(_guid) + ": a component of slot " +
                           std::to_string(static_cast<int32_t>(component->GetComponentId())) +
                           " cannot go into slot " + std::to_string(static_cast<int32_t>(id)));
        return nullptr;
    }
    EntityComponent*& slot = SlotRef(static_cast<size_t>(id));
    if (slot) return slot == component ? component : nullptr;
    slot = component;
    _componentBits |= uint64_t{1} << static_cast<size_t>(id);
    component->SetEntity(this);
    _contexts->GetComponents().OnAddComponent(*this, *component);
    return component;
}

void Entity::RemoveComponent(EntityComponentIds id) {
    if (!IsValidComponentId(id)) return;
    const size_t index = static_cast<size_t>(id);
    EntityComponent* component = SlotRef(index);
    const uint64_t bit = uint64_t{1} << index;
    if (!component || (_removing & bit)) return;
    _removing |= bit;
    _contexts->GetComponents().OnRemoveComponent(*this, *component);
    _removing &= ~bit;
    // A listener may have replaced the slot's content meanwhile; only what was removed goes back.
    if (SlotRef(index) == component) {
        SlotRef(index) = nullptr;
        _componentBits &= ~bit;
    }
    _contexts->Pool().Return(component);
}

void Entity::RemoveAllComponent() {
    // Only the filled slots, highest first, read afresh after each removal: a listener that fills a lower slot
    // meanwhile has it removed too, one that fills a higher slot does not, as a walk over every slot would do.
    for (size_t below = EntityComponentCount; below > 0;) {
        const uint64_t filled = _componentBits & ((uint64_t{1} << below) - 1);
        if (filled == 0) return;
        const size_t slot = 63 - static_cast<size_t>(std::countl_zero(filled));
        RemoveComponent(static_cast<EntityComponentIds>(slot));
        below = slot;
    }
}

void Entity::Reuse() {
    WorldPooled::Reuse();
    // Only filled slots hold anything (the bits follow the slots), and a destroyed entity has none: the slots'
    // lines are not written on every reuse.
    for (uint64_t filled = _componentBits; filled != 0; filled &= filled - 1)
        SlotRef(static_cast<size_t>(std::countr_zero(filled))) = nullptr;
    if (!_name.empty()) _name.clear();
    _guid = EmptyGuid;
    _removing = 0;
    _groupBits = 0;
    _componentBits = 0;
    _active = false;
}
