// StageIdleRewardSystem: Shows idle-field rewards for monster deaths (system slot StageIdleReward).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class StageIdleRewardSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::StageIdleReward;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: shows idle-field rewards for monster deaths.
};
