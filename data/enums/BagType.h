// Kinds of bag entries, of tradeable goods and of items.
#pragma once

#include <cstdint>

#include "core/util/EnumNames.h"

/// Which bag an entry lives in.
enum class BAG_TYPE : int32_t {
    ITEM = 0,
    EQUIPMENT = 1,
    COSTUME = 2,
    TOKEN = 3,
    // One past the last kind: an array of MAX entries holds kinds 0 to 3.
    MAX = 4,
};

template <>
struct EnumTraits<BAG_TYPE> {
    static constexpr std::string_view TypeName = "BAG_TYPE";
    // Four kinds and MAX make five rows, in value order, so row i holds value i. A new kind needs
    // a row and a higher count; more rows than the count do not compile.
    static constexpr std::array<EnumName<BAG_TYPE>, 5> Names{{
        {"ITEM", BAG_TYPE::ITEM},
        {"EQUIPMENT", BAG_TYPE::EQUIPMENT},
        {"COSTUME", BAG_TYPE::COSTUME},
        {"TOKEN", BAG_TYPE::TOKEN},
        {"MAX", BAG_TYPE::MAX},
    }};
};

/// Kinds of goods traded on the market.
enum class GOODS_TYPE : int32_t {
    ITEM = 0,
    EQUIPMENT = 1,
    COSTUME = 2,
    // The three kinds have the same numbers as in BAG_TYPE, but this 3 is TOKEN there, so a cast
    // of MAX would name a real bag.
    MAX = 3,
};

template <>
struct EnumTraits<GOODS_TYPE> {
    static constexpr std::string_view TypeName = "GOODS_TYPE";
    static constexpr std::array<EnumName<GOODS_TYPE>, 4> Names{{
        {"ITEM", GOODS_TYPE::ITEM},
        {"EQUIPMENT", GOODS_TYPE::EQUIPMENT},
        {"COSTUME", GOODS_TYPE::COSTUME},
        {"MAX", GOODS_TYPE::MAX},
    }};
};

/// What using an item does.
enum class ITEM_TYPE : int32_t {
    // Zero, so a value-initialised ITEM_TYPE is NONE.
    NONE = 0,
    RESOURCE_BOX = 1,
    BLESS_SCROLL = 2,
    MONSTER_CARD = 3,
    SELECTIVE_BOX = 4,
    MAX = 5,
};

template <>
struct EnumTraits<ITEM_TYPE> {
    static constexpr std::string_view TypeName = "ITEM_TYPE";
    static constexpr std::array<EnumName<ITEM_TYPE>, 6> Names{{
        {"NONE", ITEM_TYPE::NONE},
        {"RESOURCE_BOX", ITEM_TYPE::RESOURCE_BOX},
        {"BLESS_SCROLL", ITEM_TYPE::BLESS_SCROLL},
        {"MONSTER_CARD", ITEM_TYPE::MONSTER_CARD},
        {"SELECTIVE_BOX", ITEM_TYPE::SELECTIVE_BOX},
        {"MAX", ITEM_TYPE::MAX},
    }};
};
