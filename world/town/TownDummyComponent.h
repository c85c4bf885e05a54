// TownDummyComponent: another player in town shown as a light dummy.
#pragma once

#include "world/ecs/EntityComponent.h"

/// Pooled; resets itself in OnAdd.
class TownDummyComponent : public EntityComponentOf<EntityComponentIds::TownDummy> {
    // PENDING: the dummy's player info and its walking.
};
