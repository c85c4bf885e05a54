// Costume layers, costume slots and costume filter categories.
#pragma once

#include <cstdint>

#include "core/util/EnumNames.h"

/// Layer of a character part: base look, equipment or costume.
enum class COSTUME_LAYER_TYPE : int32_t {
    // A higher number covers a lower one: CostumeLayerHandler takes the first non-empty name from
    // 2 down to 0, passing over COSTUME when the slot is hidden. It spells that order out, so
    // renumbering alone does not change it.
    BASE = 0,
    EQUIPMENT = 1,
    COSTUME = 2,
    // Becomes the handler's LayerCount, so each slot has three cells; ValidLayer refuses MAX
    // itself.
    MAX = 3,
};

template <>
struct EnumTraits<COSTUME_LAYER_TYPE> {
    static constexpr std::string_view TypeName = "COSTUME_LAYER_TYPE";
    static constexpr std::array<EnumName<COSTUME_LAYER_TYPE>, 4> Names{{
        {"BASE", COSTUME_LAYER_TYPE::BASE},
        {"EQUIPMENT", COSTUME_LAYER_TYPE::EQUIPMENT},
        {"COSTUME", COSTUME_LAYER_TYPE::COSTUME},
        {"MAX", COSTUME_LAYER_TYPE::MAX},
    }};
};

/// A costume slot of a character's look.
enum class COSTUME_EQUIP_TYPE : int32_t {
    BODY = 0,
    ONE_HAND = 1,
    SUB_HAND = 2,
    // A separate slot from ONE_HAND, so both can hold a look at once unless one is cleared; that
    // is why dressing a two-hand weapon clears the base one-hand and sub-hand looks.
    TWO_HAND = 3,
    CHEST = 4,
    CAPE = 5,
    HAIR = 6,
    HEAD = 7,
    MAKEUP = 8,
    FACE_UP = 9,
    FACE_DOWN = 10,
    EMOTION = 11,
    // Becomes the handler's SlotCount: a new slot goes before it and adds a row of cells, a hide
    // flag and a signature entry.
    MAX = 12,
};

template <>
struct EnumTraits<COSTUME_EQUIP_TYPE> {
    static constexpr std::string_view TypeName = "COSTUME_EQUIP_TYPE";
    static constexpr std::array<EnumName<COSTUME_EQUIP_TYPE>, 13> Names{{
        {"BODY", COSTUME_EQUIP_TYPE::BODY},
        {"ONE_HAND", COSTUME_EQUIP_TYPE::ONE_HAND},
        {"SUB_HAND", COSTUME_EQUIP_TYPE::SUB_HAND},
        {"TWO_HAND", COSTUME_EQUIP_TYPE::TWO_HAND},
        {"CHEST", COSTUME_EQUIP_TYPE::CHEST},
        {"CAPE", COSTUME_EQUIP_TYPE::CAPE},
        {"HAIR", COSTUME_EQUIP_TYPE::HAIR},
        {"HEAD", COSTUME_EQUIP_TYPE::HEAD},
        {"MAKEUP", COSTUME_EQUIP_TYPE::MAKEUP},
        {"FACE_UP", COSTUME_EQUIP_TYPE::FACE_UP},
        {"FACE_DOWN", COSTUME_EQUIP_TYPE::FACE_DOWN},
        {"EMOTION", COSTUME_EQUIP_TYPE::EMOTION},
        {"MAX", COSTUME_EQUIP_TYPE::MAX},
    }};
};

/// Costume filter categories.
enum class COSTUME_CATEGORY_TYPE : int32_t {
    ALL = 0,
    EQUIPMENT = 1,
    // The filter's HEAD is 2, the slot's HEAD is 7; the numbers do not convert.
    HEAD = 2,
    ACCESSORY = 3,
    MAX = 4,
};

template <>
struct EnumTraits<COSTUME_CATEGORY_TYPE> {
    static constexpr std::string_view TypeName = "COSTUME_CATEGORY_TYPE";
    static constexpr std::array<EnumName<COSTUME_CATEGORY_TYPE>, 5> Names{{
        {"ALL", COSTUME_CATEGORY_TYPE::ALL},
        {"EQUIPMENT", COSTUME_CATEGORY_TYPE::EQUIPMENT},
        {"HEAD", COSTUME_CATEGORY_TYPE::HEAD},
        {"ACCESSORY", COSTUME_CATEGORY_TYPE::ACCESSORY},
        {"MAX", COSTUME_CATEGORY_TYPE::MAX},
    }};
};
