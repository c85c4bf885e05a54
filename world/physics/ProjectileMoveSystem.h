// ProjectileMoveSystem: Flies projectiles and ends their flight (system slot ProjectileMove).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class ProjectileMoveSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::ProjectileMove;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: flies projectiles and ends their flight.
};
