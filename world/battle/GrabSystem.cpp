// GrabSystem: the pull step and the end of a grab.
#include "world/battle/GrabSystem.h"

#include <algorithm>
#include <limits>

#include "world/battle/GrabComponent.h"
#include "world/battle/TerrainMoveComponent.h"
#include "world/battle/TerrainMoveSystem.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/entity/TransformComponent.h"

namespace {
using Pause = TerrainMoveComponent::PAUSE_TYPE;
// Pulls each grabbed actor along x, one step a tick, until its ticks are used up or its puller, or
// the puller's transform, can't be found. The walk pause is set when an entity joins the system
// and released when it leaves. A step takes the signed distance to the puller, shortens the move
// if the actor faces that way, writes the position and counts the tick. The end is queued as a
// delayed action.
constexpr uint32_t kRemoveGrabAction = 1;
} // namespace

void GrabSystem::OnAddEntity(Entity& entity) {
    ReactiveSystem::OnAddEntity(entity);
    if (auto* move = entity.GetComponent<TerrainMoveComponent>()) move->Pause(Pause::GRAB);
}

void GrabSystem::OnRemoveEntity(Entity& entity) {
    if (auto* move = entity.GetComponent<TerrainMoveComponent>()) move->Play(Pause::GRAB);
    ReactiveSystem::OnRemoveEntity(entity);
}

void GrabSystem::Execute(const std::vector<Entity*>& entities) {
    for (size_t i = 0; i < entities.size(); ++i) Update(*entities[i]);
}

void GrabSystem::Update(Entity& entity) {
    auto* grab = entity.GetComponent<GrabComponent>();
    auto* transform = entity.GetComponent<TransformComponent>();
    if (!grab || !transform) return;
    const Entity* puller = GetContexts().GetEntities().FindEntity(grab->TargetGuid);
    const TransformComponent* pullerTransform = puller ? puller->GetComponent<TransformComponent>() : nullptr;
    if (pullerTransform) {
        const Vector2Int position = transform->Position();
        // Formed in 64 bits because the difference of two 32-bit positions can overflow; the sign
        // gives the direction of the pull.
        const int64_t diff = int64_t{pullerTransform->Position().x} - position.x;
        int64_t step = grab->GrabSpeed;
        const bool facing = transform->Direction() == DIRECTION_TYPE::RIGHT;
        if ((facing && diff > 0) || (!facing && diff < 0)) {
            const int64_t room = TerrainMoveSystem::CalculateFrontDistance(entity);
            // With speed 30, a puller 12 to the left and room 50, an actor facing left moves 12;
            // facing right it moves the full 30.
            step = std::min({step, diff < 0 ? -diff : diff, room});
        }
        const int64_t x = position.x + (diff < 0 ? -step : step);
        transform->SetPosition(static_cast<int32_t>(std::clamp<int64_t>(x, std::numeric_limits<int32_t>::min(),
                                                                        std::numeric_limits<int32_t>::max())),
                               position.y);
        ++grab->DeltaTick;
        // Counted after the move, so a duration of 3 returns here twice and falls through to the
        // removal on its third move.
        if (grab->DeltaTick < grab->DurationTick) return;
    }
    // Removed at the start of the next tick, before any system runs; asked again while pending, nothing doubles.
    const EntityHandle actor = entity.Handle();
    DelayActionManager::Instance().AddDelayAction(
        DelayActionKey::Of(grab, kRemoveGrabAction),
        [actor] {
            if (Entity* grabbed = actor.Get()) grabbed->RemoveComponent<GrabComponent>();
        },
        1, actor);
}
