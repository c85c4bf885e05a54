// Grades of items, equipment and costumes.
#pragma once

#include <cstdint>

#include "core/util/EnumNames.h"

/// Grade 1 to 6 of an item-like row; chooses its grade text and background.
enum class ITEM_GRADE_TYPE : int32_t {
    NORMAL = 1,
    UNCOMMON = 2,
    RARE = 3,
    EPIC = 4,
    LEGENDARY = 5,
    MYTHIC = 6,
    MAX = 7,
};

template <>
struct EnumTraits<ITEM_GRADE_TYPE> {
    static constexpr std::string_view TypeName = "ITEM_GRADE_TYPE";
    static constexpr std::array<EnumName<ITEM_GRADE_TYPE>, 7> Names{{
        {"NORMAL", ITEM_GRADE_TYPE::NORMAL},
        {"UNCOMMON", ITEM_GRADE_TYPE::UNCOMMON},
        {"RARE", ITEM_GRADE_TYPE::RARE},
        {"EPIC", ITEM_GRADE_TYPE::EPIC},
        {"LEGENDARY", ITEM_GRADE_TYPE::LEGENDARY},
        {"MYTHIC", ITEM_GRADE_TYPE::MYTHIC},
        {"MAX", ITEM_GRADE_TYPE::MAX},
    }};
};
