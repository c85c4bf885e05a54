// What a reward gives or a cost takes: the reward kinds shared by the whole game.
#pragma once

#include <cstdint>

#include "core/util/EnumNames.h"

/// What a reward gives or a cost takes; values 0 to 15, other numbers pass through unchanged.
enum class REWARD_TYPE : int32_t {
    NONE = 0,
    RED_GOLD = 1,
    GOLD = 2,
    DIAMOND = 3,
    COSTUME = 4,
    ITEM = 5,
    SKILL = 6,
    SKILL_POINT = 7,
    STAT_POINT = 8,
    GUILD_COIN = 9,
    FRIEND_COIN = 10,
    ARENA_COIN = 11,
    EQUIPMENT = 12,
    EXP = 13,
    BENEFIT = 14,
    TOKEN = 15,
};

template <>
struct EnumTraits<REWARD_TYPE> {
    static constexpr std::string_view TypeName = "REWARD_TYPE";
    static constexpr std::array<EnumName<REWARD_TYPE>, 16> Names{{
        {"NONE", REWARD_TYPE::NONE},
        {"RED_GOLD", REWARD_TYPE::RED_GOLD},
        {"GOLD", REWARD_TYPE::GOLD},
        {"DIAMOND", REWARD_TYPE::DIAMOND},
        {"COSTUME", REWARD_TYPE::COSTUME},
        {"ITEM", REWARD_TYPE::ITEM},
        {"SKILL", REWARD_TYPE::SKILL},
        {"SKILL_POINT", REWARD_TYPE::SKILL_POINT},
        {"STAT_POINT", REWARD_TYPE::STAT_POINT},
        {"GUILD_COIN", REWARD_TYPE::GUILD_COIN},
        {"FRIEND_COIN", REWARD_TYPE::FRIEND_COIN},
        {"ARENA_COIN", REWARD_TYPE::ARENA_COIN},
        {"EQUIPMENT", REWARD_TYPE::EQUIPMENT},
        {"EXP", REWARD_TYPE::EXP},
        {"BENEFIT", REWARD_TYPE::BENEFIT},
        {"TOKEN", REWARD_TYPE::TOKEN},
    }};
};
