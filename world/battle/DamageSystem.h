// DamageSystem: Applies damage events to MP shield and HP, starts hit reactions and deaths (system slot Damage).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class DamageSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::Damage;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: applies damage events to MP shield and HP, starts hit reactions and deaths.
};
