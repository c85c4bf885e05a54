// BoneFollowSystem and EntityFollowSystem: placing followers at a bone or at an entity.
#include <cmath>

#include "engine/anim/Skeleton.h"
#include "engine/scene/Transform.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/entity/TransformComponent.h"
#include "world/view/BoneFollowComponent.h"
#include "world/view/BoneFollowSystem.h"
#include "world/view/EntityFollowComponent.h"
#include "world/view/EntityFollowSystem.h"
#include "world/view/RenderComponent.h"
#include "world/view/SpineComponent.h"

// Moves followers to a bone of another entity's skeleton or to another entity's centre. Both
// Execute methods pass the listed entities to a per-entity update, which looks the followed entity
// up by guid again and leaves the follower where it was when that entity or a needed component is
// absent. A bone follower writes its scene object directly through RenderComponent, while an
// entity follower writes its TransformComponent and leaves the drawing to the render pass.
void BoneFollowSystem::Execute(const std::vector<Entity*>& entities) {
    for (size_t i = 0; i < entities.size(); ++i) Update(*entities[i]);
}

void BoneFollowSystem::Update(Entity& entity) {
    const auto* follow = entity.GetComponent<BoneFollowComponent>();
    if (!follow || !follow->BoneInstance) return;
    Entity* followed = entity.GetContexts().GetEntities().FindEntity(follow->FollowEntityGuid);
    if (!followed || !entity.GetComponent<SpineComponent>()) return;
    auto* render = entity.GetComponent<RenderComponent>();
    const auto* followedRender = followed->GetComponent<RenderComponent>();
    engine::Transform* own = render ? render->ThisTransform.Get() : nullptr;
    const engine::Transform* other = followedRender ? followedRender->ThisTransform.Get() : nullptr;
    if (!own || !other) return;
    const engine::Bone& bone = *follow->BoneInstance;
    // The bone's coordinates are relative to the followed skeleton, so they go through that
    // object's transform to become a scene point.
    const engine::Vector3 point = other->TransformPoint({bone.WorldX(), bone.WorldY(), other->Position().z});
    render->SetPosition(point);
    const engine::Vector3 e = other->LocalEulerAngles();
    const float r = bone.WorldRotationX();
    const float l = bone.WorldToLocalRotationX();
    // The sign of r picks the order of the subtraction: r 30 and l 10 give 20, while r -30 and l
    // 10 give 40.
    const float a = r >= 0 ? r - l : l - r;
    own->SetLocalEulerAngles({e.x, e.y + l, a + e.z});
}

void EntityFollowSystem::Execute(const std::vector<Entity*>& entities) {
    for (size_t i = 0; i < entities.size(); ++i) UpdateFollow(*entities[i]);
}

void EntityFollowSystem::UpdateFollow(Entity& entity) {
    const auto* follow = entity.GetComponent<EntityFollowComponent>();
    auto* transform = entity.GetComponent<TransformComponent>();
    if (!follow || !transform) return;
    Entity* followed = entity.GetContexts().GetEntities().FindEntity(follow->FollowEntityGuid);
    const auto* target = followed ? followed->GetComponent<TransformComponent>() : nullptr;
    if (!target) return;
    // The offset is added as it is, whichever way the target faces: centre (100, 50) and offset
    // (30, 0) put the follower at (130, 50).
    transform->SetPosition(target->CenterPosition() + follow->FollowOffset);
    if (follow->IsFollowAngle) transform->SetAngle(target->Angle());
}
