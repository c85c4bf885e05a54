// Box2dCollisionSystem: Syncs bodies to positions, steps the physics and raises collision events (system slot Box2dCollision).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class Box2dCollisionSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::Box2dCollision;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: syncs bodies to positions, steps the physics and raises collision events.
};
