// DataLoadManager: per-pool lists of template names to preload (all empty in this client).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/singleton/MonoSingleton.h"

/// Scene-object pool kinds; the same numbering as the pool ids of the scene-object pools.
enum class GameBundleIds : int { Actor = 0, Tile = 1, Bg = 2, Building = 3, Projectile = 4, AreaEffect = 5, VisualEffect = 6, Ui = 7, MAX = 8 };

class DataLoadManager : public MonoSingleton<DataLoadManager> {
public:
    /// Creates the eight empty lists on the first call; always true.
    bool LoadGameData();
    /// A copy of a pool's names in insertion order (empty before LoadGameData or for an id outside 0..7).
    std::vector<std::string> GetGameDatas(GameBundleIds poolId) const;
    /// The list itself; null before LoadGameData or for an id outside 0..7.
    std::vector<std::string>* GetGameDataList(GameBundleIds poolId);
    /// Appends `name` unless the list holds it already (false then, and before LoadGameData).
    bool AddDataName(GameBundleIds poolId, std::string_view name);
    /// Empties all eight lists.
    void ClearDataName();

private:
    std::optional<std::array<std::vector<std::string>, 8>> _dataNames;
};
