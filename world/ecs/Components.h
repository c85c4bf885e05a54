// Components: one world's component index: the components of each kind, and the groups that watch each kind.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "world/ecs/EntityComponentIds.h"

class Entity;
class EntityComponent;
class EntityGroup;

/// Owned by the world's EcsContexts; every entity of the world reports its adds and removes here.
class Components {
public:
    Components() = default;
    Components(const Components&) = delete;
    Components& operator=(const Components&) = delete;

    /// Lists the component, runs its OnAdd, then lets the groups watching its kind (in creation order) take
    /// the entity in when it now carries their whole list.
    void OnAddComponent(Entity& entity, EntityComponent& component);
    /// Unlists the component, runs its OnRemove, then the groups watching its kind drop the entity; the
    /// component is still in its slot throughout.
    void OnRemoveComponent(Entity& entity, EntityComponent& component);
    /// Makes room in every kind list for `entities` members of that kind, holes included.
    void Reserve(size_t entities);
    /// Registers a group with every kind of its list.
    void AddGroup(EntityGroup& group);
    void RemoveGroup(EntityGroup& group);
    /// The attached components of one kind, in the order they were added.
    const std::vector<EntityComponent*>& FindComponentList(EntityComponentIds id) const;
    /// Removals since the kind list was last closed up, for tests.
    size_t HoleCount(EntityComponentIds id) const;
    /// Fills `out` with the entities carrying every id, walking the shortest kind list (the earlier id on a
    /// tie); false with `out` empty when there is none or the list is empty.
    bool FindEntities(std::span<const EntityComponentIds> ids, std::vector<Entity*>& out) const;

private:
    /// A group watching a kind, with the two masks that decide, without calling it, that an add or a remove
    /// changes nothing for it: most groups watching a common kind (transform, info) are not the entity's.
    struct Watcher {
        EntityGroup* group;
        uint64_t bit;
        uint64_t needed;
    };

    /// Closes the holes of one kind list up, keeping the order, and renumbers what moved.
    void Compact(size_t index) const;
    /// The entity's groups among those with a bit watching the kind, told in creation order (the order of their
    /// bits), the masks read afresh after each so a group made meanwhile is told too: what the watcher list walk
    /// does, without visiting the many groups of a common kind that are not the entity's.
    void TellGroupsOfRemoval(Entity& entity, EntityComponent& component, size_t index);

    /// Per kind, in attachment order. A removed component leaves a hole (null) where it stood, found through the
    /// component's own index instead of a search, and the holes are closed up in one pass once they are as many
    /// as the members (or when the list is read): erasing in place shifted the rest at every removal.
    mutable std::array<std::vector<EntityComponent*>, EntityComponentCount> _components;
    mutable std::array<uint32_t, EntityComponentCount> _holes{};
    std::array<std::vector<Watcher>, EntityComponentCount> _groups;
    /// Per kind, the bits of the groups with a bit that watch it; and whether a group past the first 64 (no bit)
    /// watches it, which sends its adds and removes through the watcher list.
    std::array<uint64_t, EntityComponentCount> _watchBits{};
    std::array<bool, EntityComponentCount> _watchedWithoutBit{};
    /// The group of each bit.
    std::array<EntityGroup*, 64> _groupOfBit{};
};
