// Equipment kinds, the slots they go into, their categories and weapon classes.
#pragma once

#include <cstdint>

#include "core/util/EnumNames.h"

/// Kind of an equipment or look piece.
enum class EQUIP_TYPE : int32_t {
    NONE = 0,
    // From HEAD to RING a kind's number is one less than its first slot in EQUIP_SLOT_TYPE: HEAD
    // is 1 here and 2 there. EARRING and NECKLACE are two less (14 to 16, 15 to 17), as rings fill
    // two slots, so no single offset converts them all.
    HEAD = 1,
    CHEST = 2,
    LOOK_MAIN_HAND = 3,
    LOOK_SUB_HAND = 4,
    LOOK_HEAD = 5,
    LOOK_CHEST = 6,
    LOOK_CAPE = 7,
    LOOK_HAIR = 8,
    LOOK_BODY = 9,
    LOOK_FACE = 10,
    FACE_UP = 11,
    FACE_DOWN = 12,
    RING = 13,
    EARRING = 14,
    NECKLACE = 15,
    // SWORD to ORB, and QUIVER, have no slot of the same name in EQUIP_SLOT_TYPE, so a slot for
    // them cannot be found by name or offset.
    SWORD = 16,
    TWOHAND_SWORD = 17,
    SHIELD = 18,
    BOW = 19,
    CROSSBOW = 20,
    STAFF = 21,
    WAND = 22,
    ORB = 23,
    // One kind for three slots, PET_1 to PET_3 (18 to 20), so the kind alone does not tell which
    // slot a pet is in.
    PET = 24,
    QUIVER = 25,
    MAX = 26,
};

template <>
struct EnumTraits<EQUIP_TYPE> {
    static constexpr std::string_view TypeName = "EQUIP_TYPE";
    // Twenty-seven rows: NONE, 25 kinds and MAX, row i holding value i. The values are written
    // out, so a new kind takes 26, moves MAX to 27 and needs a 28th row.
    static constexpr std::array<EnumName<EQUIP_TYPE>, 27> Names{{
        {"NONE", EQUIP_TYPE::NONE},
        {"HEAD", EQUIP_TYPE::HEAD},
        {"CHEST", EQUIP_TYPE::CHEST},
        {"LOOK_MAIN_HAND", EQUIP_TYPE::LOOK_MAIN_HAND},
        {"LOOK_SUB_HAND", EQUIP_TYPE::LOOK_SUB_HAND},
        {"LOOK_HEAD", EQUIP_TYPE::LOOK_HEAD},
        {"LOOK_CHEST", EQUIP_TYPE::LOOK_CHEST},
        {"LOOK_CAPE", EQUIP_TYPE::LOOK_CAPE},
        {"LOOK_HAIR", EQUIP_TYPE::LOOK_HAIR},
        {"LOOK_BODY", EQUIP_TYPE::LOOK_BODY},
        {"LOOK_FACE", EQUIP_TYPE::LOOK_FACE},
        {"FACE_UP", EQUIP_TYPE::FACE_UP},
        {"FACE_DOWN", EQUIP_TYPE::FACE_DOWN},
        {"RING", EQUIP_TYPE::RING},
        {"EARRING", EQUIP_TYPE::EARRING},
        {"NECKLACE", EQUIP_TYPE::NECKLACE},
        {"SWORD", EQUIP_TYPE::SWORD},
        {"TWOHAND_SWORD", EQUIP_TYPE::TWOHAND_SWORD},
        {"SHIELD", EQUIP_TYPE::SHIELD},
        {"BOW", EQUIP_TYPE::BOW},
        {"CROSSBOW", EQUIP_TYPE::CROSSBOW},
        {"STAFF", EQUIP_TYPE::STAFF},
        {"WAND", EQUIP_TYPE::WAND},
        {"ORB", EQUIP_TYPE::ORB},
        {"PET", EQUIP_TYPE::PET},
        {"QUIVER", EQUIP_TYPE::QUIVER},
        {"MAX", EQUIP_TYPE::MAX},
    }};
};

/// A slot of the player's equipment; indexes per-slot arrays.
enum class EQUIP_SLOT_TYPE : int32_t {
    // Zero is a real slot, unlike EQUIP_TYPE's NONE, so a value-initialised slot means the main
    // hand, not an empty choice.
    MAIN_HAND = 0,
    SUB_HAND = 1,
    HEAD = 2,
    CHEST = 3,
    LOOK_MAIN_HAND = 4,
    LOOK_SUB_HAND = 5,
    LOOK_HEAD = 6,
    LOOK_CHEST = 7,
    LOOK_CAPE = 8,
    LOOK_HAIR = 9,
    LOOK_BODY = 10,
    LOOK_FACE = 11,
    FACE_UP = 12,
    FACE_DOWN = 13,
    // RING is one kind with two slots, 14 and 15; code that looks for a worn ring has to check
    // both.
    RING_1 = 14,
    RING_2 = 15,
    EARRING = 16,
    NECKLACE = 17,
    PET_1 = 18,
    PET_2 = 19,
    PET_3 = 20,
    // An array with one entry per slot has 21, indexed 0 to 20; MAX as an index would run past its
    // end.
    MAX = 21,
};

template <>
struct EnumTraits<EQUIP_SLOT_TYPE> {
    static constexpr std::string_view TypeName = "EQUIP_SLOT_TYPE";
    static constexpr std::array<EnumName<EQUIP_SLOT_TYPE>, 22> Names{{
        {"MAIN_HAND", EQUIP_SLOT_TYPE::MAIN_HAND},
        {"SUB_HAND", EQUIP_SLOT_TYPE::SUB_HAND},
        {"HEAD", EQUIP_SLOT_TYPE::HEAD},
        {"CHEST", EQUIP_SLOT_TYPE::CHEST},
        {"LOOK_MAIN_HAND", EQUIP_SLOT_TYPE::LOOK_MAIN_HAND},
        {"LOOK_SUB_HAND", EQUIP_SLOT_TYPE::LOOK_SUB_HAND},
        {"LOOK_HEAD", EQUIP_SLOT_TYPE::LOOK_HEAD},
        {"LOOK_CHEST", EQUIP_SLOT_TYPE::LOOK_CHEST},
        {"LOOK_CAPE", EQUIP_SLOT_TYPE::LOOK_CAPE},
        {"LOOK_HAIR", EQUIP_SLOT_TYPE::LOOK_HAIR},
        {"LOOK_BODY", EQUIP_SLOT_TYPE::LOOK_BODY},
        {"LOOK_FACE", EQUIP_SLOT_TYPE::LOOK_FACE},
        {"FACE_UP", EQUIP_SLOT_TYPE::FACE_UP},
        {"FACE_DOWN", EQUIP_SLOT_TYPE::FACE_DOWN},
        {"RING_1", EQUIP_SLOT_TYPE::RING_1},
        {"RING_2", EQUIP_SLOT_TYPE::RING_2},
        {"EARRING", EQUIP_SLOT_TYPE::EARRING},
        {"NECKLACE", EQUIP_SLOT_TYPE::NECKLACE},
        {"PET_1", EQUIP_SLOT_TYPE::PET_1},
        {"PET_2", EQUIP_SLOT_TYPE::PET_2},
        {"PET_3", EQUIP_SLOT_TYPE::PET_3},
        {"MAX", EQUIP_SLOT_TYPE::MAX},
    }};
};

/// The character screen's equipment slots.
enum class CHARCETR_EQUIPMENT_SLOT_TYPE : int32_t {
    MAIN_HAND = 0,
    SUB_HAND = 1,
    HEAD = 2,
    CHEST = 3,
    // The first four slots have the same numbers as in EQUIP_SLOT_TYPE; from here they part: 4 is
    // LOOK_MAIN_HAND there.
    RING_0 = 4,
    // The higher of the two rings here, while EQUIP_SLOT_TYPE::RING_1 is the lower of its two:
    // RING_0 and RING_1 (4 and 5) stand beside RING_1 and RING_2 (14 and 15).
    RING_1 = 5,
    EARRING = 6,
    NECKLACE = 7,
    MAX = 8,
};

template <>
struct EnumTraits<CHARCETR_EQUIPMENT_SLOT_TYPE> {
    static constexpr std::string_view TypeName = "CHARCETR_EQUIPMENT_SLOT_TYPE";
    static constexpr std::array<EnumName<CHARCETR_EQUIPMENT_SLOT_TYPE>, 9> Names{{
        {"MAIN_HAND", CHARCETR_EQUIPMENT_SLOT_TYPE::MAIN_HAND},
        {"SUB_HAND", CHARCETR_EQUIPMENT_SLOT_TYPE::SUB_HAND},
        {"HEAD", CHARCETR_EQUIPMENT_SLOT_TYPE::HEAD},
        {"CHEST", CHARCETR_EQUIPMENT_SLOT_TYPE::CHEST},
        {"RING_0", CHARCETR_EQUIPMENT_SLOT_TYPE::RING_0},
        {"RING_1", CHARCETR_EQUIPMENT_SLOT_TYPE::RING_1},
        {"EARRING", CHARCETR_EQUIPMENT_SLOT_TYPE::EARRING},
        {"NECKLACE", CHARCETR_EQUIPMENT_SLOT_TYPE::NECKLACE},
        {"MAX", CHARCETR_EQUIPMENT_SLOT_TYPE::MAX},
    }};
};

/// Equipment filter categories.
enum class EQUIP_CATEGORY_TYPE : int32_t {
    ALL = 0,
    WEAPON = 1,
    ARMOR = 2,
    // Shares the number 3 with COSTUME_CATEGORY_TYPE::ACCESSORY, but 1 and 2 differ: WEAPON and
    // ARMOR here, EQUIPMENT and HEAD there.
    ACCESSORY = 3,
    MAX = 4,
};

template <>
struct EnumTraits<EQUIP_CATEGORY_TYPE> {
    static constexpr std::string_view TypeName = "EQUIP_CATEGORY_TYPE";
    static constexpr std::array<EnumName<EQUIP_CATEGORY_TYPE>, 5> Names{{
        {"ALL", EQUIP_CATEGORY_TYPE::ALL},
        {"WEAPON", EQUIP_CATEGORY_TYPE::WEAPON},
        {"ARMOR", EQUIP_CATEGORY_TYPE::ARMOR},
        {"ACCESSORY", EQUIP_CATEGORY_TYPE::ACCESSORY},
        {"MAX", EQUIP_CATEGORY_TYPE::MAX},
    }};
};

/// Whether a weapon takes one hand or two.
enum class WEAPON_EQUIP_TYPE : int32_t {
    ONE_HAND = 0,
    // Not the number SKILL_EQUIP_TYPE uses: 1 there is ONEHAND, as COMMON takes 0. A cast from
    // this enum to that one is off by one in each case.
    TWO_HAND = 1,
    MAX = 2,
};

template <>
struct EnumTraits<WEAPON_EQUIP_TYPE> {
    static constexpr std::string_view TypeName = "WEAPON_EQUIP_TYPE";
    static constexpr std::array<EnumName<WEAPON_EQUIP_TYPE>, 3> Names{{
        {"ONE_HAND", WEAPON_EQUIP_TYPE::ONE_HAND},
        {"TWO_HAND", WEAPON_EQUIP_TYPE::TWO_HAND},
        {"MAX", WEAPON_EQUIP_TYPE::MAX},
    }};
};

/// The weapon class a skill belongs to.
enum class SKILL_EQUIP_TYPE : int32_t {
    COMMON = 0,
    ONEHAND = 1,
    TWOHAND = 2,
    MAX = 3,
};

template <>
struct EnumTraits<SKILL_EQUIP_TYPE> {
    static constexpr std::string_view TypeName = "SKILL_EQUIP_TYPE";
    // The names have no underscore, unlike WEAPON_EQUIP_TYPE's ONE_HAND and TWO_HAND, so text from
    // one table does not match the other.
    static constexpr std::array<EnumName<SKILL_EQUIP_TYPE>, 4> Names{{
        {"COMMON", SKILL_EQUIP_TYPE::COMMON},
        {"ONEHAND", SKILL_EQUIP_TYPE::ONEHAND},
        {"TWOHAND", SKILL_EQUIP_TYPE::TWOHAND},
        {"MAX", SKILL_EQUIP_TYPE::MAX},
    }};
};
