// MONSTERCARD_SET_LEVEL: the levels of a monster card set bonus.
#pragma once

#include <cstdint>

enum class MONSTERCARD_SET_LEVEL : int32_t {
    NONE = 0,
    LEVEL_1 = 1,
    LEVEL_2 = 2,
    LEVEL_3 = 3,
    LEVEL_4 = 4,
    LEVEL_5 = 5,
    MAX = 6,
};
