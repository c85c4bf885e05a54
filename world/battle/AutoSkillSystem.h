// AutoSkillSystem: uses the skills of actors that fight by themselves (system slot AutoSkill).
#pragma once

#include <vector>

#include "world/ecs/ReactiveSystem.h"

struct SkillTable_SkillData;

/// Triggered by AutoSkill and SkillHandler. While an actor is alive and has no skill in progress, every slot not
/// cooling down is judged each tick by its category (buffs always; damage when the enemy front is within reach;
/// recoveries at half or less), and each chosen one is requested. The pass does not stop after a use: skill
/// activation accepts or refuses each against what the earlier ones left. Its requests are the world's own, so
/// their refusals stay silent.
class AutoSkillSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::AutoSkill;
    EntitySystemIds GetSystemId() const override { return SystemId; }

    void Execute(const std::vector<Entity*>& entities) override;
    void Update(Entity& entity);

private:
    bool ShouldUse(Entity& entity, const SkillTable_SkillData& row) const;
};
