// ACTOR_STATE_TYPE: the state index of a character's state machine.
#pragma once

#include <cstdint>

/// Characters' state slots; `MAX` is the length of their state array.
enum class ACTOR_STATE_TYPE : int32_t {
    IDLE = 0,
    MOVE = 1,
    ATTACK = 2,
    SKILL = 3,
    STUN = 4,
    DEATH = 5,
    VICTORY = 6,
    WAIT = 7,
    MAX = 8,
};
