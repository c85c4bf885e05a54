// TownBgSystem: the town's background, following the town camera.
#pragma once

#include "world/view/StageBgSystem.h"

class TownBgSystem : public StageBgSystem {
    // PENDING: the town background and its camera binding.
};
