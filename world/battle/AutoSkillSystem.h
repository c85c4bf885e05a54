// AutoSkillSystem: Uses the skills of actors that fight by themselves (system slot AutoSkill).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class AutoSkillSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::AutoSkill;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: uses the skills of actors that fight by themselves.
};
