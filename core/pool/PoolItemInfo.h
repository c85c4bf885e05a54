// PoolItemInfo: a scene-object pool id with a template name (a preload-list entry).
#pragma once

#include <string>
#include <utility>

/// Pools of scene objects, by what they hold.
enum class GameBundleIds : int {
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

struct PoolItemInfo {
    PoolItemInfo(GameBundleIds poolId, std::string name) : PoolId(poolId), Name(std::move(name)) {}
    GameBundleIds PoolId;
    std::string Name;
};
