// EntityGroup: the entities that carry every component of one trigger list, and the systems that watch them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "world/ecs/EntityFilter.h"

class Entity;
class EntityComponent;
class IEntitySystem;

/// Owned by its world's EcsContexts; systems with the same trigger list share one group. Members are kept in
/// the order they joined. Listeners hear entries and exits in the order they were added (the order the world
/// created its systems).
class EntityGroup {
public:
    /// `index` is the group's creation number in its world.
    EntityGroup(std::span<const EntityComponentIds> ids, uint32_t index);
    EntityGroup(const EntityGroup&) = delete;
    EntityGroup& operator=(const EntityGroup&) = delete;

    const std::vector<Entity*>& GetEntities() const { return _entities; }
    const std::vector<EntityComponentIds>& GetAllOfComponents() const { return _filter.AllOfComponents(); }
    const EntityFilter& Filter() const { return _filter; }
    bool Contains(const Entity& entity) const;
    /// Appends the entity unless it is a member; true when it joined.
    bool Add(Entity& entity);
    /// Drops the entity if it is a member; true when it left.
    bool Remove(Entity& entity);
    /// Makes room for `count` members.
    void Reserve(size_t count) { _entities.reserve(count); }
    /// Makes room for `more` listeners beyond those present.
    void ReserveListeners(size_t more) { _listeners.reserve(_listeners.size() + more); }
    /// Adds a listener of entries and exits (the system's OnAddEntity and OnRemoveEntity).
    void AddListener(IEntitySystem& system);
    /// Drops a listener (a system that is destroyed).
    void RemoveListener(IEntitySystem& system);
    /// Called by the component index after `component` was attached to `entity`.
    void OnAddComponent(Entity& entity, EntityComponent& component);
    /// Called by the component index while `component` is still attached to `entity`.
    void OnRemoveComponent(Entity& entity, EntityComponent& component);
    bool IsCollect(std::span<const EntityComponentIds> ids) const { return _filter.IsCollect(ids); }
    /// The group's bit in the members' group mask; 0 past the first 64 groups of a world.
    uint64_t Bit() const { return _bit; }
    /// The slot bits an entity needs to belong (every bit set when the list names no slot, which nothing fills).
    uint64_t NeededComponentBits() const { return _needed; }

private:
    EntityFilter _filter;
    /// Bit of the entity's group mask, or no bit past the first 64 groups of a world.
    uint64_t _bit;
    uint64_t _needed = 0;
    std::vector<Entity*> _entities;
    std::vector<IEntitySystem*> _listeners;
};
