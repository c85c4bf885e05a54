// SPRITE_ATLAS_TYPE: the sprite atlases the atlas manager loads; a value's name is its atlas's name.
#pragma once

#include <cstdint>

#include "core/util/EnumNames.h"

/// Sprite atlases; the atlas names are the value names.
enum class SPRITE_ATLAS_TYPE : int32_t {
    // Numbers are written out and have gaps: 1 to 3 and 14 belong to no value. A loop from NONE to
    // MAX therefore meets numbers without a name.
    NONE = 0,
    Gacha = 4,
    CommonIcon = 5,
    EquipmentIcon = 6,
    CostumeIcon = 7,
    ItemGradeBg = 8,
    SkillIcon = 9,
    MonsterCardIcon = 10,
    BuffIcon = 11,
    Lobby = 12,
    Loading = 13,
    GuildMark = 15,
    Item = 16,
    Event = 17,
    BattlePass = 18,
    GradeImage = 19,
    // One past the last atlas, GradeImage at 19; a new atlas at the end has to move it up.
    MAX = 20,
};

template <>
struct EnumTraits<SPRITE_ATLAS_TYPE> {
    static constexpr std::string_view TypeName = "SPRITE_ATLAS_TYPE";
    // The size counts 15 atlases plus NONE and MAX. A new value needs a row here and a larger
    // size: one row too many does not compile, but one too few does, and leaves a
    // value-initialized entry at the end.
    static constexpr std::array<EnumName<SPRITE_ATLAS_TYPE>, 17> Names{{
        {"NONE", SPRITE_ATLAS_TYPE::NONE},
        {"Gacha", SPRITE_ATLAS_TYPE::Gacha},
        {"CommonIcon", SPRITE_ATLAS_TYPE::CommonIcon},
        {"EquipmentIcon", SPRITE_ATLAS_TYPE::EquipmentIcon},
        {"CostumeIcon", SPRITE_ATLAS_TYPE::CostumeIcon},
        {"ItemGradeBg", SPRITE_ATLAS_TYPE::ItemGradeBg},
        {"SkillIcon", SPRITE_ATLAS_TYPE::SkillIcon},
        {"MonsterCardIcon", SPRITE_ATLAS_TYPE::MonsterCardIcon},
        {"BuffIcon", SPRITE_ATLAS_TYPE::BuffIcon},
        {"Lobby", SPRITE_ATLAS_TYPE::Lobby},
        {"Loading", SPRITE_ATLAS_TYPE::Loading},
        {"GuildMark", SPRITE_ATLAS_TYPE::GuildMark},
        {"Item", SPRITE_ATLAS_TYPE::Item},
        {"Event", SPRITE_ATLAS_TYPE::Event},
        {"BattlePass", SPRITE_ATLAS_TYPE::BattlePass},
        {"GradeImage", SPRITE_ATLAS_TYPE::GradeImage},
        {"MAX", SPRITE_ATLAS_TYPE::MAX},
    }};
};
