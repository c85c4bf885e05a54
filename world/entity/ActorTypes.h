// The actor enumerations of a world: entity kinds, teams, facings and visual-effect kinds.
#pragma once

#include <cstdint>

/// What an entity is; also its physics category bit (2 to the power of the value).
enum class ENTITY_TYPE : int32_t {
    ACTOR_PLAYER = 0,
    ACTOR_MONSTER = 1,
    ACTOR_BOSS = 2,
    ACTOR_NPC = 3,
    ACTOR_PROP = 4,
    ACTOR_PET = 5,
    PROJECTILE = 6,
    AREA_EFFECT = 7,
    VISUAL_EFFECT = 8,
    BUILDING = 9,
};

/// The side an entity fights on; the player's own character is on A.
enum class TEAM_TYPE : int32_t {
    A = 0,
    B = 1,
};

enum class DIRECTION_TYPE : int32_t {
    LEFT = 0,
    RIGHT = 1,
};

enum class VISUAL_EFFECT_TYPE : int32_t {
    DIRECTION = 0,
    ITEM = 1,
};
