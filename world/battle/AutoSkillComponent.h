// AutoSkillComponent: the mark of an actor that uses its skills by itself.
#pragma once

#include "world/ecs/EntityComponent.h"

/// Pooled; resets itself in OnAdd.
class AutoSkillComponent : public EntityComponentOf<EntityComponentIds::AutoSkill> {
    // PENDING: the automatic skill use settings.
};
