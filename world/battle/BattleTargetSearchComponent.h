// BattleTargetSearchComponent: a running search for targets.
#pragma once

#include "world/ecs/EntityComponent.h"

/// Pooled; resets itself in OnAdd.
class BattleTargetSearchComponent : public EntityComponentOf<EntityComponentIds::BattleTargetSearch> {
    // PENDING: the targets found by detection this tick.
};
