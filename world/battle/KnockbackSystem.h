// KnockbackSystem: Moves knocked-back actors along their path and ends the knockback (system slot Knockback).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class KnockbackSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::Knockback;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: moves knocked-back actors along their path and ends the knockback.
};
