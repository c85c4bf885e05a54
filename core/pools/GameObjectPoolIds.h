// GameObjectPoolIds: the index of each of the eight scene-object pools.
#pragma once

#include <string_view>

/// Numbered like GameBundleIds, whose preload lists belong to the pool of the same number.
enum class GameObjectPoolIds : int {
    Actor = 0,
    Tile = 1,
    Bg = 2,
    Building = 3,
    Projectile = 4,
    AreaEffect = 5,
    VisualEffect = 6,
    Ui = 7,
    MAX = 8,
};

/// The value's name ("Actor"); "MAX" for values outside 0..7.
std::string_view GameObjectPoolIdName(GameObjectPoolIds id);
