// TownMoveSystem: Walks the town characters from the move buttons, the NPC walk and the move pushes (system slot TownMove).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class TownMoveSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::TownMove;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: walks the town characters from the move buttons, the NPC walk and the move pushes.
};
