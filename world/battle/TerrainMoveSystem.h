// TerrainMoveSystem: Walks actors on the battle line, stopping at the front-line enemy (system slot TerrainMove).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class TerrainMoveSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::TerrainMove;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: walks actors on the battle line, stopping at the front-line enemy.
};
