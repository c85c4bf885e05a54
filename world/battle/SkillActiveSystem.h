// SkillActiveSystem: Starts requested skills and raises their effects at the event frame (system slot SkillActive).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class SkillActiveSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::SkillActive;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: starts requested skills and raises their effects at the event frame.
};
