// EcsContexts: construction order, the factories' teardown order and the exact-list group cache.
#include "world/ecs/EcsContexts.h"

#include "world/ecs/Components.h"
#include "world/ecs/Entities.h"
#include "world/ecs/EntityGroup.h"
#include "world/ecs/Systems.h"

EcsContexts::EcsContexts()
    : _entities(std::make_unique<Entities>(*this)),
      _components(std::make_unique<Components>()),
      _systems(std::make_unique<Systems>(*this)) {}

EcsContexts::~EcsContexts() {
    // Newest first, before the systems and the entity store they were made over.
    while (!_factories.empty()) _factories.pop_back();
}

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
    for (const auto& factory : _factories) factory->ReserveOwned(entities);
}

EntityGroup& EcsContexts::GetGroup(std::span<const EntityComponentIds> ids) {
    if (EntityGroup* found = FindGroup(ids)) return *found;
    EntityGroup& created = CreateGroup(ids);
    // Move it from the uncached list into the cache.
    _groupCache.push_back(std::move(_uncachedGroups.back()));
    _uncachedGroups.pop_back();
    return created;
}
