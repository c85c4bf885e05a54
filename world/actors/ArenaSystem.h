// ArenaSystem: Builds the arena opponent and decides the arena battle (system slot Arena).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class ArenaSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::Arena;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: builds the arena opponent and decides the arena battle.
};
