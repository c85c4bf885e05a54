// LifeTimeSystem: Counts down life times and sends expired actors to their death (system slot LifeTime).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class LifeTimeSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::LifeTime;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: counts down life times and sends expired actors to their death.
};
