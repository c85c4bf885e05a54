// EcsContexts: construction order and the exact-list group cache.
#include "world/ecs/EcsContexts.h"

#include <initializer_list>

#include "world/actors/MonsterContext.h"
#include "world/actors/PetContext.h"
#include "world/actors/PlayerContext.h"
#include "world/battle/AreaEffectContext.h"
#include "world/battle/BuffFactory.h"
#include "world/battle/ProjectileContext.h"
#include "world/battle/SkillContext.h"
#include "world/battle/VisualEffectContext.h"
#include "world/ecs/Components.h"
#include "world/ecs/Entities.h"
#include "world/ecs/EntityGroup.h"
#include "world/ecs/Systems.h"
#include "world/town/BuildingContext.h"
#include "world/town/NpcContext.h"

EcsContexts::EcsContexts()
    : _entities(std::make_unique<Entities>(*this)),
      _components(std::make_unique<Components>()),
      _systems(std::make_unique<Systems>(*this)),
      _player(std::make_unique<PlayerContext>(*this)),
      _monster(std::make_unique<MonsterContext>(*this)),
      _pet(std::make_unique<PetContext>(*this)),
      _npc(std::make_unique<NpcContext>(*this)),
      _building(std::make_unique<BuildingContext>(*this)),
      _projectile(std::make_unique<ProjectileContext>(*this)),
      _areaEffect(std::make_unique<AreaEffectContext>(*this)),
      _visualEffect(std::make_unique<VisualEffectContext>(*this)),
      _skill(std::make_unique<SkillContext>(*this)),
      _buffFactory(std::make_unique<BuffFactory>(*this)) {}

EcsContexts::~EcsContexts() = default;

EntityGroup* EcsContexts::FindGroup(std::span<const EntityComponentIds> ids) const {
    // The hash narrows the search; the exact list decides, since different lists can share a hash.
    const int32_t hash = EntityFilter::GetHashCode(ids);
    for (const auto& group : _groupCache)
        if (group->Filter().GetHashCode() == hash && group->IsCollect(ids)) return group.get();
    return nullptr;
}

EntityGroup& EcsContexts::CreateGroup(std::span<const EntityComponentIds> ids) {
    auto group = std::make_unique<EntityGroup>(ids, _groupCount++);
    EntityGroup& created = *group;
    _uncachedGroups.push_back(std::move(group));
    _components->AddGroup(created);
    std::vector<Entity*> found;
    if (_components->FindEntities(ids, found))
        for (Entity* entity : found) created.Add(*entity);
    return created;
}

void EcsContexts::ReserveEntities(size_t entities) {
    _entities->Reserve(entities);
    _components->Reserve(entities);
    for (const auto& group : _groupCache) group->Reserve(entities);
    for (const auto& group : _uncachedGroups) group->Reserve(entities);
    for (const auto& system : _systems->GetAllSystems())
        if (system) system->Reserve(entities);
    for (BaseContext* factory : std::initializer_list<BaseContext*>{_player.get(), _monster.get(), _pet.get(),
                                                                   _npc.get(), _building.get(), _projectile.get(),
                                                                   _areaEffect.get(), _visualEffect.get(),
                                                                   _skill.get()})
        factory->ReserveOwned(entities);
}

EntityGroup& EcsContexts::GetGroup(std::span<const EntityComponentIds> ids) {
    if (EntityGroup* found = FindGroup(ids)) return *found;
    EntityGroup& created = CreateGroup(ids);
    // Move it from the uncached list into the cache.
    _groupCache.push_back(std::move(_uncachedGroups.back()));
    _uncachedGroups.pop_back();
    return created;
}
