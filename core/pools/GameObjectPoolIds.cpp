// GameObjectPoolIds: value names.
#include "core/pools/GameObjectPoolIds.h"

#include <array>

// Turns a pool id into its name by indexing a table kept in enum order; an id outside 0..7,
// negative ones included, gives "MAX".
std::string_view GameObjectPoolIdName(GameObjectPoolIds id) {
    static constexpr std::array<std::string_view, 8> kNames = {"Actor",      "Tile",       "Bg",           "Building",
                                                               "Projectile", "AreaEffect", "VisualEffect", "Ui"};
    const int i = static_cast<int>(id);
    return i >= 0 && i < 8 ? kNames[static_cast<size_t>(i)] : std::string_view("MAX");
}
