// EcsContexts: one world's framework objects: pool, groups, entity store, component index, systems, factories.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "world/ecs/EntityComponentIds.h"
#include "world/ecs/WorldPool.h"

class AreaEffectContext;
class BuffFactory;
class BuildingContext;
class Components;
class Entities;
class EntityGroup;
class MonsterContext;
class NpcContext;
class PetContext;
class PlayerContext;
class ProjectileContext;
class SkillContext;
class Systems;
class VisualEffectContext;

/// Owned by its EntityWorld and dropped when the world is cleared; everything pooled in a world comes from its
/// pool and dies with it. Built in this order: pool, group cache, entities, components, systems, then the
/// factories Player, Monster, Pet, Npc, Building, Projectile, AreaEffect, VisualEffect, Skill, and the buff
/// factory (whose buff numbering therefore restarts with every world).
class EcsContexts {
public:
    /// First ability guid of a run (ability guids are unique for the run, never reset).
    static constexpr uint32_t DEFAULT_ABILITY_GUID = 10000;

    EcsContexts();
    EcsContexts(const EcsContexts&) = delete;
    EcsContexts& operator=(const EcsContexts&) = delete;
    ~EcsContexts();

    WorldPool& Pool() { return _pool; }
    Entities& GetEntities() { return *_entities; }
    Components& GetComponents() { return *_components; }
    Systems& GetSystems() { return *_systems; }

    /// The group of exactly this trigger list (same ids, same order), made and seeded with the entities that
    /// already carry them on first request.
    EntityGroup& GetGroup(std::span<const EntityComponentIds> ids);
    /// The cached group of exactly this list, or nullptr.
    EntityGroup* FindGroup(std::span<const EntityComponentIds> ids) const;
    /// A new group, registered with the component index and seeded; not cached.
    EntityGroup& CreateGroup(std::span<const EntityComponentIds> ids);
    /// Makes room for `entities` live entities at once in every list the world keeps of them: the entity store and
    /// its guid index, each kind list of the component index, the groups and systems made so far, and each
    /// factory's own list. A world that stays within that adds and removes entities without allocating.
    void ReserveEntities(size_t entities);

    PlayerContext& Player() { return *_player; }
    MonsterContext& Monster() { return *_monster; }
    PetContext& Pet() { return *_pet; }
    NpcContext& Npc() { return *_npc; }
    BuildingContext& Building() { return *_building; }
    ProjectileContext& Projectile() { return *_projectile; }
    AreaEffectContext& AreaEffect() { return *_areaEffect; }
    VisualEffectContext& VisualEffect() { return *_visualEffect; }
    SkillContext& Skill() { return *_skill; }
    BuffFactory& GetBuffFactory() { return *_buffFactory; }

    /// The next ability guid of the run. The world driver points the contexts at its run-long counter; a
    /// world made without one counts on its own from DEFAULT_ABILITY_GUID.
    uint32_t NewAbilityGuid() { return (*_abilityGuidCounter)++; }
    void SetAbilityGuidCounter(uint32_t* counter) { _abilityGuidCounter = counter ? counter : &_ownAbilityGuid; }

private:
    WorldPool _pool;
    std::vector<std::unique_ptr<EntityGroup>> _groupCache;
    std::vector<std::unique_ptr<EntityGroup>> _uncachedGroups;
    std::unique_ptr<Entities> _entities;
    std::unique_ptr<Components> _components;
    std::unique_ptr<Systems> _systems;
    std::unique_ptr<PlayerContext> _player;
    std::unique_ptr<MonsterContext> _monster;
    std::unique_ptr<PetContext> _pet;
    std::unique_ptr<NpcContext> _npc;
    std::unique_ptr<BuildingContext> _building;
    std::unique_ptr<ProjectileContext> _projectile;
    std::unique_ptr<AreaEffectContext> _areaEffect;
    std::unique_ptr<VisualEffectContext> _visualEffect;
    std::unique_ptr<SkillContext> _skill;
    std::unique_ptr<BuffFactory> _buffFactory;
    uint32_t _ownAbilityGuid = DEFAULT_ABILITY_GUID;
    uint32_t* _abilityGuidCounter = &_ownAbilityGuid;
    uint32_t _groupCount = 0;
};
