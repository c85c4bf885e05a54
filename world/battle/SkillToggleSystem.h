// SkillToggleSystem: Starts, keeps up and stops toggle skills (system slot SkillToggle).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class SkillToggleSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::SkillToggle;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: starts, keeps up and stops toggle skills.
};
