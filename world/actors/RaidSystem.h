// RaidSystem: Builds the raid members and decides the raid battle (system slot Raid).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class RaidSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::Raid;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: builds the raid members and decides the raid battle.
};
