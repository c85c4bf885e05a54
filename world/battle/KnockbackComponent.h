// KnockbackComponent: a running knockback or slide.
#pragma once

#include <cstdint>

#include "world/ecs/EntityComponent.h"

/// Pooled; resets itself in OnAdd.
class KnockbackComponent : public EntityComponentOf<EntityComponentIds::Knockback> {
public:
    /// Starts the push of that value: a slide up to 200, a knockback above.
    void SetKnockbackValue(int32_t value);
    // PENDING: the knockback value, path type, tick count and previous position.
};
