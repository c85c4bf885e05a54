// SkillAnimationSystem: Plays skill animation sequences (system slot SkillAnimation).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class SkillAnimationSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::SkillAnimation;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: plays skill animation sequences.
};
