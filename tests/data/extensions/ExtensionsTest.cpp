// The fixed mappings between equipment, slot, costume, stat, reward, chat, quest and mastery vocabularies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/extensions/Extensions.h"
#include "player/extensions/ExtensionsText.h"
#include "player/inventory/InventorySlotData.h"
#include "engine/base/Log.h"

namespace {

using namespace Extensions;

struct EquipCase {
    // Kept as a plain number so that rows can include values with no EQUIP_TYPE name, such as -1
    // and 1000.
    int32_t type;
    EQUIP_CATEGORY_TYPE category;
    // ONE_HAND is also the answer for types that are no weapon: type 1, an ARMOR, expects it too.
    // The category has to be checked before this value means anything.
    WEAPON_EQUIP_TYPE weapon;
    // Several types share a slot: 16, 17, 19, 20, 21 and 22 all go to MAIN_HAND, and 18, 23 and 25
    // to SUB_HAND. The type cannot be recovered from the slot.
    EQUIP_SLOT_TYPE slot;
    // MAX where a type has no costume slot. Types 13 to 15 are such a case even though they still
    // report the EQUIPMENT layer, so the two values must be tested separately.
    COSTUME_EQUIP_TYPE costume;
    // Separates types that dress the same costume slot: 1 and 5 both give HEAD, the first on
    // EQUIPMENT and the second on COSTUME.
    COSTUME_LAYER_TYPE layer;
    // Differs from MAX only for types 5 to 12, the ones on the COSTUME layer: 5 to 7 are
    // EQUIPMENT, 8 to 10 HEAD, 11 and 12 ACCESSORY.
    COSTUME_CATEGORY_TYPE costumeCategory;
};

class EquipTypeMapping : public testing::TestWithParam<EquipCase> {};

TEST_P(EquipTypeMapping, AllSixTables) {
    const EquipCase& c = GetParam();
    const auto type = static_cast<EQUIP_TYPE>(c.type);
    EXPECT_EQ(ToEQUIP_CATEGORY_TYPE(type), c.category) << c.type;
    EXPECT_EQ(ToWEAPON_EQUIP_TYPE(type), c.weapon) << c.type;
    EXPECT_EQ(ToEQUIP_SLOT_TYPE(type), c.slot) << c.type;
    EXPECT_EQ(ToCOSTUME_EQUIP_TYPE(type), c.costume) << c.type;
    EXPECT_EQ(ToCOSTUME_LAYER_TYPE(type), c.layer) << c.type;
    EXPECT_EQ(ToCOSTUME_CATEGORY_TYPE(type), c.costumeCategory) << c.type;
}

using EC = EQUIP_CATEGORY_TYPE;
using WE = WEAPON_EQUIP_TYPE;
using ES = EQUIP_SLOT_TYPE;
using CE = COSTUME_EQUIP_TYPE;
using CL = COSTUME_LAYER_TYPE;
using CC = COSTUME_CATEGORY_TYPE;

// Rows -1, 0, 24, 26 and 1000 pin the fallback: MAX in five tables and ONE_HAND in the weapon
// table. Types 3 and 4 have an equipment slot but nothing in the costume tables. Type 16 is the
// one weapon whose layer is MAX although it has a costume slot, so code that writes a look must be
// ready for a missing layer. A new type needs a row here with an answer for all six tables.
INSTANTIATE_TEST_SUITE_P(EveryType, EquipTypeMapping,
    testing::Values(
        EquipCase{-1, EC::MAX, WE::ONE_HAND, ES::MAX, CE::MAX, CL::MAX, CC::MAX},
        EquipCase{0, EC::MAX, WE::ONE_HAND, ES::MAX, CE::MAX, CL::MAX, CC::MAX},
        EquipCase{1, EC::ARMOR, WE::ONE_HAND, ES::HEAD, CE::HEAD, CL::EQUIPMENT, CC::MAX},
        EquipCase{2, EC::ARMOR, WE::ONE_HAND, ES::CHEST, CE::CHEST, CL::EQUIPMENT, CC::MAX},
        EquipCase{3, EC::MAX, WE::ONE_HAND, ES::LOOK_MAIN_HAND, CE::MAX, CL::MAX, CC::MAX},
        EquipCase{4, EC::MAX, WE::ONE_HAND, ES::LOOK_SUB_HAND, CE::MAX, CL::MAX, CC::MAX},
        EquipCase{5, EC::MAX, WE::ONE_HAND, ES::LOOK_HEAD, CE::HEAD, CL::COSTUME, CC::EQUIPMENT},
        EquipCase{6, EC::MAX, WE::ONE_HAND, ES::LOOK_CHEST, CE::CHEST, CL::COSTUME, CC::EQUIPMENT},
        EquipCase{7, EC::MAX, WE::ONE_HAND, ES::LOOK_CAPE, CE::CAPE, CL::COSTUME, CC::EQUIPMENT},
        EquipCase{8, EC::MAX, WE::ONE_HAND, ES::LOOK_HAIR, CE::HAIR, CL::COSTUME, CC::HEAD},
        EquipCase{9, EC::MAX, WE::ONE_HAND, ES::LOOK_BODY, CE::BODY, CL::COSTUME, CC::HEAD},
        EquipCase{10, EC::MAX, WE::ONE_HAND, ES::LOOK_FACE, CE::MAKEUP, CL::COSTUME, CC::HEAD},
        EquipCase{11, EC::MAX, WE::ONE_HAND, ES::FACE_UP, CE::FACE_UP, CL::COSTUME, CC::ACCESSORY},
        EquipCase{12, EC::MAX, WE::ONE_HAND, ES::FACE_DOWN, CE::FACE_DOWN, CL::COSTUME, CC::ACCESSORY},
        EquipCase{13, EC::ACCESSORY, WE::ONE_HAND, ES::RING_1, CE::MAX, CL::EQUIPMENT, CC::MAX},
        EquipCase{14, EC::ACCESSORY, WE::ONE_HAND, ES::EARRING, CE::MAX, CL::EQUIPMENT, CC::MAX},
        EquipCase{15, EC::ACCESSORY, WE::ONE_HAND, ES::NECKLACE, CE::MAX, CL::EQUIPMENT, CC::MAX},
        EquipCase{16, EC::WEAPON, WE::ONE_HAND, ES::MAIN_HAND, CE::ONE_HAND, CL::MAX, CC::MAX},
        EquipCase{17, EC::WEAPON, WE::TWO_HAND, ES::MAIN_HAND, CE::TWO_HAND, CL::EQUIPMENT, CC::MAX},
        EquipCase{18, EC::WEAPON, WE::ONE_HAND, ES::SUB_HAND, CE::SUB_HAND, CL::EQUIPMENT, CC::MAX},
        EquipCase{19, EC::WEAPON, WE::ONE_HAND, ES::MAIN_HAND, CE::ONE_HAND, CL::EQUIPMENT, CC::MAX},
        EquipCase{20, EC::WEAPON, WE::TWO_HAND, ES::MAIN_HAND, CE::TWO_HAND, CL::EQUIPMENT, CC::MAX},
        EquipCase{21, EC::WEAPON, WE::TWO_HAND, ES::MAIN_HAND, CE::TWO_HAND, CL::EQUIPMENT, CC::MAX},
        EquipCase{22, EC::WEAPON, WE::ONE_HAND, ES::MAIN_HAND, CE::ONE_HAND, CL::EQUIPMENT, CC::MAX},
        EquipCase{23, EC::WEAPON, WE::ONE_HAND, ES::SUB_HAND, CE::SUB_HAND, CL::EQUIPMENT, CC::MAX},
        EquipCase{24, EC::MAX, WE::ONE_HAND, ES::MAX, CE::MAX, CL::MAX, CC::MAX},
        EquipCase{25, EC::WEAPON, WE::ONE_HAND, ES::SUB_HAND, CE::SUB_HAND, CL::EQUIPMENT, CC::MAX},
        EquipCase{26, EC::MAX, WE::ONE_HAND, ES::MAX, CE::MAX, CL::MAX, CC::MAX},
        EquipCase{1000, EC::MAX, WE::ONE_HAND, ES::MAX, CE::MAX, CL::MAX, CC::MAX}));

TEST(EquipTypeMappingReach, NoTypeGoesIntoTheSecondRingOrPetSlots) {
    // The range goes one past the neighbouring rows of the table at the top, to 27. Type 13 always
    // maps to RING_1, so code filling the second ring has to choose RING_2 itself.
    for (int32_t v = -1; v <= 27; ++v) {
        const ES slot = ToEQUIP_SLOT_TYPE(static_cast<EQUIP_TYPE>(v));
        EXPECT_NE(slot, ES::RING_2);
        EXPECT_NE(slot, ES::PET_1);
        EXPECT_NE(slot, ES::PET_2);
        EXPECT_NE(slot, ES::PET_3);
    }
}

TEST(SlotMapping, LayerCharacterSlotAndPredicates) {
    using C = CHARCETR_EQUIPMENT_SLOT_TYPE;
    struct Case {
        // A plain number, so that rows can hold values outside the enum such as -1.
        int32_t slot;
        CL layer;
        C character;
        // No row has both set. Equipment rows also name a character slot, costume rows have a
        // layer but no character slot, and rows with neither, such as 4 and 5, get MAX for both
        // mappings.
        bool equipment, costume;
    };
    // The rows sit on the edges of the ranges: 3 is equipment and 4 is nothing, 13 is costume and
    // 14 equipment, 17 is the last equipment slot and 18 is nothing again.
    const std::vector<Case> cases{
        {0, CL::EQUIPMENT, C::MAIN_HAND, true, false}, {1, CL::EQUIPMENT, C::SUB_HAND, true, false},
        {2, CL::EQUIPMENT, C::HEAD, true, false},      {3, CL::EQUIPMENT, C::CHEST, true, false},
        {4, CL::MAX, C::MAX, false, false},            {5, CL::MAX, C::MAX, false, false},
        {6, CL::COSTUME, C::MAX, false, true},         {9, CL::COSTUME, C::MAX, false, true},
        {13, CL::COSTUME, C::MAX, false, true},        {14, CL::EQUIPMENT, C::RING_0, true, false},
        {15, CL::EQUIPMENT, C::RING_1, true, false},   {16, CL::EQUIPMENT, C::EARRING, true, false},
        {17, CL::EQUIPMENT, C::NECKLACE, true, false}, {18, CL::MAX, C::MAX, false, false},
        {21, CL::MAX, C::MAX, false, false},           {-1, CL::MAX, C::MAX, false, false},
    };
    for (const Case& c : cases) {
        const auto slot = static_cast<ES>(c.slot);
        // This name is overloaded for equipment types and for slots, so the cast decides which
        // table answers: 16 as a slot gives EQUIPMENT, while 16 as a type gives MAX.
        EXPECT_EQ(ToCOSTUME_LAYER_TYPE(slot), c.layer) << c.slot;
        EXPECT_EQ(ToCHARACTER_EQUIP_SLOT_TYPE(slot), c.character) << c.slot;
        EXPECT_EQ(IsEquipmentSlot(slot), c.equipment) << c.slot;
        EXPECT_EQ(IsCostumeSlot(slot), c.costume) << c.slot;
    }
}

TEST(WeaponClass, BothDirections) {
    EXPECT_EQ(ToSKILL_EQUIP_TYPE(WE::ONE_HAND), SKILL_EQUIP_TYPE::ONEHAND);
    EXPECT_EQ(ToSKILL_EQUIP_TYPE(WE::TWO_HAND), SKILL_EQUIP_TYPE::TWOHAND);
    EXPECT_EQ(ToSKILL_EQUIP_TYPE(WE::MAX), SKILL_EQUIP_TYPE::COMMON);
    EXPECT_EQ(ToWEAPOIN_EQUIP_TYPE(SKILL_EQUIP_TYPE::TWOHAND), WE::TWO_HAND);
    EXPECT_EQ(ToWEAPOIN_EQUIP_TYPE(SKILL_EQUIP_TYPE::ONEHAND), WE::ONE_HAND);
    // COMMON comes back as ONE_HAND although MAX went to COMMON, so converting there and back does
    // not preserve every value.
    EXPECT_EQ(ToWEAPOIN_EQUIP_TYPE(SKILL_EQUIP_TYPE::COMMON), WE::ONE_HAND);
    // The overload for plain numbers, where 2 stands for TWOHAND.
    EXPECT_EQ(ToSKILL_EQUIP_TYPE(2), SKILL_EQUIP_TYPE::TWOHAND);
}

TEST(StatRewardGoods, Mappings) {
    // The six main stats map by name; a stat outside them, such as ATK, gives MAX, which must not
    // be used as an index.
    const std::vector<std::pair<STAT_TYPE, MAIN_STAT_TYPE>> mains{
        {STAT_TYPE::STR, MAIN_STAT_TYPE::STR}, {STAT_TYPE::CON, MAIN_STAT_TYPE::CON}, {STAT_TYPE::DEX, MAIN_STAT_TYPE::DEX},
        {STAT_TYPE::AGI, MAIN_STAT_TYPE::AGI}, {STAT_TYPE::INT, MAIN_STAT_TYPE::INT}, {STAT_TYPE::WIS, MAIN_STAT_TYPE::WIS},
        {STAT_TYPE::ATK, MAIN_STAT_TYPE::MAX}, {STAT_TYPE::NONE, MAIN_STAT_TYPE::MAX}};
    for (const auto& [stat, main] : mains) EXPECT_EQ(ToMAIN_STAT_TYPE(stat), main) << ToInt(stat);
    // Pins the number itself: CON is second in the list above but has the value 3, so the position
    // in that list is not the enum's value.
    EXPECT_EQ(ToInt(ToMAIN_STAT_TYPE(STAT_TYPE::CON)), 3);

    EXPECT_EQ(ToREWARD_TYPE(BAG_TYPE::ITEM), REWARD_TYPE::ITEM);
    EXPECT_EQ(ToREWARD_TYPE(BAG_TYPE::EQUIPMENT), REWARD_TYPE::EQUIPMENT);
    EXPECT_EQ(ToREWARD_TYPE(BAG_TYPE::COSTUME), REWARD_TYPE::COSTUME);
    EXPECT_EQ(ToREWARD_TYPE(BAG_TYPE::TOKEN), REWARD_TYPE::TOKEN);
    EXPECT_EQ(ToREWARD_TYPE(BAG_TYPE::MAX), REWARD_TYPE::NONE);

    EXPECT_EQ(ToGOODS_TYPE(REWARD_TYPE::COSTUME), GOODS_TYPE::COSTUME);
    EXPECT_EQ(ToGOODS_TYPE(REWARD_TYPE::ITEM), GOODS_TYPE::ITEM);
    EXPECT_EQ(ToGOODS_TYPE(REWARD_TYPE::EQUIPMENT), GOODS_TYPE::EQUIPMENT);
    // Tokens drop out at this step: a TOKEN bag has a reward type, but that reward has no goods
    // type, so chaining the two mappings ends in MAX.
    EXPECT_EQ(ToGOODS_TYPE(REWARD_TYPE::TOKEN), GOODS_TYPE::MAX);
}

TEST(StatRewardGoods, MarketCategoryRanges) {
    // The expected value starts as NONE and the three ranges do not overlap, so the order of the
    // checks does not matter. What stays NONE is -1, 0, 28 and 32 to 34, which covers the gap
    // between costumes and items as well as both ends.
    for (int32_t v = -1; v <= 34; ++v) {
        REWARD_TYPE want = REWARD_TYPE::NONE;
        if ((v >= 1 && v <= 6) || (v >= 17 && v <= 27)) want = REWARD_TYPE::EQUIPMENT;
        if (v >= 7 && v <= 16) want = REWARD_TYPE::COSTUME;
        if (v >= 29 && v <= 31) want = REWARD_TYPE::ITEM;
        EXPECT_EQ(ToREWARD_TYPE(static_cast<MARKET_CATEGORY>(v)), want) << v;
    }
    EXPECT_EQ(ToREWARD_TYPE(MARKET_CATEGORY::QUIVER), REWARD_TYPE::NONE);
    EXPECT_EQ(ToREWARD_TYPE(MARKET_CATEGORY::PET), REWARD_TYPE::NONE);
}

TEST(SortOrders, ItemTypesAndCharacterSlots) {
    EXPECT_EQ(ToSortOrder(ITEM_TYPE::RESOURCE_BOX), 1);
    EXPECT_EQ(ToSortOrder(ITEM_TYPE::MONSTER_CARD), 2);
    EXPECT_EQ(ToSortOrder(ITEM_TYPE::BLESS_SCROLL), 3);
    EXPECT_EQ(ToSortOrder(ITEM_TYPE::NONE), 4);
    // 0 is shared by types without a rank of their own, so an ascending sort would put them ahead
    // of RESOURCE_BOX, whereas NONE has a real rank, 4, and comes last.
    EXPECT_EQ(ToSortOrder(ITEM_TYPE::SELECTIVE_BOX), 0);
    EXPECT_EQ(ToSortOrder(ITEM_TYPE::MAX), 0);
    using C = CHARCETR_EQUIPMENT_SLOT_TYPE;
    // Both rings have rank 5, so their order relative to each other must come from a stable sort
    // or a second key. MAX gets 0 and would sort ahead of every real slot.
    const std::vector<std::pair<C, int32_t>> slots{{C::MAIN_HAND, 1}, {C::SUB_HAND, 2}, {C::HEAD, 3}, {C::CHEST, 4},
                                                   {C::RING_0, 5},    {C::RING_1, 5},   {C::EARRING, 6}, {C::NECKLACE, 7},
                                                   {C::MAX, 0}};
    for (const auto& [slot, rank] : slots) EXPECT_EQ(ToSortOrder(slot), rank) << ToInt(slot);
}

TEST(ChatCategories, FromTypeAndChannel) {
    EXPECT_EQ(ToCHAT_CATEGORY(CHAT_TYPE::USER_CHAT), CHAT_CATEGORY::USER);
    EXPECT_EQ(ToCHAT_CATEGORY(CHAT_TYPE::PARTY_INVITATION_CHAT), CHAT_CATEGORY::PARTY_INVIATION);
    EXPECT_EQ(ToCHAT_CATEGORY(CHAT_TYPE::WHISPER_CHAT), CHAT_CATEGORY::WHISPER);
    // World chat is filed under TOWN, the same category the TOWN channel gets below.
    EXPECT_EQ(ToCHAT_CATEGORY(CHAT_TYPE::WORLD_CHAT), CHAT_CATEGORY::TOWN);
    EXPECT_EQ(ToCHAT_CATEGORY(CHAT_TYPE::MAX), CHAT_CATEGORY::MAX);
    // NATIONAL and GLOBAL both become USER, so the channel cannot be worked out again from the
    // category.
    EXPECT_EQ(ToCHAT_CATEGORY(CHAT_CHANNEL::NATIONAL), CHAT_CATEGORY::USER);
    EXPECT_EQ(ToCHAT_CATEGORY(CHAT_CHANNEL::GLOBAL), CHAT_CATEGORY::USER);
    EXPECT_EQ(ToCHAT_CATEGORY(CHAT_CHANNEL::GUILD), CHAT_CATEGORY::GUILD);
    EXPECT_EQ(ToCHAT_CATEGORY(CHAT_CHANNEL::TOWN), CHAT_CATEGORY::TOWN);
    EXPECT_EQ(ToCHAT_CATEGORY(CHAT_CHANNEL::WHISPER), CHAT_CATEGORY::WHISPER);
    EXPECT_EQ(ToCHAT_CATEGORY(CHAT_CHANNEL::MAX), CHAT_CATEGORY::MAX);
}

TEST(QuestOfPlayHistory, EveryEntry) {
    using P = PLAY_HISTORY_TYPE;
    using Q = QUEST_TYPE;
    // The entries are plain numbers so that values with no quest, 0 and 11, fit in. Mixing
    // costumes and mixing equipment count toward the same quest type, and USE_RESOURCE_BOX is a
    // named entry that still has no quest and gives MAX.
    const std::vector<std::pair<int32_t, Q>> cases{
        {ToInt(P::FRIEND_GREET_TRY), Q::FRIEND_GREET_TRY}, {ToInt(P::GUILD_RAID_TRY), Q::GUILD_RAID_TRY},
        {ToInt(P::ENHANCE_EQUIPMENT_TRY), Q::EQUIP_ENHANCE_TRY}, {ToInt(P::MIX_COSTUME_TRY), Q::MIX_EQUIP_TRY},
        {ToInt(P::MIX_EQUIPMENT_TRY), Q::MIX_EQUIP_TRY}, {ToInt(P::UPGRADE_EQUIPMENT_TRY), Q::EQUIP_UPGRADE_TRY},
        {ToInt(P::GACHA_TRY), Q::GACHA_TRY}, {ToInt(P::IDLE_GOLD), Q::IDLE_GOLD},
        {ToInt(P::USE_RESOURCE_BOX), Q::MAX}, {ToInt(P::ARENA_TRY), Q::ARENA_TRY}, {0, Q::MAX}, {11, Q::MAX}};
    // Each number goes through the cast first and the mapping second, so an unnamed value has to
    // survive the cast and be caught by the mapping.
    for (const auto& [history, quest] : cases) EXPECT_EQ(ToQuestType(ToPlayerHistoryType(history)), quest) << history;
}

TEST(MasterySteps, LevelAndRewardStep) {
    EXPECT_EQ(ToMasteryLevel(MASTERY_LEVEL::MASTERY25), 25);
    EXPECT_EQ(ToMasteryLevel(MASTERY_LEVEL::MASTERY50), 50);
    EXPECT_EQ(ToMasteryLevel(MASTERY_LEVEL::MASTERY100), 100);
    EXPECT_EQ(ToMasteryLevel(MASTERY_LEVEL::MAX), 0);
    // The step counts milestones from 1, while the level is the number in the name: MASTERY50 is
    // level 50 but step 2. 0 means no step.
    EXPECT_EQ(ToRewardStep(MASTERY_LEVEL::MASTERY25), 1);
    EXPECT_EQ(ToRewardStep(MASTERY_LEVEL::MASTERY50), 2);
    EXPECT_EQ(ToRewardStep(MASTERY_LEVEL::MASTERY100), 3);
    // The cast lets 9 through unchanged, so it is the step mapping that has to handle unknown
    // levels.
    EXPECT_EQ(ToRewardStep(ToMASTERY_LEVEL(9)), 0);
}

TEST(ActorOfJob, JobsAndTheLoggedFallback) {
    std::vector<std::string> errors;
    // The handler writes to the local vector by reference, so it must be removed before the vector
    // goes out of scope.
    const int hook = engine::Log::AddHandler([&](std::string_view text, std::string_view, engine::LogType type) {
        if (type == engine::LogType::Error) errors.emplace_back(text);
    });
    EXPECT_EQ(ToActorId(JOB_TYPE::FIGHTER), 10000);
    EXPECT_EQ(ToActorId(JOB_TYPE::HUNTER), 11000);
    EXPECT_EQ(ToActorId(JOB_TYPE::MAGE), 12000);
    // Checked before the fallback calls, so it proves that the three real jobs log nothing.
    EXPECT_TRUE(errors.empty());
    // The fallback id is the same as FIGHTER's, so the result alone does not show that the job was
    // unknown; only the logged error does.
    EXPECT_EQ(ToActorId(JOB_TYPE::NONE), 10000);
    EXPECT_EQ(ToActorId(ToJOB_TYPE(9)), 10000);
    engine::Log::RemoveHandler(hook);
    // A job that has a name is logged by that name, and an undefined one by its number.
    EXPECT_EQ(errors, (std::vector<std::string>{"Not exist JobType : NONE", "Not exist JobType : 9"}));
}

TEST(PlainCasts, KeepOutOfRangeValues) {
    // The casts do not check ranges: 99 stays 99 without an error. Code that switches on the
    // result or indexes with it needs its own handling for unknown values.
    EXPECT_EQ(ToInt(ToREWARD_TYPE(99)), 99);
    EXPECT_EQ(ToInt(ToSTAT_TYPE(-3)), -3);
    EXPECT_EQ(ToInt(ToITEM_GRADE_TYPE(6)), 6);
    EXPECT_EQ(ToInt(EQUIP_SLOT_TYPE::NECKLACE), 17);
    EXPECT_EQ(ToBAG_TYPE(3), BAG_TYPE::TOKEN);
    EXPECT_EQ(ToInt(ToMONSTERCARD_SET_LEVEL(12)), 12);
    // 99 is the defined value of MASTER and not an out-of-range number, so roles cannot be treated
    // as a dense range starting at 0.
    EXPECT_EQ(ToGUILD_ROLE(99), GUILD_ROLE::MASTER);
    EXPECT_EQ(ToInt(ToMailType(-1)), -1);
    EXPECT_EQ(ToInventorySlotType(3), INVENTORY_SLOT_TYPE::COSTUME);
}

// The numbers that travel in records and table cells reach the named values; anything else passes unchanged.
TEST(PlainCasts, TabFieldMarketAndGuildNumbers) {
    EXPECT_EQ(ToUNITE_CATEGORY_TYPE(3), UNITE_CATEGORY_TYPE::ALL);
    EXPECT_EQ(ToUNITE_CATEGORY_TYPE(0), UNITE_CATEGORY_TYPE::EQUIPMENT);
    EXPECT_EQ(ToStageFieldType(1), STAGE_FIELD_TYPE::FORTEST);
    EXPECT_EQ(ToStageFieldType(3), STAGE_FIELD_TYPE::BEACH);
    EXPECT_EQ(ToMarketState(2), MARKET_STATE::SOLD);
    EXPECT_EQ(ToMarketState(3), MARKET_STATE::EXPIRED);
    EXPECT_EQ(ToGUILD_BOARD_TYPE(1), GUILD_BOARD_TYPE::TEXT_MESSAGE);
    EXPECT_EQ(ToGUILD_BOARD_TYPE(7), GUILD_BOARD_TYPE::JOIN_APPLICATION);
    EXPECT_EQ(ToGUILD_JOIN_TYPE(1), GUILD_JOIN_TYPE::PERMISSION);
    EXPECT_EQ(ToGUILD_JOIN_RESULT(1), GUILD_JOIN_RESULT::APPLIED);
    // From here on the results are compared as numbers, which shows that each cast kept its input
    // and did not clamp it or swap in a default.
    EXPECT_EQ(ToInt(ToUNITE_CATEGORY_TYPE(4)), 4);
    EXPECT_EQ(ToInt(ToStageFieldType(-1)), -1);
    EXPECT_EQ(ToInt(ToMarketState(9)), 9);
    EXPECT_EQ(ToInt(ToGUILD_BOARD_TYPE(4)), 4);
    EXPECT_EQ(ToInt(ToGUILD_JOIN_TYPE(3)), 3);
    EXPECT_EQ(ToInt(ToGUILD_JOIN_RESULT(-2)), -2);
}

} // namespace
