// The actor states' entry, update and exit steps.
#include "world/battle/ActorStates.h"

#include <algorithm>

#include "core/audio/SoundManager.h"
#include "data/tables/ActorTables.h"
#include "data/tables/SkillTables.h"
#include "data/tables/TableManager.h"
#include "world/battle/AttackComponent.h"
#include "world/battle/BattleTargetComponent.h"
#include "world/battle/BattleTargetSearchComponent.h"
#include "world/battle/KnockbackComponent.h"
#include "world/battle/SkillActiveComponent.h"
#include "world/battle/TerrainMoveComponent.h"
#include "world/ecs/ActorStateType.h"
#include "world/ecs/Entity.h"
#include "world/ecs/GameEventManager.h"
#include "world/ecs/StateComponent.h"
#include "world/entity/InfoComponent.h"
#include "world/entity/PlayerUtil.h"
#include "world/entity/TransformComponent.h"
#include "world/events/BattleEvents.h"
#include "world/physics/Box2DComponent.h"
#include "world/stats/StatComponent.h"
#include "world/view/SkeletonController.h"
#include "world/view/SpineComponent.h"
#include "world/view/VisualCostumeComponent.h"

namespace {

using Pause = TerrainMoveComponent::PAUSE_TYPE;

SkeletonController* Skeleton(const Entity& entity) {
    const auto* spine = entity.GetComponent<SpineComponent>();
    return spine ? spine->Skeleton() : nullptr;
}

void Play(const Entity& entity, std::string_view name, bool loop) {
    // An entity without a skeleton just plays nothing, so the states below work without a view.
    if (SkeletonController* skeleton = Skeleton(entity)) skeleton->PlayAnimation(name, loop, 0);
}

bool IsBlank(std::string_view text) {
    // Covers the space and the control characters from tab to carriage return. Empty text also
    // counts as blank, since all_of is true for an empty range.
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

const ActorTable_ActorData* ActorRow(const Entity& entity) {
    const auto* info = entity.GetComponent<InfoComponent>();
    // nullptr stands for both a missing info component and a table id without a row.
    return info ? TableManager::Instance().ActorTableData()->TryFindData(info->TableId) : nullptr;
}

void PlayEffect(std::string_view name) { SoundManager::Instance().PlayEffectOrCheck(name, false, false, 1.0f); }

} // namespace

// ---- idle ----

void ActorIdleState::BeginState() {
    Entity* entity = GetEntity();
    Play(*entity, GetAnimationName(), true);
    // The move state scales the clip speed and the skeleton keeps it, so idle has to set it back.
    if (SkeletonController* skeleton = Skeleton(*entity)) skeleton->SetAnimationSpeed(1);
    // Stun and death take the target search away. Adding it here is what lets an actor look for
    // targets again after a stun.
    entity->AddComponent<BattleTargetSearchComponent>();
    _delayDelta = 0;
}

void ActorIdleState::UpdateState() {
    Entity* entity = GetEntity();
    // The count is compared before it is raised: with a delay of 5, the first request for MOVE
    // comes on the 7th update. The count also runs on during a knockback, so an actor whose delay
    // has passed asks for MOVE on the first update after the knockback ends.
    if (_delayDelta > _delayTick && !entity->HasComponent<KnockbackComponent>())
        if (auto* states = entity->GetComponent<StateComponent>())
            StateExtensions::ChangeState(*states, ACTOR_STATE_TYPE::MOVE);
    ++_delayDelta;
}

void ActorIdleState::Reuse() {
    EntityState::Reuse();
    // BeginState resets only the count, so a delay changed for one user would last until this line
    // restores the default.
    _delayTick = DelayTick;
    _delayDelta = 0;
}

// ---- move ----

void ActorMoveState::SetMove() {
    Entity* entity = GetEntity();
    auto* move = entity->GetComponent<TerrainMoveComponent>();
    if (!move) {
        move = entity->AddComponent<TerrainMoveComponent>();
        if (!move) return;
        // Only a new component takes its direction from the transform. One that is already there
        // keeps the direction it is walking in.
        if (const auto* transform = entity->GetComponent<TransformComponent>())
            move->SetDirection(transform->Direction());
    }
    // Read again on each entry, so a changed MOVE_SPEED takes effect the next time the actor
    // starts to move. Without stats the component keeps the speed it has.
    if (auto* stats = entity->GetComponent<StatComponent>(); stats && stats->Stats)
        move->SetSpeedRatio(stats->Stats->FindStat(STAT_TYPE::MOVE_SPEED).Value());
    // Ends the pause a ranged attack began, as ActorAttackState::EndState does not lift it. Only
    // the ATTACK reason is cleared; a STUN pause is left to ActorStunState::EndState.
    if (move->CheckPause(Pause::ATTACK)) move->Play(Pause::ATTACK);
}

void ActorMoveState::BeginState() {
    // Has to come first: it adds the move component and sets the speed that the clip is scaled by
    // below.
    SetMove();
    Entity* entity = GetEntity();
    Play(*entity, GetAnimationName(), true);
    const auto* move = entity->GetComponent<TerrainMoveComponent>();
    if (SkeletonController* skeleton = Skeleton(*entity); skeleton && move)
        skeleton->SetAnimationSpeed(static_cast<float>(move->SpeedRatio) * 0.0001f * 0.25f);
}

void ActorMoveState::PlayFootstepSound(const Entity& entity) {
    const ActorTable_ActorData* row = ActorRow(entity);
    // A row without a footstep sound is normal and stays silent.
    if (!row || row->footstep_auido.empty() || IsBlank(row->footstep_auido)) return;
    PlayEffect(row->footstep_auido);
}

// ---- attack ----

void ActorAttackState::BeginState() {
    Entity* entity = GetEntity();
    const auto* attack = entity->GetComponent<AttackComponent>();
    auto* move = entity->GetComponent<TerrainMoveComponent>();
    // Only a skill of range type RANGE stops the actor; with any other type it keeps moving while
    // it attacks. The CheckPause test keeps the same reason from being set twice.
    if (attack && attack->AttackSkill && attack->AttackSkill->range_type == SKILL_RANGE_TYPE::RANGE && move &&
        !move->CheckPause(Pause::ATTACK))
        move->Pause(Pause::ATTACK);
}

// Ends the active skill with the state, however the state is left. The movement pause stays until
// the next SetMove.
void ActorAttackState::EndState() { GetEntity()->RemoveComponent<SkillActiveComponent>(); }

void ActorAttackState::Reuse() {
    EntityState::Reuse();
    _deltaFrame = 0;
    _animationFrame = 0;
}

// ---- stun ----

void ActorStunState::BeginState() {
    Entity* entity = GetEntity();
    // STUN is a pause reason of its own, so it can overlap with an ATTACK pause and each is lifted
    // separately.
    if (auto* move = entity->GetComponent<TerrainMoveComponent>()) move->Pause(Pause::STUN);
    // EndState does not bring these two back: the search returns with the next idle state.
    entity->RemoveComponent<BattleTargetSearchComponent>();
    entity->RemoveComponent<SkillActiveComponent>();
}

void ActorStunState::EndState() {
    // The component may be gone by now, since death, victory and wait all remove it; then there is
    // nothing to lift.
    if (auto* move = GetEntity()->GetComponent<TerrainMoveComponent>()) move->Play(Pause::STUN);
}

// ---- death ----

void ActorDeathState::PlayDeathSound(const Entity& entity) {
    const ActorTable_ActorData* row = ActorRow(entity);
    if (!row || row->death_auido.empty()) return;
    const auto* info = entity.GetComponent<InfoComponent>();
    // Only players have a voice by gender. Other actors, and those without an info component, play
    // the row's name as it is.
    if (!info || info->EntityType != ENTITY_TYPE::ACTOR_PLAYER) {
        PlayEffect(row->death_auido);
        return;
    }
    const auto* costume = entity.GetComponent<VisualCostumeComponent>();
    // MAX stands for an unknown gender and matches neither branch, so a player without a costume
    // component dies silently. For a row naming "die", a female player plays "die_f" and a male
    // one "die_m".
    const GENDER_TYPE gender = costume ? costume->GetGender() : GENDER_TYPE::MAX;
    if (gender == GENDER_TYPE::FEMALE)
        PlayEffect(row->death_auido + "_f");
    else if (gender == GENDER_TYPE::MALE)
        PlayEffect(row->death_auido + "_m");
}

void ActorDeathState::BeginState() {
    Entity* entity = GetEntity();
    Play(*entity, GetAnimationName(), false);
    PlayDeathSound(*entity);
    // Cleared before the event below, so a listener that asks already sees the actor as dead.
    if (auto* info = entity->GetComponent<InfoComponent>()) info->SetAlive(false);
    // From here the actor loses what it needs to move, search, attack and collide. The info and
    // state components stay, so it can still be identified and can still change state.
    entity->RemoveComponent<SkillActiveComponent>();
    entity->RemoveComponent<TerrainMoveComponent>();
    entity->RemoveComponent<BattleTargetComponent>();
    entity->RemoveComponent<BattleTargetSearchComponent>();
    entity->RemoveComponent<AttackComponent>();
    entity->RemoveComponent<Box2DComponent>();
    // Raised last, so listeners find the entity already stripped. They get its guid and must not
    // expect the removed components.
    GameEventManager::Instance().GetGameEvent<ActorDeathEvent>().SetGuid(entity->Guid()).Notify();
}

// ---- victory and wait ----

std::string ActorVictoryState::GetAnimationName() const {
    return PlayerUtil::ToPlayerAnimation(*GetEntity(), PLAYER_MOVE_ANIMATION_NAME);
}

void ActorVictoryState::BeginState() {
    Entity* entity = GetEntity();
    // Removed, not paused, so any pause reasons go with it. If the actor moves again, SetMove adds
    // a new component and takes the direction from the transform.
    entity->RemoveComponent<TerrainMoveComponent>();
    Play(*entity, GetAnimationName(), true);
}

void ActorVictoryState::Reuse() {
    EntityState::Reuse();
    _totalAnimationTick = 0;
    _currnetAnimationTick = 0;
}

void ActorWaitState::BeginState() {
    Entity* entity = GetEntity();
    // Movement is dropped as in victory, but the target search is kept. The clip name comes from
    // the virtual call, so PlayerWaitState changes only the name and shares this entry step.
    entity->RemoveComponent<TerrainMoveComponent>();
    Play(*entity, GetAnimationName(), true);
}
