// BattleTargetComponent: an actor's place in targeting.
#pragma once

#include "world/ecs/EntityComponent.h"

/// Pooled; resets itself in OnAdd.
class BattleTargetComponent : public EntityComponentOf<EntityComponentIds::BattleTarget> {
    // PENDING: the search range and the hit-target list.
};
