// KnockbackComponent: a running knockback or slide.
#pragma once

#include "world/ecs/EntityComponent.h"

/// Pooled; resets itself in OnAdd.
class KnockbackComponent : public EntityComponentOf<EntityComponentIds::Knockback> {
    // PENDING: the knockback value, path type, tick count and previous position.
};
