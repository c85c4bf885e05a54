// DAMAGE_TYPE: how a hit or a recovery is read and shown: the damage numbers' sprite font prefix depends on it.
#pragma once

#include <cstdint>

enum class DAMAGE_TYPE : int32_t {
    NORMAL = 0,
    CRITICAL = 1,
    GUARD = 2,
    HP_RECOVERY = 3,
    MP_RECOVERY = 4,
    MISS = 5,
    /// No hit yet (a new hit reaction).
    MAX = 6,
};
