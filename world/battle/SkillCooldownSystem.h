// SkillCooldownSystem: Counts skill cooldowns down and tells the battle HUD (system slot SkillCooldown).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class SkillCooldownSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::SkillCooldown;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: counts skill cooldowns down and tells the battle HUD.
};
