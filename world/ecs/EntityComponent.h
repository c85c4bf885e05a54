// EntityComponent: the base of every component kind, and EntityComponentOf<Id>, which ties a class to its slot.
#pragma once

#include <cstdint>

#include "world/ecs/EntityComponentIds.h"
#include "world/ecs/WorldPool.h"

class Entity;

/// A pooled piece of entity data, owned by its entity's slot while attached. `OnAdd` runs each time it is
/// attached (after the component index listed it, before any group tests the entity), `OnRemove` each time it
/// is detached (while still in its slot); concrete classes reset and release their own state there.
class EntityComponent : public WorldPooled {
public:
    /// The id of the base class itself: no slot.
    static constexpr EntityComponentIds ComponentId = EntityComponentIds::MAX;

    explicit EntityComponent(EntityComponentIds id) : _componentId(id) {}

    /// The slot this class lives in.
    EntityComponentIds GetComponentId() const { return _componentId; }
    /// The entity whose slot holds it (set when it is put into the slot).
    Entity* GetEntity() const { return _entity; }
    /// That entity's guid; the empty guid when unattached.
    uint32_t GetEntityGuid() const;
    void SetEntity(Entity* entity) { _entity = entity; }
    virtual void SetEnable(bool enable) { _enable = enable; }
    bool GetEnable() const { return _enable; }
    virtual void OnAdd() {}
    virtual void OnRemove() {}

    void Reuse() override {
        WorldPooled::Reuse();
        _entity = nullptr;
        _enable = true;
    }

private:
    friend class Components;
    EntityComponentIds _componentId;
    Entity* _entity = nullptr;
    /// Where the world's component index lists it among its kind, while attached.
    uint32_t _kindIndex = 0;
    bool _enable = true;
};

/// Base of a concrete component class: `class HpComponent : public EntityComponentOf<EntityComponentIds::Hp>`.
/// The class-level `ComponentId` is what the entity's accessor templates index with.
template <EntityComponentIds Id>
class EntityComponentOf : public EntityComponent {
    static_assert(IsValidComponentId(Id), "a component class lives in one of the 38 slots");

public:
    static constexpr EntityComponentIds ComponentId = Id;
    EntityComponentOf() : EntityComponent(Id) {}
};
