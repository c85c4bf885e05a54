// AttackComponent: an actor's basic attack.
#pragma once

#include "world/ecs/EntityComponent.h"

/// Pooled; resets itself in OnAdd.
class AttackComponent : public EntityComponentOf<EntityComponentIds::Attack> {
    // PENDING: the basic-attack skill row and its targets.
};
