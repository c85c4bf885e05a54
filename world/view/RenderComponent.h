// RenderComponent: the scene object an entity is drawn as.
#pragma once

#include "world/ecs/EntityComponent.h"

/// Pooled; resets itself in OnAdd.
class RenderComponent : public EntityComponentOf<EntityComponentIds::Render> {
    // PENDING: the scene object, its transform, its renderer, the pivot position and the interpolation time.
};
