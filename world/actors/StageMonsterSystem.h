// StageMonsterSystem: the base of the monster spawners of a battle or idle world (slot StageMonster).
#pragma once

#include "world/ecs/ReactiveSystem.h"

/// Triggered by Client. The scenario, rush and idle spawners (and the tower rush, from the rush one) share
/// the slot.
class StageMonsterSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::StageMonster;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: wave progress, monster deaths and the clear.
};

/// Waves in the order the stage row lists them.
class StageMonsterScenarioSystem : public StageMonsterSystem {
    // PENDING: the scenario waves and their progress events.
};

/// Waves on a timer up to the stage's monster count.
class StageMonsterRushSystem : public StageMonsterSystem {
    // PENDING: the rush waves, the event monster and the clear count.
};

/// The tower floor's rush.
class InfiniteTowerMonsterRushSystem : public StageMonsterRushSystem {
    // PENDING: the tower floor's wave order.
};

/// The endless idle field; inactive when the stage row has no idle stage (idle_stage_idx 0).
class StageMonsterIdleSystem : public StageMonsterSystem {
    // PENDING: the idle waves of the idle stage row.
};
