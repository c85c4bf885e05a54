// CameraTargetComponent: the mark of the entity the camera follows.
#pragma once

#include "world/ecs/EntityComponent.h"

/// Pooled; no fields. The player factory gives it to the player's own character; the camera system follows the
/// entity while it holds it.
class CameraTargetComponent : public EntityComponentOf<EntityComponentIds::CameraTarget> {};
