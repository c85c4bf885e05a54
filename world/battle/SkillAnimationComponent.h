// SkillAnimationComponent: a skill animation sequence (nothing adds it).
#pragma once

#include "world/ecs/EntityComponent.h"

/// Pooled; resets itself in OnAdd.
class SkillAnimationComponent : public EntityComponentOf<EntityComponentIds::SkillAnimation> {
    // PENDING: the timeline of the skill animation sequence.
};
