// The fixed mapping tables of Extensions.
#include "data/extensions/Extensions.h"

#include <array>
#include <string>

#include "engine/base/Log.h"

namespace Extensions {

namespace {

// One row per EQUIP_TYPE from HEAD 1 to QUIVER 25 (row 0 is unused), so each mapping is a range test and an index.
struct EquipRow {
    // ARMOR, WEAPON or ACCESSORY for worn pieces. Looks carry MAX here although they have a slot,
    // so a MAX category alone does not mean the type is unknown.
    EQUIP_CATEGORY_TYPE Category;
    // Meaningful only for WEAPON rows. Armor, accessories and looks also hold ONE_HAND, so test
    // the category before reading a hand count from it.
    WEAPON_EQUIP_TYPE Weapon;
    EQUIP_SLOT_TYPE Slot;
    COSTUME_EQUIP_TYPE Costume;
    // Which layer the piece is drawn from. Look rows with a costume slot use COSTUME, and armor
    // and accessories use EQUIPMENT.
    COSTUME_LAYER_TYPE Layer;
    COSTUME_CATEGORY_TYPE CostumeCategory;
};

using EC = EQUIP_CATEGORY_TYPE;
using WE = WEAPON_EQUIP_TYPE;
using ES = EQUIP_SLOT_TYPE;
using CE = COSTUME_EQUIP_TYPE;
using CL = COSTUME_LAYER_TYPE;
using CC = COSTUME_CATEGORY_TYPE;

// Shared by row 0, PET and any value outside the table. Its weapon class is ONE_HAND and the other
// columns are MAX, so an unmapped type cannot be recognised from the weapon column.
constexpr EquipRow kFallback{EC::MAX, WE::ONE_HAND, ES::MAX, CE::MAX, CL::MAX, CC::MAX};

// The position in the array is the key, and the trailing names are only comments, so rows must
// stay in EQUIP_TYPE order. BOW, for example, is read at index 19. With a row missing the array
// would still compile: the later rows would move up by one and the last would be zero-initialised.
constexpr std::array<EquipRow, 26> kEquipRows{{
    kFallback,                                                                     // NONE
    {EC::ARMOR, WE::ONE_HAND, ES::HEAD, CE::HEAD, CL::EQUIPMENT, CC::MAX},          // HEAD
    {EC::ARMOR, WE::ONE_HAND, ES::CHEST, CE::CHEST, CL::EQUIPMENT, CC::MAX},        // CHEST
    {EC::MAX, WE::ONE_HAND, ES::LOOK_MAIN_HAND, CE::MAX, CL::MAX, CC::MAX},         // LOOK_MAIN_HAND
    {EC::MAX, WE::ONE_HAND, ES::LOOK_SUB_HAND, CE::MAX, CL::MAX, CC::MAX},          // LOOK_SUB_HAND
    {EC::MAX, WE::ONE_HAND, ES::LOOK_HEAD, CE::HEAD, CL::COSTUME, CC::EQUIPMENT},   // LOOK_HEAD
    {EC::MAX, WE::ONE_HAND, ES::LOOK_CHEST, CE::CHEST, CL::COSTUME, CC::EQUIPMENT}, // LOOK_CHEST
    {EC::MAX, WE::ONE_HAND, ES::LOOK_CAPE, CE::CAPE, CL::COSTUME, CC::EQUIPMENT},   // LOOK_CAPE
    {EC::MAX, WE::ONE_HAND, ES::LOOK_HAIR, CE::HAIR, CL::COSTUME, CC::HEAD},        // LOOK_HAIR
    {EC::MAX, WE::ONE_HAND, ES::LOOK_BODY, CE::BODY, CL::COSTUME, CC::HEAD},        // LOOK_BODY
    {EC::MAX, WE::ONE_HAND, ES::LOOK_FACE, CE::MAKEUP, CL::COSTUME, CC::HEAD},      // LOOK_FACE
    {EC::MAX, WE::ONE_HAND, ES::FACE_UP, CE::FACE_UP, CL::COSTUME, CC::ACCESSORY},  // FACE_UP
    {EC::MAX, WE::ONE_HAND, ES::FACE_DOWN, CE::FACE_DOWN, CL::COSTUME, CC::ACCESSORY}, // FACE_DOWN
    {EC::ACCESSORY, WE::ONE_HAND, ES::RING_1, CE::MAX, CL::EQUIPMENT, CC::MAX},     // RING
    {EC::ACCESSORY, WE::ONE_HAND, ES::EARRING, CE::MAX, CL::EQUIPMENT, CC::MAX},    // EARRING
    {EC::ACCESSORY, WE::ONE_HAND, ES::NECKLACE, CE::MAX, CL::EQUIPMENT, CC::MAX},   // NECKLACE
    {EC::WEAPON, WE::ONE_HAND, ES::MAIN_HAND, CE::ONE_HAND, CL::MAX, CC::MAX},      // SWORD
    {EC::WEAPON, WE::TWO_HAND, ES::MAIN_HAND, CE::TWO_HAND, CL::EQUIPMENT, CC::MAX}, // TWOHAND_SWORD
    {EC::WEAPON, WE::ONE_HAND, ES::SUB_HAND, CE::SUB_HAND, CL::EQUIPMENT, CC::MAX}, // SHIELD
    {EC::WEAPON, WE::ONE_HAND, ES::MAIN_HAND, CE::ONE_HAND, CL::EQUIPMENT, CC::MAX}, // BOW
    {EC::WEAPON, WE::TWO_HAND, ES::MAIN_HAND, CE::TWO_HAND, CL::EQUIPMENT, CC::MAX}, // CROSSBOW
    {EC::WEAPON, WE::TWO_HAND, ES::MAIN_HAND, CE::TWO_HAND, CL::EQUIPMENT, CC::MAX}, // STAFF
    {EC::WEAPON, WE::ONE_HAND, ES::MAIN_HAND, CE::ONE_HAND, CL::EQUIPMENT, CC::MAX}, // WAND
    {EC::WEAPON, WE::ONE_HAND, ES::SUB_HAND, CE::SUB_HAND, CL::EQUIPMENT, CC::MAX}, // ORB
    kFallback,                                                                     // PET
    {EC::WEAPON, WE::ONE_HAND, ES::SUB_HAND, CE::SUB_HAND, CL::EQUIPMENT, CC::MAX}, // QUIVER
}};

// Finds the row for a type without copying it. The reference stays valid because both possible
// targets have static storage.
const EquipRow& RowOf(EQUIP_TYPE type) {
    const int32_t v = ToInt(type);
    // The lower bound must come before the cast to size_t, where a negative value would turn into
    // a huge index. PET is 24, so it passes this test and gets the fallback from its own row
    // instead.
    if (v < 1 || v > 25) return kFallback;
    return kEquipRows[static_cast<std::size_t>(v)];
}

} // namespace

// This and the next five functions each read one column of the same row, so a new equipment type
// needs one new row and a wider range in RowOf. TWOHAND_SWORD, for instance, reads row 17 and
// gives WEAPON, TWO_HAND and MAIN_HAND.
EQUIP_CATEGORY_TYPE ToEQUIP_CATEGORY_TYPE(EQUIP_TYPE type) { return RowOf(type).Category; }
WEAPON_EQUIP_TYPE ToWEAPON_EQUIP_TYPE(EQUIP_TYPE type) { return RowOf(type).Weapon; }
EQUIP_SLOT_TYPE ToEQUIP_SLOT_TYPE(EQUIP_TYPE type) { return RowOf(type).Slot; }
COSTUME_EQUIP_TYPE ToCOSTUME_EQUIP_TYPE(EQUIP_TYPE type) { return RowOf(type).Costume; }
COSTUME_LAYER_TYPE ToCOSTUME_LAYER_TYPE(EQUIP_TYPE type) { return RowOf(type).Layer; }
COSTUME_CATEGORY_TYPE ToCOSTUME_CATEGORY_TYPE(EQUIP_TYPE type) { return RowOf(type).CostumeCategory; }

// Works from the slot ranges of the two predicates below, not from the table, so it also answers
// for RING_2, which no table row names.
COSTUME_LAYER_TYPE ToCOSTUME_LAYER_TYPE(EQUIP_SLOT_TYPE slot) {
    if (IsEquipmentSlot(slot)) return COSTUME_LAYER_TYPE::EQUIPMENT;
    if (IsCostumeSlot(slot)) return COSTUME_LAYER_TYPE::COSTUME;
    return COSTUME_LAYER_TYPE::MAX;
}

// Translates by name, so the two slot enumerations may be numbered differently. Look slots end in
// the default and give MAX, which must be checked before the result is used as an index.
CHARCETR_EQUIPMENT_SLOT_TYPE ToCHARACTER_EQUIP_SLOT_TYPE(EQUIP_SLOT_TYPE slot) {
    using C = CHARCETR_EQUIPMENT_SLOT_TYPE;
    switch (slot) {
    case ES::MAIN_HAND: return C::MAIN_HAND;
    case ES::SUB_HAND: return C::SUB_HAND;
    case ES::HEAD: return C::HEAD;
    case ES::CHEST: return C::CHEST;
    // The target counts rings from 0, so the numbers shift by one. A RING type sent through
    // ToEQUIP_SLOT_TYPE and then this function ends at RING_0, and RING_1 is reached only from an
    // explicit RING_2.
    case ES::RING_1: return C::RING_0;
    case ES::RING_2: return C::RING_1;
    case ES::EARRING: return C::EARRING;
    case ES::NECKLACE: return C::NECKLACE;
    default: return C::MAX;
    }
}

// Two inclusive ranges, because other slots may be numbered between CHEST and RING_1. Both depend
// on the order of EQUIP_SLOT_TYPE: a slot inserted inside a range becomes an equipment slot
// without any change here.
bool IsEquipmentSlot(EQUIP_SLOT_TYPE slot) {
    const int32_t v = ToInt(slot);
    return (v >= ToInt(ES::MAIN_HAND) && v <= ToInt(ES::CHEST)) || (v >= ToInt(ES::RING_1) && v <= ToInt(ES::NECKLACE));
}

// One inclusive range that also depends on enumerator order. LOOK_MAIN_HAND and LOOK_SUB_HAND are
// not among its end points and have no costume layer in the table either.
bool IsCostumeSlot(EQUIP_SLOT_TYPE slot) {
    const int32_t v = ToInt(slot);
    return v >= ToInt(ES::LOOK_HEAD) && v <= ToInt(ES::FACE_DOWN);
}

SKILL_EQUIP_TYPE ToSKILL_EQUIP_TYPE(WEAPON_EQUIP_TYPE type) {
    if (type == WE::ONE_HAND) return SKILL_EQUIP_TYPE::ONEHAND;
    if (type == WE::TWO_HAND) return SKILL_EQUIP_TYPE::TWOHAND;
    return SKILL_EQUIP_TYPE::COMMON;
}

// Not a full inverse of ToSKILL_EQUIP_TYPE: COMMON becomes ONE_HAND here, and converting that back
// gives ONEHAND, so the COMMON marking is lost on a round trip.
WEAPON_EQUIP_TYPE ToWEAPOIN_EQUIP_TYPE(SKILL_EQUIP_TYPE type) {
    return type == SKILL_EQUIP_TYPE::TWOHAND ? WE::TWO_HAND : WE::ONE_HAND;
}

// Matches by name and not by number, so derived stats such as ATK or HP_MAX fall to MAX.
MAIN_STAT_TYPE ToMAIN_STAT_TYPE(STAT_TYPE type) {
    switch (type) {
    case STAT_TYPE::STR: return MAIN_STAT_TYPE::STR;
    case STAT_TYPE::CON: return MAIN_STAT_TYPE::CON;
    case STAT_TYPE::DEX: return MAIN_STAT_TYPE::DEX;
    case STAT_TYPE::AGI: return MAIN_STAT_TYPE::AGI;
    case STAT_TYPE::INT: return MAIN_STAT_TYPE::INT;
    case STAT_TYPE::WIS: return MAIN_STAT_TYPE::WIS;
    default: return MAIN_STAT_TYPE::MAX;
    }
}

// The miss value is NONE here but MAX in ToGOODS_TYPE, so callers must test for the one that
// belongs to the function they call.
REWARD_TYPE ToREWARD_TYPE(BAG_TYPE type) {
    switch (type) {
    case BAG_TYPE::ITEM: return REWARD_TYPE::ITEM;
    case BAG_TYPE::EQUIPMENT: return REWARD_TYPE::EQUIPMENT;
    case BAG_TYPE::COSTUME: return REWARD_TYPE::COSTUME;
    case BAG_TYPE::TOKEN: return REWARD_TYPE::TOKEN;
    default: return REWARD_TYPE::NONE;
    }
}

// Narrower than the bag mapping: a TOKEN bag maps to the TOKEN reward, but passing that reward on
// to this function gives MAX.
GOODS_TYPE ToGOODS_TYPE(REWARD_TYPE type) {
    switch (type) {
    case REWARD_TYPE::COSTUME: return GOODS_TYPE::COSTUME;
    case REWARD_TYPE::ITEM: return GOODS_TYPE::ITEM;
    case REWARD_TYPE::EQUIPMENT: return GOODS_TYPE::EQUIPMENT;
    default: return GOODS_TYPE::MAX;
    }
}

// Tests number ranges instead of names, so renumbering MARKET_CATEGORY changes the results. Both
// ends are inclusive: 6 is still EQUIPMENT, 7 is already COSTUME, and 17 returns to EQUIPMENT.
REWARD_TYPE ToREWARD_TYPE(MARKET_CATEGORY category) {
    const int32_t v = ToInt(category);
    if (v >= 1 && v <= 6) return REWARD_TYPE::EQUIPMENT;
    if (v >= 7 && v <= 16) return REWARD_TYPE::COSTUME;
    if (v >= 17 && v <= 27) return REWARD_TYPE::EQUIPMENT;
    if (v >= 29 && v <= 31) return REWARD_TYPE::ITEM;
    // PET 28 and QUIVER 32 are listed on the market but map to no reward kind.
    return REWARD_TYPE::NONE;
}

// Unlisted types get 0 and so come before RESOURCE_BOX in an ascending sort, while NONE is ranked
// explicitly to come after the named types.
int32_t ToSortOrder(ITEM_TYPE type) {
    switch (type) {
    case ITEM_TYPE::RESOURCE_BOX: return 1;
    case ITEM_TYPE::MONSTER_CARD: return 2;
    case ITEM_TYPE::BLESS_SCROLL: return 3;
    case ITEM_TYPE::NONE: return 4;
    default: return 0;
    }
}

int32_t ToSortOrder(CHARCETR_EQUIPMENT_SLOT_TYPE slot) {
    using C = CHARCETR_EQUIPMENT_SLOT_TYPE;
    switch (slot) {
    case C::MAIN_HAND: return 1;
    case C::SUB_HAND: return 2;
    case C::HEAD: return 3;
    case C::CHEST: return 4;
    // Both rings share a rank, so a sort on this value alone leaves their relative order to the
    // sort algorithm.
    case C::RING_0:
    case C::RING_1: return 5;
    case C::EARRING: return 6;
    case C::NECKLACE: return 7;
    default: return 0;
    }
}

// Sorts by the kind of message, while the overload below sorts by channel. Only this one can give
// the party invitation tab, and only the other can give GUILD.
CHAT_CATEGORY ToCHAT_CATEGORY(CHAT_TYPE type) {
    switch (type) {
    case CHAT_TYPE::USER_CHAT: return CHAT_CATEGORY::USER;
    case CHAT_TYPE::PARTY_INVITATION_CHAT: return CHAT_CATEGORY::PARTY_INVIATION;
    case CHAT_TYPE::WHISPER_CHAT: return CHAT_CATEGORY::WHISPER;
    case CHAT_TYPE::WORLD_CHAT: return CHAT_CATEGORY::TOWN;
    default: return CHAT_CATEGORY::MAX;
    }
}

CHAT_CATEGORY ToCHAT_CATEGORY(CHAT_CHANNEL channel) {
    switch (channel) {
    // National and global messages share the USER tab, so the channel cannot be recovered from the
    // category.
    case CHAT_CHANNEL::NATIONAL:
    case CHAT_CHANNEL::GLOBAL: return CHAT_CATEGORY::USER;
    case CHAT_CHANNEL::GUILD: return CHAT_CATEGORY::GUILD;
    case CHAT_CHANNEL::TOWN: return CHAT_CATEGORY::TOWN;
    case CHAT_CHANNEL::WHISPER: return CHAT_CATEGORY::WHISPER;
    default: return CHAT_CATEGORY::MAX;
    }
}

// Several history entries may lead to one quest type, so the mapping cannot be reversed. A caller
// must skip MAX, which means the entry advances no quest.
QUEST_TYPE ToQuestType(PLAY_HISTORY_TYPE type) {
    using P = PLAY_HISTORY_TYPE;
    switch (type) {
    case P::FRIEND_GREET_TRY: return QUEST_TYPE::FRIEND_GREET_TRY;
    case P::GUILD_RAID_TRY: return QUEST_TYPE::GUILD_RAID_TRY;
    case P::ENHANCE_EQUIPMENT_TRY: return QUEST_TYPE::EQUIP_ENHANCE_TRY;
    // Costume and equipment mixes both count towards the one mix quest.
    case P::MIX_COSTUME_TRY:
    case P::MIX_EQUIPMENT_TRY: return QUEST_TYPE::MIX_EQUIP_TRY;
    case P::UPGRADE_EQUIPMENT_TRY: return QUEST_TYPE::EQUIP_UPGRADE_TRY;
    case P::GACHA_TRY: return QUEST_TYPE::GACHA_TRY;
    case P::IDLE_GOLD: return QUEST_TYPE::IDLE_GOLD;
    case P::ARENA_TRY: return QUEST_TYPE::ARENA_TRY;
    default: return QUEST_TYPE::MAX;
    }
}

// Gives the threshold, while ToRewardStep gives the position of the same step: MASTERY50 is 50
// here and 2 there. A new step has to be added to both switches.
int32_t ToMasteryLevel(MASTERY_LEVEL level) {
    switch (level) {
    case MASTERY_LEVEL::MASTERY25: return 25;
    case MASTERY_LEVEL::MASTERY50: return 50;
    case MASTERY_LEVEL::MASTERY100: return 100;
    default: return 0;
    }
}

int32_t ToRewardStep(MASTERY_LEVEL level) {
    switch (level) {
    case MASTERY_LEVEL::MASTERY25: return 1;
    case MASTERY_LEVEL::MASTERY50: return 2;
    case MASTERY_LEVEL::MASTERY100: return 3;
    default: return 0;
    }
}

// The listed jobs share one formula, so job value 1 gives 10000 and 2 would give 11000. A new job
// needs its own case label even if its number fits the formula.
int32_t ToActorId(JOB_TYPE jobType) {
    switch (jobType) {
    case JOB_TYPE::FIGHTER:
    case JOB_TYPE::HUNTER:
    case JOB_TYPE::MAGE: return 9000 + 1000 * ToInt(jobType);
    default:
        engine::Log::Error("Not exist JobType : " + EnumToNameOrNumber(jobType));
        // The same id as a valid job, so a caller cannot tell the failure from the result; only
        // the log shows it.
        return 10000;
    }
}

} // namespace Extensions
