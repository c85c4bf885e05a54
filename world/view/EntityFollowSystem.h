// EntityFollowSystem: Keeps followers at their followed entity (system slot EntityFollow).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class EntityFollowSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::EntityFollow;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: keeps followers at their followed entity.
};
