// BuffSystem: Updates the buffs of every actor (system slot Buff).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class BuffSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::Buff;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: updates the buffs of every actor.
};
