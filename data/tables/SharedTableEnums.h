// Shared enumerations the tables need until data/enums/ provides them (GACHA_TYPE, BUFF_TYPE, ABILITY_TARGET_TYPE),
// and the atlas kinds of the atlas manager (SPRITE_ATLAS_TYPE) that the tables name.
#pragma once

#include <cstdint>

#include "core/atlas/SpriteAtlasType.h"
#include "core/util/EnumNames.h"

/// Which gacha screen shows a banner.
enum class GACHA_TYPE : int32_t {
    // Zero is a real kind here, unlike BUFF_TYPE, which has NONE: a value-initialised GACHA_TYPE
    // reads as COSTUME, not as unset.
    COSTUME = 0,
    EQUIPMENT = 1,
    // One past the last kind, so it equals the number of kinds. A new kind goes before it and
    // pushes it up by one.
    MAX = 2,
};

// The specialization has to be seen before anything uses EnumTraits for this enum, which is why it
// stands right below it.
template <>
struct EnumTraits<GACHA_TYPE> {
    static constexpr std::string_view TypeName = "GACHA_TYPE";
    // The size counts MAX too: two kinds and MAX make 3. Too many entries won't compile, but too
    // few do, leaving a value-initialised entry at the end, so raise the size together with the
    // list.
    static constexpr std::array<EnumName<GACHA_TYPE>, 3> Names{{
        {"COSTUME", GACHA_TYPE::COSTUME},
        {"EQUIPMENT", GACHA_TYPE::EQUIPMENT},
        {"MAX", GACHA_TYPE::MAX},
    }};
};

/// Kind of buff.
enum class BUFF_TYPE : int32_t {
    NONE = 0,
    SUPER_ARMOR = 1,
    ATK_UP = 2,
    ATK_DOWN = 3,
    DEF_UP = 4,
    DEF_DOWN = 5,
    ATK_SPEED_UP = 6,
    ATK_SPEED_DOWN = 7,
    MOVE_SPEED_UP = 8,
    MOVE_SPEED_DOWN = 9,
    CRI_RATE_UP = 10,
    CRI_DAMAGE_UP = 11,
    EVADE_RATE_UP = 12,
    HP_STEAL = 13,
    HP_RECOVERY = 14,
    MP_RECOVERY = 15,
    // The misspelling is repeated in the Names string. Identifier and string are independent, so
    // renaming the enumerator alone leaves the text form as it was.
    HP_RGENARATE_UP = 16,
    MP_RGENARATE_UP = 17,
    MP_SHIELD = 18,
    BARRIER = 19,
    ACCURACY_DOWN = 20,
    HOLD_MOVE = 21,
    STUN = 22,
    REFLECT_DAMAGE = 23,
    GRAB = 24,
    RECEIVE_DAMAGE_UP = 25,
    TELEPORT = 26,
    ADD_ABILITY = 27,
    MAX = 28,
};

template <>
struct EnumTraits<BUFF_TYPE> {
    static constexpr std::string_view TypeName = "BUFF_TYPE";
    // Values 0 to 27 and MAX make 29 entries. They stand in value order without gaps, so Names[22]
    // is STUN, whose value is 22; keep that order when adding a kind.
    static constexpr std::array<EnumName<BUFF_TYPE>, 29> Names{{
        {"NONE", BUFF_TYPE::NONE},
        {"SUPER_ARMOR", BUFF_TYPE::SUPER_ARMOR},
        {"ATK_UP", BUFF_TYPE::ATK_UP},
        {"ATK_DOWN", BUFF_TYPE::ATK_DOWN},
        {"DEF_UP", BUFF_TYPE::DEF_UP},
        {"DEF_DOWN", BUFF_TYPE::DEF_DOWN},
        {"ATK_SPEED_UP", BUFF_TYPE::ATK_SPEED_UP},
        {"ATK_SPEED_DOWN", BUFF_TYPE::ATK_SPEED_DOWN},
        {"MOVE_SPEED_UP", BUFF_TYPE::MOVE_SPEED_UP},
        {"MOVE_SPEED_DOWN", BUFF_TYPE::MOVE_SPEED_DOWN},
        {"CRI_RATE_UP", BUFF_TYPE::CRI_RATE_UP},
        {"CRI_DAMAGE_UP", BUFF_TYPE::CRI_DAMAGE_UP},
        {"EVADE_RATE_UP", BUFF_TYPE::EVADE_RATE_UP},
        {"HP_STEAL", BUFF_TYPE::HP_STEAL},
        {"HP_RECOVERY", BUFF_TYPE::HP_RECOVERY},
        {"MP_RECOVERY", BUFF_TYPE::MP_RECOVERY},
        {"HP_RGENARATE_UP", BUFF_TYPE::HP_RGENARATE_UP},
        {"MP_RGENARATE_UP", BUFF_TYPE::MP_RGENARATE_UP},
        {"MP_SHIELD", BUFF_TYPE::MP_SHIELD},
        {"BARRIER", BUFF_TYPE::BARRIER},
        {"ACCURACY_DOWN", BUFF_TYPE::ACCURACY_DOWN},
        {"HOLD_MOVE", BUFF_TYPE::HOLD_MOVE},
        {"STUN", BUFF_TYPE::STUN},
        {"REFLECT_DAMAGE", BUFF_TYPE::REFLECT_DAMAGE},
        {"GRAB", BUFF_TYPE::GRAB},
        {"RECEIVE_DAMAGE_UP", BUFF_TYPE::RECEIVE_DAMAGE_UP},
        {"TELEPORT", BUFF_TYPE::TELEPORT},
        {"ADD_ABILITY", BUFF_TYPE::ADD_ABILITY},
        {"MAX", BUFF_TYPE::MAX},
    }};
};

/// What kind of thing an ability modifies.
enum class ABILITY_TARGET_TYPE : int32_t {
    ACTOR = 0,
    PROJECTILE = 1,
    AREA_EFFECT = 2,
    SKILL = 3,
    EFFECT = 4,
    MAX = 5,
};

template <>
struct EnumTraits<ABILITY_TARGET_TYPE> {
    static constexpr std::string_view TypeName = "ABILITY_TARGET_TYPE";
    // Five kinds, 0 to 4, and MAX make 6.
    static constexpr std::array<EnumName<ABILITY_TARGET_TYPE>, 6> Names{{
        {"ACTOR", ABILITY_TARGET_TYPE::ACTOR},
        {"PROJECTILE", ABILITY_TARGET_TYPE::PROJECTILE},
        {"AREA_EFFECT", ABILITY_TARGET_TYPE::AREA_EFFECT},
        {"SKILL", ABILITY_TARGET_TYPE::SKILL},
        {"EFFECT", ABILITY_TARGET_TYPE::EFFECT},
        {"MAX", ABILITY_TARGET_TYPE::MAX},
    }};
};
