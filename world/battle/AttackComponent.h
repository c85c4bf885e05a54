// AttackComponent: an actor's basic attack.
#pragma once

#include "world/ecs/EntityComponent.h"

struct SkillTable_SkillData;

/// Set by the actor factories; the table row outlives every world.
class AttackComponent : public EntityComponentOf<EntityComponentIds::Attack> {
public:
    /// The basic-attack skill row, or nullptr.
    const SkillTable_SkillData* AttackSkill = nullptr;

    void SetAttackSkill(const SkillTable_SkillData* skill) { AttackSkill = skill; }
    void Reuse() override {
        EntityComponentOf::Reuse();
        AttackSkill = nullptr;
    }
};
