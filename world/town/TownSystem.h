// TownSystem: Builds the town and brings other players in and out (system slot Town).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class TownSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::Town;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: builds the town and brings other players in and out.
};
