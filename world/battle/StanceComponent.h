// StanceComponent: the stance of the skill in progress.
#pragma once

#include "world/ecs/EntityComponent.h"

struct SkillStanceTable_SkillStanceData;

/// Pooled; resets itself in OnAdd.
class StanceComponent : public EntityComponentOf<EntityComponentIds::Stance> {
public:
    /// Starts the stance of the row (a rush begins its rush move and immunities).
    void SetStance(const SkillStanceTable_SkillStanceData& row);
    // PENDING: the running stance (ended when the skill activity that started it goes).
};
