// VisualCostumeComponent: an entity's costume look per slot and layer.
#pragma once

#include "world/ecs/EntityComponent.h"

/// Pooled; resets itself in OnAdd.
class VisualCostumeComponent : public EntityComponentOf<EntityComponentIds::VisualCostume> {
    // PENDING: the costume layer handler and the dressing state.
};
