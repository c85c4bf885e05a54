// VisualCostumeComponent: an entity's costume look per slot and layer.
#pragma once

#include "data/enums/GenderType.h"
#include "world/ecs/EntityComponent.h"

/// Pooled; resets itself in OnAdd.
class VisualCostumeComponent : public EntityComponentOf<EntityComponentIds::VisualCostume> {
public:
    /// The gender of the look; MAX without one.
    GENDER_TYPE GetGender() const {
        return GENDER_TYPE::MAX; // PENDING: the gender of the costume layer handler.
    }
    // PENDING: the costume layer handler and the dressing state.
};
