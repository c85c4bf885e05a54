// PlayerComponent: a player entity's mark and player id.
#pragma once

#include "world/ecs/EntityComponent.h"

/// Pooled; resets itself in OnAdd.
class PlayerComponent : public EntityComponentOf<EntityComponentIds::Player> {
    // PENDING: the player id and the weapon-class animation names.
};
