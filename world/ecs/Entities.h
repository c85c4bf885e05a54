// Entities: one world's entity store: guids, the guid index and the live entities in creation order.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "world/ecs/EntityComponentIds.h"
#include "world/ecs/GuidMap.h"

class EcsContexts;
class Entity;

/// Owned by the world's EcsContexts. Only the contexts (the entity factories) create and destroy entities.
/// Guids count from 0 in every world, so the first entity of a world (the local player's character where
/// there is one) has guid 0.
class Entities {
public:
    explicit Entities(EcsContexts& contexts);
    Entities(const Entities&) = delete;
    Entities& operator=(const Entities&) = delete;

    /// Empties the index and the list.
    void Initialize();
    /// The next guid, then the counter advances.
    uint32_t GetNewGuid() { return _guidCounter++; }
    Entity* CreateEntity() { return CreateEntity(GetNewGuid()); }
    /// A new active entity from the pool; nullptr (error logged, the present entity untouched) when the guid
    /// is already in use.
    Entity* CreateEntity(uint32_t guid);
    /// Removes its components 37 down to 0, forgets it and returns it to the pool; nothing for an unknown guid.
    void DestroyEntity(uint32_t guid);
    Entity* FindEntity(uint32_t guid) const { return _index.Find(guid); }
    size_t GetEntityCount() const { return _entities.size() - _holes; }
    /// Makes room in the list and the guid index for `count` live entities at once.
    void Reserve(size_t count);
    /// The live entities in creation order.
    const std::vector<Entity*>& GetAllEntities() const {
        CloseUp();
        return _entities;
    }
    /// Fills `out` with the live entities, in list order, that carry the component (or all of `ids`); false
    /// with `out` empty when none does or the id list is empty.
    bool FindAllMatchingEntity(EntityComponentIds id, std::vector<Entity*>& out) const;
    bool FindAllMatchingEntity(std::span<const EntityComponentIds> ids, std::vector<Entity*>& out) const;
    /// Forgets every entity and restarts guids at 0. Entities still live are torn down first (their
    /// systems hear of it), so nothing stays borrowed from the pool.
    void Destroy();

private:
    /// Where `entity` (of guid `guid`) stands in the list, or the list's size.
    size_t Position(const Entity* entity, uint32_t guid) const;
    /// Drops the holes, keeping the order of the rest.
    void CloseUp() const;

    EcsContexts& _contexts;
    GuidMap _index;
    /// In creation order. A destroyed entity leaves a hole (null) where it stood, its guid kept beside it so the
    /// guids stay sorted; the holes are closed up in one pass once they are half the list (or when it is read):
    /// erasing in place shifted every entity made after it, at every destruction.
    mutable std::vector<Entity*> _entities;
    /// The guid of each entry of `_entities`, index for index, to find an entity without reading the others.
    mutable std::vector<uint32_t> _guids;
    mutable size_t _holes = 0;
    /// Where the entity destroyed last stood (0 once the list is closed up).
    mutable size_t _lastGone = 0;
    uint32_t _guidCounter = 0;
};
