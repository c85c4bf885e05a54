// EntityGroup: the entities that carry every component of one trigger list, and the systems that watch them.
#pragma once

#include <cstddef>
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
    void Reserve(size_t count) {
        _entities.reserve(count);
        _stamps.reserve(count);
    }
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
    /// Where the member that left last stood in the list (SIZE_MAX before any left). A system's list holds the
    /// group's members in the same order, so its own removal looks there first.
    size_t RemovedAt() const { return _removedAt; }
    /// The slot bits an entity needs to belong (every bit set when the list names no slot, which nothing fills).
    uint64_t NeededComponentBits() const { return _needed; }

private:
    /// Where a member stands in the list (its size when it is not there).
    size_t Find(const Entity& entity) const;
    /// Numbers the members 0, 1, ... again once the stamps would wrap.
    void Restamp();

    EntityFilter _filter;
    /// Bit of the entity's group mask, or no bit past the first 64 groups of a world.
    uint64_t _bit;
    uint64_t _needed = 0;
    /// The group's creation number (which of an entity's join stamps is this group's, below 64).
    uint32_t _index;
    std::vector<Entity*> _entities;
    /// Beside `_entities` while the group has a bit: the stamp each member joined under, rising.
    std::vector<uint32_t> _stamps;
    uint32_t _nextStamp = 0;
    size_t _removedAt = SIZE_MAX;
    std::vector<IEntitySystem*> _listeners;
};
