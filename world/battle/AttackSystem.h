// AttackSystem: Turns found enemies into basic-attack skill requests (system slot Attack).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class AttackSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::Attack;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: turns found enemies into basic-attack skill requests.
};
