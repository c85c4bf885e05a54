// GAME_TYPE: the kinds of world the driver builds.
#pragma once

#include <cstdint>

/// BATTLE builds the world of the kind its battle definition names.
enum class GAME_TYPE : int32_t {
    BATTLE = 0,
    COSTUME = 1,
    TOWN = 2,
    TOWN_PREVIEW = 3,
    IDLE = 4,
    MAX = 5,
};
