// GrabSystem: Pulls grabbed actors toward their puller (system slot Grab).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class GrabSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::Grab;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: pulls grabbed actors toward their puller.
};
