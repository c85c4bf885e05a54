// StanceComponent and the rush stance: beginning and ending stances.
#include "world/battle/StanceComponent.h"

#include "data/tables/SkillTables.h"
#include "world/battle/BaseStance.h"
#include "world/battle/RushMoveComponent.h"
#include "world/ecs/Entity.h"
#include "world/stats/StatComponent.h"

// Runs one stance at a time for its owner: SetStance ends the old one, takes a behaviour object
// from the owner's pool and begins it, and EndStance ends that object and returns it there. For a
// rush, Begin adds the move component and two immunities and End takes the same back, so each
// Begin needs exactly one End.
void StanceComponent::SetStance(const SkillStanceTable_SkillStanceData& row) {
    // A stance still running would keep its immunities for ever once its object is replaced.
    EndStance();
    StanceType = row.stance_type;
    DeltaTick = 0;
    Duration = row.stance_duration;
    OptionValue = row.stance_option;
    Entity* owner = GetEntity();
    if (StanceType == STANCE_TYPE::RUSH && owner) Stance = owner->Pool().Take<RushStance>();
    // Null for every type but RUSH; such a stance only records its row.
    if (Stance) Stance->Begin(*this);
}

void StanceComponent::UpdateStance() {
    if (Stance) Stance->Update();
}

void StanceComponent::EndStance() {
    // The field is cleared before End runs, so a nested EndStance finds null and the object is
    // neither ended nor returned twice.
    BaseStance* stance = Stance;
    if (!stance) return;
    Stance = nullptr;
    stance->End();
    if (Entity* owner = GetEntity()) owner->Pool().Return(stance);
}

void StanceComponent::Reuse() {
    EntityComponentOf::Reuse();
    StanceType = STANCE_TYPE::NONE;
    DeltaTick = 0;
    Duration = 0;
    OptionValue = 0;
    Stance = nullptr;
}

void RushStance::Begin(StanceComponent& component) {
    BaseStance::Begin(component);
    Entity* owner = component.GetEntity();
    if (!owner) return;
    auto* rush = owner->AddComponent<RushMoveComponent>();
    if (rush) {
        rush->DeltaTick = 0;
        rush->Distance = RushDistance;
    }
    if (auto* stats = owner->GetComponent<StatComponent>()) {
        stats->GetImmune(IMMUNE_TYPE::HIT).Add();
        stats->GetImmune(IMMUNE_TYPE::KNOCKBACK).Add();
    }
}

void RushStance::End() {
    // The owner is reached through _stanceComponent, so this work is done before the base End.
    if (Entity* owner = _stanceComponent ? _stanceComponent->GetEntity() : nullptr) {
        owner->RemoveComponent<RushMoveComponent>();
        if (auto* stats = owner->GetComponent<StatComponent>()) {
            stats->GetImmune(IMMUNE_TYPE::HIT).Remove();
            stats->GetImmune(IMMUNE_TYPE::KNOCKBACK).Remove();
        }
    }
    BaseStance::End();
}
