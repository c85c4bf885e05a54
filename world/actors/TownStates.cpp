// TownStates: the town players' and guest NPCs' states.
#include "world/actors/TownStates.h"

#include "core/audio/SoundManager.h"
#include "data/tables/ActorTables.h"
#include "data/tables/TableManager.h"
#include "world/actors/TownMoveComponent.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entity.h"
#include "world/ecs/StateComponent.h"
#include "world/ecs/TickController.h"
#include "world/entity/InfoComponent.h"
#include "world/entity/PlayerUtil.h"
#include "world/entity/TransformComponent.h"
#include "world/math/RandomSource.h"
#include "world/view/SkeletonController.h"
#include "world/view/SpineComponent.h"

namespace {

// Accepts a null entity and gives nullptr when there is no spine, so callers test the result
// before using it.
SkeletonController* SkeletonOf(Entity* entity) {
    const auto* spine = entity ? entity->GetComponent<SpineComponent>() : nullptr;
    return spine ? spine->Skeleton() : nullptr;
}

} // namespace

void TownIdleState::BeginState() {
    if (SkeletonController* s = SkeletonOf(GetEntity())) s->PlayAnimation(PlayerUtil::ToPlayerAnimation(*GetEntity(), "idle"), true, 0);
}

void TownMoveState::BeginState() {
    Entity* entity = GetEntity();
    SkeletonController* s = SkeletonOf(entity);
    // Leaving here keeps _totalAnimationTick at 0, and UpdateState then sounds a step every second
    // update.
    if (!s) return;
    s->PlayAnimation(PlayerUtil::ToPlayerAnimation(*entity, "run"), true, 0);
    const auto* move = entity->GetComponent<TownMoveComponent>();
    // A ratio of 50000 is 5 units per tick and gives a clip speed of 0.5. The ratio is read only
    // on entry, so it has to be set before the change to this state, and a later change does not
    // reach the clip until the next entry.
    if (move) s->SetAnimationSpeed(static_cast<float>(move->SpeedRatio) * 0.0001f * 0.1f);
    _totalAnimationTick = s->GetAnimationFrame();
}

void TownMoveState::UpdateState() {
    // For a 20-tick clip half is 10, so the count has to reach 11: eleven updates raise it and the
    // twelfth plays the sound and starts again from 0.
    if (static_cast<float>(_totalAnimationTick) * 0.5f < static_cast<float>(_currnetAnimationTick)) {
        PlayFootstepSound(*GetEntity());
        _currnetAnimationTick = 0;
    } else {
        ++_currnetAnimationTick;
    }
}

void TownMoveState::EndState() {
    // The skeleton outlives the state, and TownIdleState does not set a speed, so without this the
    // idle clip would keep the walking speed.
    if (SkeletonController* s = SkeletonOf(GetEntity())) s->SetAnimationSpeed(1);
    _totalAnimationTick = 0;
    _currnetAnimationTick = 0;
}

void TownMoveState::Reuse() {
    EntityState::Reuse();
    _totalAnimationTick = 0;
    _currnetAnimationTick = 0;
}

void TownMoveState::PlayFootstepSound(Entity& entity) {
    const auto* info = entity.GetComponent<InfoComponent>();
    const auto* row = info ? TableManager::Instance().ActorTableData()->TryFindData(info->TableId) : nullptr;
    // A missing info component, a missing row and a name of only spaces or tabs all mean a silent
    // walk.
    if (!row || row->footstep_auido.find_first_not_of(" \t") == std::string::npos) return;
    SoundManager::Instance().PlayEffectOrCheck(row->footstep_auido, false, false, 1);
}

void NpcGuestIdleState::BeginState() {
    Entity* entity = GetEntity();
    if (SkeletonController* s = SkeletonOf(entity)) {
        // Guests use fixed clip names and skip the mapping that players' clips go through.
        s->PlayAnimation("1hd_idle_town", true, 0);
        s->SetAnimationSpeed(1);
    }
    // UpdateState is empty, so this delayed call is what ends the wait: after 3 seconds' worth of
    // ticks PickTarget runs on this state.
    DelayActionManager::Instance().AddDelayAction<&NpcGuestIdleState::PickTarget>(
        this, TickController::SecondToTick(WaitSeconds), entity->Handle());
}

void NpcGuestIdleState::PickTarget() {
    Entity* entity = GetEntity();
    auto* move = entity->GetComponent<TownMoveComponent>();
    // The walk component is kept from one walk to the next and added only the first time.
    if (!move) move = entity->AddComponent<TownMoveComponent>();
    const int32_t x = entity->GetComponent<TransformComponent>()->Position().x;
    move->TargetPosition = entity->GetContexts().Services().Random().Range(TownMoveComponent::StreetLeft,
                                                                          TownMoveComponent::StreetRight);
    move->SpeedRatio = SpeedRatio;
    // From x 300 a target of 250 gives -50 and LEFT. A target equal to x counts as RIGHT.
    move->Direction = move->TargetPosition - x >= 0 ? DIRECTION_TYPE::RIGHT : DIRECTION_TYPE::LEFT;
    // The change comes last, so the move state starts with its target, speed and direction already
    // set.
    if (auto* states = entity->GetComponent<StateComponent>())
        StateExtensions::ChangeState(*states, ACTOR_STATE_TYPE::MOVE);
}

void NpcGuestMoveState::BeginState() {
    // No speed is set here: the clip runs at the 1 that NpcGuestIdleState set on entry.
    if (SkeletonController* s = SkeletonOf(GetEntity())) s->PlayAnimation("1hd_run", true, 0);
}
