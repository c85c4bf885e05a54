// Stat kinds of actors, equipment and skills, and the six main stats in the character screen's order.
#pragma once

#include <cstdint>

#include "core/util/EnumNames.h"

/// A stat of an actor's stat block.
enum class STAT_TYPE : int32_t {
    NONE = 0,
    STR = 1,
    CON = 2,
    DEX = 3,
    AGI = 4,
    INT = 5,
    WIS = 6,
    ATK = 7,
    DEF = 8,
    // HP_MAX and MP_MAX are ordinary stats in the middle of the range; the end marker is MAX, 29.
    HP_MAX = 9,
    MP_MAX = 10,
    HP_RECOVERY = 11,
    MP_RECOVERY = 12,
    CRI_RATE = 13,
    CRI_DAMAGE = 14,
    ACCURACY = 15,
    EVADE_RATE = 16,
    DAMAGE_RATE = 17,
    DAMAGE = 18,
    PAIN_REDUCE_RATE = 19,
    ATK_SPEED = 20,
    MOVE_SPEED = 21,
    DEBUFF_RESISTANCE = 22,
    IDLE_GOLD_RATE = 23,
    IDLE_EXP_RATE = 24,
    IDLE_SKILL_POINT_RATE = 25,
    MP_CONSUME_RECUDE_RATE = 26,
    HP_POTION_RATE = 27,
    MP_POTION_RATE = 28,
    // An array of MAX entries has room for NONE at 0 and the stats 1 to 28.
    MAX = 29,
};

template <>
struct EnumTraits<STAT_TYPE> {
    static constexpr std::string_view TypeName = "STAT_TYPE";
    // Thirty rows: NONE, 28 stats and MAX, row i holding value i. A new stat takes 29, moves MAX
    // to 30 and needs a 31st row.
    static constexpr std::array<EnumName<STAT_TYPE>, 30> Names{{
        {"NONE", STAT_TYPE::NONE},
        {"STR", STAT_TYPE::STR},
        {"CON", STAT_TYPE::CON},
        {"DEX", STAT_TYPE::DEX},
        {"AGI", STAT_TYPE::AGI},
        {"INT", STAT_TYPE::INT},
        {"WIS", STAT_TYPE::WIS},
        {"ATK", STAT_TYPE::ATK},
        {"DEF", STAT_TYPE::DEF},
        {"HP_MAX", STAT_TYPE::HP_MAX},
        {"MP_MAX", STAT_TYPE::MP_MAX},
        {"HP_RECOVERY", STAT_TYPE::HP_RECOVERY},
        {"MP_RECOVERY", STAT_TYPE::MP_RECOVERY},
        {"CRI_RATE", STAT_TYPE::CRI_RATE},
        {"CRI_DAMAGE", STAT_TYPE::CRI_DAMAGE},
        {"ACCURACY", STAT_TYPE::ACCURACY},
        {"EVADE_RATE", STAT_TYPE::EVADE_RATE},
        {"DAMAGE_RATE", STAT_TYPE::DAMAGE_RATE},
        {"DAMAGE", STAT_TYPE::DAMAGE},
        {"PAIN_REDUCE_RATE", STAT_TYPE::PAIN_REDUCE_RATE},
        {"ATK_SPEED", STAT_TYPE::ATK_SPEED},
        {"MOVE_SPEED", STAT_TYPE::MOVE_SPEED},
        {"DEBUFF_RESISTANCE", STAT_TYPE::DEBUFF_RESISTANCE},
        {"IDLE_GOLD_RATE", STAT_TYPE::IDLE_GOLD_RATE},
        {"IDLE_EXP_RATE", STAT_TYPE::IDLE_EXP_RATE},
        {"IDLE_SKILL_POINT_RATE", STAT_TYPE::IDLE_SKILL_POINT_RATE},
        {"MP_CONSUME_RECUDE_RATE", STAT_TYPE::MP_CONSUME_RECUDE_RATE},
        {"HP_POTION_RATE", STAT_TYPE::HP_POTION_RATE},
        {"MP_POTION_RATE", STAT_TYPE::MP_POTION_RATE},
        {"MAX", STAT_TYPE::MAX},
    }};
};

/// The six main stats, in an order different from STAT_TYPE.
enum class MAIN_STAT_TYPE : int32_t {
    // Zero is STR here but NONE in STAT_TYPE, so a plain cast turns STR into NONE.
    STR = 0,
    // Adding 1 does not convert to STAT_TYPE either: STR (0 to 1) and WIS (5 to 6) come out right,
    // but DEX (1 to 2) becomes CON and INT (2 to 3) becomes DEX. A conversion needs a case per
    // stat.
    DEX = 1,
    INT = 2,
    CON = 3,
    // AGI is the one stat with the same number in both enums.
    AGI = 4,
    WIS = 5,
    MAX = 6,
};

template <>
struct EnumTraits<MAIN_STAT_TYPE> {
    static constexpr std::string_view TypeName = "MAIN_STAT_TYPE";
    // The six stat names are spelt as in STAT_TYPE, so text carries over between the two where
    // numbers do not; MAX is in both tables too, but is 6 here and 29 there.
    static constexpr std::array<EnumName<MAIN_STAT_TYPE>, 7> Names{{
        {"STR", MAIN_STAT_TYPE::STR},
        {"DEX", MAIN_STAT_TYPE::DEX},
        {"INT", MAIN_STAT_TYPE::INT},
        {"CON", MAIN_STAT_TYPE::CON},
        {"AGI", MAIN_STAT_TYPE::AGI},
        {"WIS", MAIN_STAT_TYPE::WIS},
        {"MAX", MAIN_STAT_TYPE::MAX},
    }};
};
