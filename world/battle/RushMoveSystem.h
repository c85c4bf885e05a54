// RushMoveSystem: Moves rushing actors along the rush path, carrying caught enemies (system slot RushMove).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class RushMoveSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::RushMove;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: moves rushing actors along the rush path, carrying caught enemies.
};
