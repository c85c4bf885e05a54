// AreaEffectActiveSystem: Applies area effects to the actors they detect (system slot AreaEffectActive).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class AreaEffectActiveSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::AreaEffectActive;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: applies area effects to the actors they detect.
};
