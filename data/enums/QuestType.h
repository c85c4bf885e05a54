// Quest kinds and the play-history entries that count towards them.
#pragma once

#include <cstdint>

#include "core/util/EnumNames.h"

/// What a quest counts.
enum class QUEST_TYPE : int32_t {
    NONE = 0,
    IDLE_GOLD = 1,
    STAGE_CLEAR = 2,
    PLAYER_LEVEL = 3,
    BIND_ACCOUNT = 4,
    // PLAY_HISTORY_TYPE words its entry ENHANCE_EQUIPMENT_TRY (3), so a match by text finds
    // nothing for this kind, nor for MIX_EQUIP_TRY or EQUIP_UPGRADE_TRY.
    EQUIP_ENHANCE_TRY = 5,
    EQUIP_ENHANCE_LEVEL = 6,
    // 7 is GACHA_TRY in PLAY_HISTORY_TYPE, and 10 is the other way round: a cast between the two
    // enums swaps arena and gacha tries without an error. Map each pair by name.
    ARENA_TRY = 7,
    SKILL_ENHANCE_LEVEL = 8,
    MIX_EQUIP_TRY = 9,
    GACHA_TRY = 10,
    FRIEND_GREET_TRY = 11,
    GUILD_RAID_TRY = 12,
    ITEM_HAVE = 13,
    EQUIP_UPGRADE_TRY = 14,
    MASTERY_ENHANCE_LEVEL = 15,
    MAX = 16,
};

template <>
struct EnumTraits<QUEST_TYPE> {
    static constexpr std::string_view TypeName = "QUEST_TYPE";
    // Sixteen values from NONE to MASTERY_ENHANCE_LEVEL plus MAX; row i holds value i, so the
    // count is MAX + 1.
    static constexpr std::array<EnumName<QUEST_TYPE>, 17> Names{{
        {"NONE", QUEST_TYPE::NONE},
        {"IDLE_GOLD", QUEST_TYPE::IDLE_GOLD},
        {"STAGE_CLEAR", QUEST_TYPE::STAGE_CLEAR},
        {"PLAYER_LEVEL", QUEST_TYPE::PLAYER_LEVEL},
        {"BIND_ACCOUNT", QUEST_TYPE::BIND_ACCOUNT},
        {"EQUIP_ENHANCE_TRY", QUEST_TYPE::EQUIP_ENHANCE_TRY},
        {"EQUIP_ENHANCE_LEVEL", QUEST_TYPE::EQUIP_ENHANCE_LEVEL},
        {"ARENA_TRY", QUEST_TYPE::ARENA_TRY},
        {"SKILL_ENHANCE_LEVEL", QUEST_TYPE::SKILL_ENHANCE_LEVEL},
        {"MIX_EQUIP_TRY", QUEST_TYPE::MIX_EQUIP_TRY},
        {"GACHA_TRY", QUEST_TYPE::GACHA_TRY},
        {"FRIEND_GREET_TRY", QUEST_TYPE::FRIEND_GREET_TRY},
        {"GUILD_RAID_TRY", QUEST_TYPE::GUILD_RAID_TRY},
        {"ITEM_HAVE", QUEST_TYPE::ITEM_HAVE},
        {"EQUIP_UPGRADE_TRY", QUEST_TYPE::EQUIP_UPGRADE_TRY},
        {"MASTERY_ENHANCE_LEVEL", QUEST_TYPE::MASTERY_ENHANCE_LEVEL},
        {"MAX", QUEST_TYPE::MAX},
    }};
};

/// A counted play-history entry of the player record.
enum class PLAY_HISTORY_TYPE : int32_t {
    // Starts at 1 without a NONE, so a zero-filled value is no entry.
    FRIEND_GREET_TRY = 1,
    GUILD_RAID_TRY = 2,
    ENHANCE_EQUIPMENT_TRY = 3,
    // This entry and USE_RESOURCE_BOX have no QUEST_TYPE of like name; the only mixing quest is
    // for equipment.
    MIX_COSTUME_TRY = 4,
    MIX_EQUIPMENT_TRY = 5,
    UPGRADE_EQUIPMENT_TRY = 6,
    GACHA_TRY = 7,
    IDLE_GOLD = 8,
    USE_RESOURCE_BOX = 9,
    ARENA_TRY = 10,
};

template <>
struct EnumTraits<PLAY_HISTORY_TYPE> {
    static constexpr std::string_view TypeName = "PLAY_HISTORY_TYPE";
    // Ten rows, no MAX: row i holds value i + 1, so row 0 is FRIEND_GREET_TRY (1). A loop over the
    // entries can take its bound from this array, as the enum gives none.
    static constexpr std::array<EnumName<PLAY_HISTORY_TYPE>, 10> Names{{
        {"FRIEND_GREET_TRY", PLAY_HISTORY_TYPE::FRIEND_GREET_TRY},
        {"GUILD_RAID_TRY", PLAY_HISTORY_TYPE::GUILD_RAID_TRY},
        {"ENHANCE_EQUIPMENT_TRY", PLAY_HISTORY_TYPE::ENHANCE_EQUIPMENT_TRY},
        {"MIX_COSTUME_TRY", PLAY_HISTORY_TYPE::MIX_COSTUME_TRY},
        {"MIX_EQUIPMENT_TRY", PLAY_HISTORY_TYPE::MIX_EQUIPMENT_TRY},
        {"UPGRADE_EQUIPMENT_TRY", PLAY_HISTORY_TYPE::UPGRADE_EQUIPMENT_TRY},
        {"GACHA_TRY", PLAY_HISTORY_TYPE::GACHA_TRY},
        {"IDLE_GOLD", PLAY_HISTORY_TYPE::IDLE_GOLD},
        {"USE_RESOURCE_BOX", PLAY_HISTORY_TYPE::USE_RESOURCE_BOX},
        {"ARENA_TRY", PLAY_HISTORY_TYPE::ARENA_TRY},
    }};
};
