// AttackComponent: an actor's basic attack.
#pragma once

#include "world/ecs/EntityComponent.h"

struct SkillTable_SkillData;

/// Pooled; resets itself in OnAdd.
class AttackComponent : public EntityComponentOf<EntityComponentIds::Attack> {
public:
    /// The basic-attack skill row, or nullptr.
    const SkillTable_SkillData* AttackSkill = nullptr;

    void SetAttackSkill(const SkillTable_SkillData* skill) { AttackSkill = skill; }
    // PENDING: the reset of a reused component.
};
