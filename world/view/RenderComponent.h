// RenderComponent: the scene object an entity is drawn as.
#pragma once

#include "engine/base/Math.h"
#include "world/ecs/EntityComponent.h"

/// Pooled; resets itself in OnAdd.
class RenderComponent : public EntityComponentOf<EntityComponentIds::Render> {
public:
    /// Where the scene object was last placed, in scene units (render offset included).
    engine::Vector3 Position;
    // PENDING: the scene object, its transform, its renderer, the pivot position and the interpolation time.
};
