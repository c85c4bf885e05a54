// SkillCooldownSystem: counts skill cooldowns down and tells the battle HUD (system slot SkillCooldown).
#pragma once

#include <vector>

#include "world/battle/SkillHandlerComponent.h"
#include "world/ecs/ReactiveSystem.h"

/// Triggered by SkillHandler. Each tick every cooldown loses one tick; one that falls below 1 is removed after the
/// local player's HUD was told of every cooldown, the expired ones included (its last report shows 0 left). A
/// cooldown of N ticks thus blocks its skill until the N-th pass after it was added.
class SkillCooldownSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::SkillCooldown;
    EntitySystemIds GetSystemId() const override { return SystemId; }

    void Execute(const std::vector<Entity*>& entities) override;
    void UpdateSkillCooldown(Entity& entity);

private:
    std::vector<SkillHandlerComponent::CooldownInfo> _removeCooldownInfos;
};
