// EffectActiveSystem: Resolves effect events: damage, buffs and spawns (system slot EffectActive).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class EffectActiveSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::EffectActive;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: resolves effect events: damage, buffs and spawns.
};
