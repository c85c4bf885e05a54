// PathData: a movement path (knockback, rush, slide, home run) as per-tick points.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Math.h"

/// Which path a movement walks; the index of the world driver's path list.
enum class PATH_TYPE : int32_t {
    KNOCKBACK = 0,
    RUSH = 1,
    SLIDE = 2,
    HOMERUN = 3,
    MAX = 4,
};

/// One point per tick, in 1/10000 of the movement's scale; read by the knockback and rush movements.
struct PathData {
    std::vector<engine::Vector2> Points;
};
