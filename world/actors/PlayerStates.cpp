// The player states' clips, footsteps, the client's stage loss and the idle field's standing still.
#include "world/actors/PlayerStates.h"

#include "data/tables/SkillTables.h"
#include "world/actors/PlayerContext.h"
#include "world/battle/AttackComponent.h"
#include "world/battle/StageResultSystem.h"
#include "world/ecs/ActorStateType.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entity.h"
#include "world/ecs/StateComponent.h"
#include "world/ecs/Systems.h"
#include "world/entity/ClientComponent.h"
#include "world/entity/PlayerUtil.h"
#include "world/view/SkeletonController.h"
#include "world/view/SpineComponent.h"

namespace {
// Does nothing for an entity without a StateComponent. The interrupt flag goes through unchanged:
// the idle field passes false to ask for WAIT and true to force its way out of death.
void Request(Entity& entity, ACTOR_STATE_TYPE state, bool interrupt) {
    if (auto* states = entity.GetComponent<StateComponent>()) StateExtensions::ChangeState(*states, state, interrupt);
}
} // namespace

std::string PlayerIdleState::GetAnimationName() const { return PlayerUtil::ToPlayerAnimation(*GetEntity(), "idle"); }

void IdlePlayerIdleState::UpdateState() {
    // The base update keeps counting its delay and may itself ask for MOVE, so the WAIT request is
    // made after it, as the last one of the update.
    PlayerIdleState::UpdateState();
    Request(*GetEntity(), ACTOR_STATE_TYPE::WAIT, false);
}

void PlayerMoveState::BeginState() {
    ActorMoveState::BeginState();
    // Read only after the base call, which starts the run clip whose frames are counted here.
    // Without a skeleton the length is 0 and the client's step sounds every second update.
    const auto* spine = GetEntity()->GetComponent<SpineComponent>();
    const SkeletonController* skeleton = spine ? spine->Skeleton() : nullptr;
    _footstepTick = skeleton ? skeleton->GetAnimationFrame() : 0;
    _footstepDelta = 0;
}

void PlayerMoveState::UpdateState() {
    Entity* entity = GetEntity();
    // Other entities leave before the count is raised, so only the client's character is heard.
    if (!entity->HasComponent<ClientComponent>()) return;
    // The count before the step is compared, so a step sounds every floor(length / 2) + 2 updates.
    if (_footstepDelta++ > _footstepTick / 2) {
        // With a clip of 20 ticks the limit is 10: the count passes it at 11, which is the 12th
        // update.
        PlayFootstepSound(*entity);
        _footstepDelta = 0;
    }
}

void PlayerMoveState::EndState() {
    // Only the footstep counters are cleared. The clip speed set on entry stays as it is until
    // ActorIdleState::BeginState puts it back to 1.
    _footstepTick = 0;
    _footstepDelta = 0;
}

std::string PlayerMoveState::GetAnimationName() const { return PlayerUtil::ToPlayerAnimation(*GetEntity(), "run"); }

void PlayerMoveState::Reuse() {
    ActorMoveState::Reuse();
    _footstepTick = 0;
    _footstepDelta = 0;
}

std::string PlayerAttackState::GetAnimationName() const {
    const auto* attack = GetEntity()->GetComponent<AttackComponent>();
    // An empty name is the answer when there is no attack component or no skill chosen yet.
    if (!attack || !attack->AttackSkill) return {};
    return PlayerUtil::ToPlayerAnimation(*GetEntity(), attack->AttackSkill->animation);
}

void PlayerDeathState::BeginState() {
    // The base step strips the battle components and raises the death event first. ClientComponent
    // is not among those removed, so the check below still works.
    ActorDeathState::BeginState();
    Entity* entity = GetEntity();
    // The arena decides its own outcome from both fighters' deaths.
    if (entity->HasComponent<ClientComponent>() &&
        entity->GetContexts().Player().GetBattleType() != BATTLE_TYPE::ARENA)
        entity->GetContexts().GetSystems().CreateSystem<StageFailSystem>();
}

std::string PlayerDeathState::GetAnimationName() const { return PlayerUtil::ToPlayerAnimation(*GetEntity(), "dead"); }

// BeginState is empty here, so the components an ordinary death removes are still in place when
// the character goes back to idle.
void IdlePlayerDeathState::UpdateState() { Request(*GetEntity(), ACTOR_STATE_TYPE::IDLE, true); }

std::string PlayerWaitState::GetAnimationName() const { return PlayerUtil::ToPlayerAnimation(*GetEntity(), "idle"); }
