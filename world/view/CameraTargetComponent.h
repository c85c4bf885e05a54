// CameraTargetComponent: the mark of the entity the camera follows.
#pragma once

#include "world/ecs/EntityComponent.h"

/// Pooled; resets itself in OnAdd.
class CameraTargetComponent : public EntityComponentOf<EntityComponentIds::CameraTarget> {
    // PENDING: the camera focus settings.
};
