// NpcContext and BuildingContext: making, finding and removing the town's NPCs and buildings.
#include "world/town/NpcContext.h"

#include <algorithm>
#include <string>

#include "core/pools/GameObjectPoolManager.h"
#include "data/tables/ActorTables.h"
#include "data/tables/StageTables.h"
#include "data/tables/TableManager.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "world/actors/TownStates.h"
#include "world/battle/BattleTargetComponent.h"
#include "world/ecs/ActorStateType.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/ecs/GameEventManager.h"
#include "world/ecs/StateComponent.h"
#include "world/entity/InfoComponent.h"
#include "world/entity/TransformComponent.h"
#include "world/events/UiWorldEvents.h"
#include "world/town/BuildingContext.h"
#include "world/view/RenderComponent.h"
#include "world/view/SkeletonController.h"
#include "world/view/SpineComponent.h"
#include "world/view/VisualCostumeComponent.h"
#include "world/view/VisualCostumeManager.h"

namespace {

// Builds the town's NPC and building entities from table rows and takes them apart again. Both
// creators check the row, take a pooled object and only then make the entity, so a failure has
// just the earlier steps to undo. The guid lists record what was made, and NPCs other than guests
// also go into a category map that FindNpc reads. The destroyers give the object back, drop the
// guid and destroy the entity last; each Clear runs them from the back of its list.
constexpr engine::Vector3 kDefaultSpawnPosition{0, 1000, 0};

/// The object's renderer and skeleton linked as the entity's render and spine components.
SkeletonController* Attach(Entity& entity, engine::Transform& spawned) {
    auto* controller = spawned.Owner().GetComponent<SkeletonController>();
    auto* render = entity.AddComponent<RenderComponent>();
    // The destroyers read this link to find the pooled object; without it the object would not go
    // back to its pool.
    render->SetThisTransform(&spawned);
    render->SetRenderer(controller);
    // An object without a SkeletonController gets no SpineComponent, and the null result makes the
    // callers skip sorting and animation.
    if (controller) entity.AddComponent<SpineComponent>()->SetSkeleton(controller);
    return controller;
}

} // namespace

Entity* NpcContext::CreateNpc(int32_t actorId) {
    const TableManager& tables = TableManager::Instance();
    const auto* actor = tables.ActorTableData()->TryFindData(actorId);
    const auto* npc = tables.NpcTableData()->TryFindData(actorId);
    if (!actor || !npc) {
        engine::Log::Error("CreateNpc: no actor or NPC row " + std::to_string(actorId));
        return nullptr;
    }
    const NPC_CATEGORY_TYPE category = npc->actor_type;
    // AddNpc refuses a taken category too, but its result is not read below, and by then the
    // object, the entity and the HUD entry would exist. Testing here refuses the NPC before
    // anything is made.
    if (category != NPC_CATEGORY_TYPE::GUEST && _categoryNpcs.contains(category)) {
        engine::Log::Error("CreateNpc: a second NPC of category " + EnumToNameOrNumber(category) + " (actor " +
                           std::to_string(actorId) + ") is left out");
        return nullptr;
    }
    engine::Transform* spawned = GameObjectPoolManager::Instance().SpawnActorPrefab(actor->prefab, kDefaultSpawnPosition);
    if (!spawned) return nullptr; // logged by the pool
    Entity* entity = CreateEntity();
    // No entity holds the object yet, so DestroyNpc could not return it; it has to be given back
    // by hand.
    if (!entity) {
        GameObjectPoolManager::Instance().DespawnActorPrefab(spawned);
        return nullptr;
    }
    auto* info = entity->AddComponent<InfoComponent>();
    info->SetEntityType(ENTITY_TYPE::ACTOR_MONSTER);
    info->SetTableId(actorId);
    auto* transform = entity->AddComponent<TransformComponent>();
    transform->Initialize({0, 0});
    transform->SetDirection(DIRECTION_TYPE::LEFT);
    const bool guest = category == NPC_CATEGORY_TYPE::GUEST;
    SkeletonController* skeleton = Attach(*entity, *spawned);
    if (skeleton) {
        // Guests sort one order below the service NPCs in the same layer (996 against 997), so the
        // two groups do not share an order.
        skeleton->SetSorting("Actor", guest ? 996 : 997);
        if (actor->prefab_type == ACTOR_PREFAB_TYPE::CREATURE) skeleton->PlayAnimation("idle", true, 0);
        else if (actor->prefab_type == ACTOR_PREFAB_TYPE::HUMAN) skeleton->PlayAnimation("1hd_idle_town", true, 0);
    }
    entity->AddComponent<BattleTargetComponent>()->SetRadiusSize(actor->collider_radius);
    // Only guests get a state machine, with just the IDLE and MOVE slots filled and idle requested
    // first. A service NPC has no StateComponent from here and is left with the looped animation
    // started above.
    if (guest) {
        auto* states = entity->AddComponent<StateComponent>();
        states->SetStateCount(static_cast<int32_t>(ACTOR_STATE_TYPE::MAX));
        states->SetState<NpcGuestIdleState>(ACTOR_STATE_TYPE::IDLE);
        states->SetState<NpcGuestMoveState>(ACTOR_STATE_TYPE::MOVE);
        states->NextState = static_cast<int32_t>(ACTOR_STATE_TYPE::IDLE);
    }
    // A costume index of 0 or less means no costume, and then no VisualCostumeComponent is
    // attached.
    if (actor->costume_idx > 0)
        VisualCostumeManager::Instance().ApplyNpcCostume(*entity->AddComponent<VisualCostumeComponent>(), actor->costume_idx);
    // Announces the NPC to the HUD under its guid, the same key DestroyNpc sends to have it
    // removed. The height is the collider's diameter: a radius of 60 gives 120.
    GameEventManager::Instance()
        .GetGameEvent<UiAddHudEvent>()
        .SetGuid(entity->Guid())
        .SetName(actor->name)
        .SetActorType(ACTOR_TYPE::NPC)
        .SetHeight(actor->collider_radius * 2)
        .SetTeam(TEAM_TYPE::A)
        .SetIsClient(false)
        .Notify();
    AddNpc(*entity, category);
    return entity;
}

bool NpcContext::AddNpc(Entity& npc, NPC_CATEGORY_TYPE category) {
    if (category != NPC_CATEGORY_TYPE::GUEST) {
        // emplace leaves an existing entry alone, so the first NPC keeps the category. Returning
        // before the push keeps a refused NPC out of the list as well, and Clear will not destroy
        // it.
        if (!_categoryNpcs.emplace(category, npc.Guid()).second) {
            engine::Log::Error("NPC category " + EnumToNameOrNumber(category) + " is taken already");
            return false;
        }
    }
    _npcs.push_back(npc.Guid());
    return true;
}

// The map is never given a GUEST entry, so asking for GUEST returns null even when guests are in
// town.
Entity* NpcContext::FindNpc(NPC_CATEGORY_TYPE category) const {
    const auto it = _categoryNpcs.find(category);
    return it == _categoryNpcs.end() ? nullptr : Contexts().GetEntities().FindEntity(it->second);
}

void NpcContext::DestroyNpc(Entity& npc) {
    // Copied first because the lists and the final DestroyEntity work by guid, and the entity must
    // not be touched after that call.
    const uint32_t guid = npc.Guid();
    // A world destroyed at shut-down may outlive the event manager and the pools; nobody is left to tell then.
    if (!GameEventManager::IsNull()) GameEventManager::Instance().GetGameEvent<UiRemoveHudEvent>().SetGuid(guid).Notify();
    // Has to run while the entity still exists, since its RenderComponent holds the only link used
    // here to reach the object.
    if (auto* render = npc.GetComponent<RenderComponent>())
        if (engine::Transform* object = render->ThisTransform.Get(); object && !GameObjectPoolManager::IsNull())
            GameObjectPoolManager::Instance().DespawnActorPrefab(object);
    _npcs.erase(std::remove(_npcs.begin(), _npcs.end(), guid), _npcs.end());
    // The entry is found by guid because the category is not passed in; an NPC entered as a guest
    // matches nothing. A leftover entry would make CreateNpc refuse the category from then on.
    for (auto it = _categoryNpcs.begin(); it != _categoryNpcs.end(); ++it)
        if (it->second == guid) {
            _categoryNpcs.erase(it);
            break;
        }
    DestroyEntity(guid);
}

void NpcContext::Clear() {
    // Each pass must shorten the list or the loop would not end: DestroyNpc erases the guid
    // itself, and a guid whose entity is already gone is popped. With guids 4, 7, 9 and 7 gone, 9
    // is destroyed, 7 popped, then 4 destroyed.
    while (!_npcs.empty()) {
        Entity* npc = Contexts().GetEntities().FindEntity(_npcs.back());
        if (npc)
            DestroyNpc(*npc);
        else
            _npcs.pop_back();
    }
    // Guids that were only popped above skipped DestroyNpc, so their category entries are still
    // here.
    _categoryNpcs.clear();
    BaseContext::Clear();
}

// Follows the steps of CreateNpc without a category, states or a HUD entry, so any number of
// buildings can share one row.
Entity* BuildingContext::CreateBuilding(int32_t buildingId) {
    const auto* row = TableManager::Instance().BuildingTableData()->TryFindData(buildingId);
    if (!row) {
        engine::Log::Error("CreateBuilding: no building row " + std::to_string(buildingId));
        return nullptr;
    }
    engine::Transform* spawned = GameObjectPoolManager::Instance().SpawnBuildingPrefab(row->prefab_name, kDefaultSpawnPosition);
    if (!spawned) return nullptr;
    Entity* entity = CreateEntity();
    if (!entity) {
        GameObjectPoolManager::Instance().DespawnBuildingPrefab(spawned);
        return nullptr;
    }
    auto* info = entity->AddComponent<InfoComponent>();
    info->SetEntityType(ENTITY_TYPE::BUILDING);
    info->SetTableId(buildingId);
    auto* transform = entity->AddComponent<TransformComponent>();
    transform->Initialize({0, 0});
    transform->SetDirection(DIRECTION_TYPE::RIGHT);
    if (SkeletonController* skeleton = Attach(*entity, *spawned)) skeleton->SetSorting("Building", 0);
    _buildings.push_back(entity->Guid());
    return entity;
}

void BuildingContext::DestroyBuilding(Entity& building) {
    const uint32_t guid = building.Guid();
    if (auto* render = building.GetComponent<RenderComponent>())
        if (engine::Transform* object = render->ThisTransform.Get())
            GameObjectPoolManager::Instance().DespawnBuildingPrefab(object);
    _buildings.erase(std::remove(_buildings.begin(), _buildings.end(), guid), _buildings.end());
    DestroyEntity(guid);
}

void BuildingContext::Clear() {
    // Ends by the same rule as NpcContext::Clear: DestroyBuilding erases the guid, or the stale
    // guid is popped.
    while (!_buildings.empty()) {
        if (Entity* b = Contexts().GetEntities().FindEntity(_buildings.back()))
            DestroyBuilding(*b);
        else
            _buildings.pop_back();
    }
    BaseContext::Clear();
}
