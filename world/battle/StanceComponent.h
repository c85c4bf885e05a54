// StanceComponent: the stance of the skill in progress.
#pragma once

#include "world/ecs/EntityComponent.h"

/// Pooled; resets itself in OnAdd.
class StanceComponent : public EntityComponentOf<EntityComponentIds::Stance> {
    // PENDING: the running stance (ended when the skill activity that started it goes).
};
