// SkillHandlerComponent: an actor's skill slots, cooldowns and toggles.
#pragma once

#include "world/ecs/EntityComponent.h"

/// Pooled; resets itself in OnAdd.
class SkillHandlerComponent : public EntityComponentOf<EntityComponentIds::SkillHandler> {
    // PENDING: the skill slots with their levels, cooldowns and running toggles.
};
