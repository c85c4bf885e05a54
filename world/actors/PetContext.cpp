// PetContext: building pets that follow their owner, and their removal.
#include "world/actors/PetContext.h"

#include <algorithm>

#include "world/battle/ActorView.h"
#include "world/battle/GameUtil.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/entity/InfoComponent.h"
#include "world/entity/TransformComponent.h"
#include "world/physics/TeamComponent.h"
#include "world/view/EntityFollowComponent.h"
#include "world/view/SkeletonController.h"

// Builds pets from a pooled scene object plus an entity, and takes both down again. CreatePet gets
// the view first and the entity second, handing the view back if no entity comes, so a failed call
// leaves nothing behind. A finished pet is recorded in _pets, the list that DestroyPet and Clear
// work from.
Entity* PetContext::CreatePet(const std::string& name, int32_t level, uint32_t parentGuid) {
    const ActorView view = SpawnActorView(name);
    if (!view) return nullptr;
    Entity* entity = CreateEntity();
    if (!entity) {
        DespawnActorView(view);
        return nullptr;
    }
    Entity* parent = parentGuid == GameUtil::EmptyGuid ? nullptr : Contexts().GetEntities().FindEntity(parentGuid);

    auto* info = entity->AddComponent<InfoComponent>();
    info->SetEntityType(ENTITY_TYPE::ACTOR_PET);
    info->SetLevel(level);
    info->SetParentGuid(parentGuid);

    auto* transform = entity->AddComponent<TransformComponent>();
    transform->Initialize({0, 0});
    AttachActorView(*entity, view, MonsterSortingOrder);
    if (view.skeleton) view.skeleton->PlayAnimation("run", true, 0.0f);

    auto* team = entity->AddComponent<TeamComponent>();
    const auto* parentTeam = parent ? parent->GetComponent<TeamComponent>() : nullptr;
    // A parent guid that finds no entity, or a parent without a team, leaves the pet at (0, 0)
    // with the team its new component starts with.
    if (parentTeam) {
        team->SetTeam(parentTeam->Team);
        if (const auto* at = parent->GetComponent<TransformComponent>()) transform->SetPosition(at->Position());
    }
    transform->SetDirection(team->Team == TEAM_TYPE::A ? DIRECTION_TYPE::RIGHT : DIRECTION_TYPE::LEFT);

    auto* follow = entity->AddComponent<EntityFollowComponent>();
    follow->FollowEntityGuid = parentGuid;
    follow->IsFollowDirection = true;
    follow->FollowOffset = Vector2Int(FollowOffsetX, FollowOffsetY);

    _pets.push_back(entity);
    return entity;
}

void PetContext::DestroyPet(Entity& entity) {
    DespawnActorOf(entity);
    // Leaves the list before the entity is destroyed, so _pets holds no dangling pointer.
    std::erase(_pets, &entity);
    DestroyEntity(entity.Guid());
}

// The loop ends because DestroyPet removes the last element on each pass.
void PetContext::Clear() {
    while (!_pets.empty()) DestroyPet(*_pets.back());
    BaseContext::Clear();
}
