// Kinds of level-scaled cell values: how growth applies, ability kinds and effect parameter kinds.
#pragma once

#include <cstdint>

#include "core/util/EnumNames.h"

/// How a level-scaled value grows: MULTI compounds per level, ADD adds per level; MAX computes like MULTI.
enum class CALCULATE_TYPE : int32_t {
    MULTI = 0,
    ADD = 1,
    MAX = 2,
};

template <>
struct EnumTraits<CALCULATE_TYPE> {
    static constexpr std::string_view TypeName = "CALCULATE_TYPE";
    static constexpr std::array<EnumName<CALCULATE_TYPE>, 3> Names{{
        {"MULTI", CALCULATE_TYPE::MULTI},
        {"ADD", CALCULATE_TYPE::ADD},
        {"MAX", CALCULATE_TYPE::MAX},
    }};
};

/// What an ability parameter drives.
enum class ABILITY_TYPE : int32_t {
    NONE = 0,
    DAMAGE = 1,
    KNOCKBACK = 2,
    VISUAL_EFFECT = 3,
    MAX = 4,
};

template <>
struct EnumTraits<ABILITY_TYPE> {
    static constexpr std::string_view TypeName = "ABILITY_TYPE";
    static constexpr std::array<EnumName<ABILITY_TYPE>, 5> Names{{
        {"NONE", ABILITY_TYPE::NONE},
        {"DAMAGE", ABILITY_TYPE::DAMAGE},
        {"KNOCKBACK", ABILITY_TYPE::KNOCKBACK},
        {"VISUAL_EFFECT", ABILITY_TYPE::VISUAL_EFFECT},
        {"MAX", ABILITY_TYPE::MAX},
    }};
};

/// What an effect parameter means.
enum class EFFECT_PARAM_TYPE : int32_t {
    NONE = 0,
    DAMAGE = 1,
    STAT = 2,
    BUFF = 3,
    STACK_COUNT = 4,
    ACTOR = 5,
    PROJECTILE = 6,
    AREA_EFFECT = 7,
    STANCE = 8,
    BATTLE_POINT = 9,
    MAX = 10,
};

template <>
struct EnumTraits<EFFECT_PARAM_TYPE> {
    static constexpr std::string_view TypeName = "EFFECT_PARAM_TYPE";
    static constexpr std::array<EnumName<EFFECT_PARAM_TYPE>, 11> Names{{
        {"NONE", EFFECT_PARAM_TYPE::NONE},
        {"DAMAGE", EFFECT_PARAM_TYPE::DAMAGE},
        {"STAT", EFFECT_PARAM_TYPE::STAT},
        {"BUFF", EFFECT_PARAM_TYPE::BUFF},
        {"STACK_COUNT", EFFECT_PARAM_TYPE::STACK_COUNT},
        {"ACTOR", EFFECT_PARAM_TYPE::ACTOR},
        {"PROJECTILE", EFFECT_PARAM_TYPE::PROJECTILE},
        {"AREA_EFFECT", EFFECT_PARAM_TYPE::AREA_EFFECT},
        {"STANCE", EFFECT_PARAM_TYPE::STANCE},
        {"BATTLE_POINT", EFFECT_PARAM_TYPE::BATTLE_POINT},
        {"MAX", EFFECT_PARAM_TYPE::MAX},
    }};
};
