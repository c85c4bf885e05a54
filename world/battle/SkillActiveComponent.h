// SkillActiveComponent: a skill in progress.
#pragma once

#include "world/ecs/EntityComponent.h"

/// Pooled; resets itself in OnAdd.
class SkillActiveComponent : public EntityComponentOf<EntityComponentIds::SkillActive> {
    // PENDING: the skill row, its timing, its event frame and delayed nodes.
};
