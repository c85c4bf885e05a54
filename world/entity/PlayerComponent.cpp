// PlayerComponent: the weapon-class clip table.
#include "world/entity/PlayerComponent.h"

#include <array>

namespace {

// Translates a logical animation name into the clip for a one-handed or two-handed weapon, by a
// linear search through a constant table. The returned view points at a string literal, so it
// stays valid after the call.
struct ClipNames {
    std::string_view logical;
    std::string_view oneHand;
    std::string_view twoHand;
};

// Clip names cannot be built by adding a prefix: "town" maps to "1hd_idle_town". The array size is
// fixed at 12, so a new row needs a new count.
constexpr std::array<ClipNames, 12> kClips{{
    {"attack1", "1hd_attack1", "2hd_attack1"},
    {"attack2", "1hd_attack2", "2hd_attack2"},
    {"attack3", "1hd_attack3", "2hd_attack3"},
    {"attack4", "1hd_attack4", "2hd_attack4"},
    {"attack5", "1hd_attack5", "2hd_attack5"},
    {"attack6", "1hd_attack6", "2hd_attack6"},
    {"damage", "1hd_damage", "2hd_damage"},
    {"dead", "1hd_dead", "2hd_dead"},
    {"idle", "1hd_idle", "2hd_idle"},
    {"town", "1hd_idle_town", "2hd_idle_town"},
    {"run", "1hd_run", "2hd_run"},
    {"victory", "1hd_victory", "2hd_victory"},
}};

} // namespace

std::optional<std::string_view> PlayerComponent::ToPlayerAnimation(WEAPON_EQUIP_TYPE weaponType,
                                                                   std::string_view animationName) {
    // Checked first because the choice below treats every class other than ONE_HAND as two-handed.
    if (weaponType != WEAPON_EQUIP_TYPE::ONE_HAND && weaponType != WEAPON_EQUIP_TYPE::TWO_HAND) return std::nullopt;
    for (const ClipNames& clip : kClips)
        if (clip.logical == animationName)
            return weaponType == WEAPON_EQUIP_TYPE::ONE_HAND ? clip.oneHand : clip.twoHand;
    return std::nullopt;
}
