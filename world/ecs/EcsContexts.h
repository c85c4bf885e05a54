// EcsContexts: one world's framework objects (pool, groups, entity store, component index, systems), the
// factories its driver gives it, the services it reads and the definition it was made from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <typeinfo>
#include <utility>
#include <vector>

#include "world/ecs/BaseContext.h"
#include "world/ecs/EntityComponentIds.h"
#include "world/ecs/WorldPool.h"
#include "world/ecs/WorldServices.h"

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
/// pool and dies with it. Built in this order: pool, group cache, entities, components, systems; then the world
/// driver's contexts (world/driver/WorldContexts) add the factories Player, Monster, Pet, Npc, Building,
/// Projectile, AreaEffect, VisualEffect, Skill, and the buff factory (whose buff numbering therefore restarts with
/// every world), and the services. The framework names the factories but knows nothing of them; these contexts
/// alone have none, for the framework's own use.
class EcsContexts {
public:
    /// First ability guid of a run (ability guids are unique for the run, never reset).
    static constexpr uint32_t DEFAULT_ABILITY_GUID = 10000;

    EcsContexts();
    EcsContexts(const EcsContexts&) = delete;
    EcsContexts& operator=(const EcsContexts&) = delete;
    /// The factories go first, newest first, then the framework objects.
    virtual ~EcsContexts();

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

    /// What the rules read from the world's driver; only contexts made with services have them.
    WorldServices& Services() { return *_services; }

    /// What the world was made from (the driver's definition of it, owned by the world), for the rules that read
    /// it as they start; null when the world was made without one of type T.
    template <class T>
    const T* GetDefinition() const {
        return _definitionType == &typeid(T) ? static_cast<const T*>(_definition) : nullptr;
    }
    /// Points the contexts at the world's definition (null: none); it must outlive the contexts' use of it.
    template <class T>
    void SetDefinition(const T* definition) {
        _definition = definition;
        _definitionType = definition ? &typeid(T) : nullptr;
    }

    /// The next ability guid of the run. The world driver points the contexts at its run-long counter; a
    /// world made without one counts on its own from DEFAULT_ABILITY_GUID.
    uint32_t NewAbilityGuid() { return (*_abilityGuidCounter)++; }
    void SetAbilityGuidCounter(uint32_t* counter) { _abilityGuidCounter = counter ? counter : &_ownAbilityGuid; }

protected:
    /// Takes over a factory of this world and returns it; factories are destroyed newest first.
    template <class T>
    T* Own(std::unique_ptr<T> factory) {
        T* made = factory.get();
        _factories.push_back(std::move(factory));
        return made;
    }
    void SetServices(std::unique_ptr<WorldServices> services) { _services = std::move(services); }

    PlayerContext* _player = nullptr;
    MonsterContext* _monster = nullptr;
    PetContext* _pet = nullptr;
    NpcContext* _npc = nullptr;
    BuildingContext* _building = nullptr;
    ProjectileContext* _projectile = nullptr;
    AreaEffectContext* _areaEffect = nullptr;
    VisualEffectContext* _visualEffect = nullptr;
    SkillContext* _skill = nullptr;
    BuffFactory* _buffFactory = nullptr;

private:
    WorldPool _pool;
    std::unique_ptr<WorldServices> _services;
    std::vector<std::unique_ptr<EntityGroup>> _groupCache;
    std::vector<std::unique_ptr<EntityGroup>> _uncachedGroups;
    std::unique_ptr<Entities> _entities;
    std::unique_ptr<Components> _components;
    std::unique_ptr<Systems> _systems;
    /// The factories in the order they were made.
    std::vector<std::unique_ptr<BaseContext>> _factories;
    const void* _definition = nullptr;
    const std::type_info* _definitionType = nullptr;
    uint32_t _ownAbilityGuid = DEFAULT_ABILITY_GUID;
    uint32_t* _abilityGuidCounter = &_ownAbilityGuid;
    uint32_t _groupCount = 0;
};
