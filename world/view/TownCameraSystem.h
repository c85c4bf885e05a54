// TownCameraSystem: the town's camera, kept within the town's boundaries.
#pragma once

#include "world/view/StageCameraSystem.h"

class TownCameraSystem : public StageCameraSystem {
    // PENDING: the town boundaries and the town screen modes.
};
