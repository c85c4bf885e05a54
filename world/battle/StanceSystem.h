// StanceSystem: Updates running stances (system slot Stance).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class StanceSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::Stance;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: updates running stances.
};
