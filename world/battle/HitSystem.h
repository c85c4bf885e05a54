// HitSystem: Plays hit reactions and removes them when done (system slot Hit).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class HitSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::Hit;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: plays hit reactions and removes them when done.
};
