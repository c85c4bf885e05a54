// Extensions: the shared conversions between integers and enumerations and the fixed mappings between vocabularies.
#pragma once

#include <cstdint>
#include <type_traits>

#include "data/enums/BagType.h"
#include "data/enums/ChatType.h"
#include "data/enums/CostumeType.h"
#include "data/enums/EquipType.h"
#include "data/enums/GenderType.h"
#include "data/enums/GuildType.h"
#include "data/enums/ItemGradeType.h"
#include "data/enums/JobType.h"
#include "data/enums/MarketCategory.h"
#include "data/enums/MarketState.h"
#include "data/enums/MasteryLevel.h"
#include "data/enums/MonsterCardSetLevel.h"
#include "data/enums/NotificationType.h"
#include "data/enums/QuestType.h"
#include "data/enums/ResultCode.h"
#include "data/enums/RewardType.h"
#include "data/enums/StageFieldType.h"
#include "data/enums/StatType.h"
#include "data/enums/UniteCategoryType.h"
#include "data/tables/UiNotificationType.h"

/// Stateless routines every subsystem calls. A namespace rather than a class, so the display-text and player-state
/// routines can join it from their own headers.
namespace Extensions {

/// The integer value of any enumeration, unchanged (indexes per-state and per-slot arrays).
template <class E>
    requires std::is_enum_v<E>
constexpr int32_t ToInt(E value) {
    return static_cast<int32_t>(value);
}

// Plain casts from integers: the value unchanged, also when it names no enumerator.
/// The value as a BAG_TYPE.
constexpr BAG_TYPE ToBAG_TYPE(int32_t value) { return static_cast<BAG_TYPE>(value); }
/// The value as a GENDER_TYPE.
constexpr GENDER_TYPE ToGENDER_TYPE(int32_t value) { return static_cast<GENDER_TYPE>(value); }
/// A reply's result code as a RESULT_CODE.
constexpr RESULT_CODE ToRESULT_CODE(int32_t value) { return static_cast<RESULT_CODE>(value); }
/// The value as an ITEM_GRADE_TYPE.
constexpr ITEM_GRADE_TYPE ToITEM_GRADE_TYPE(int32_t value) { return static_cast<ITEM_GRADE_TYPE>(value); }
/// The value as a JOB_TYPE.
constexpr JOB_TYPE ToJOB_TYPE(int32_t value) { return static_cast<JOB_TYPE>(value); }
/// The value as a REWARD_TYPE.
constexpr REWARD_TYPE ToREWARD_TYPE(int32_t value) { return static_cast<REWARD_TYPE>(value); }
/// The value as a STAT_TYPE.
constexpr STAT_TYPE ToSTAT_TYPE(int32_t value) { return static_cast<STAT_TYPE>(value); }
/// The value as a COSTUME_EQUIP_TYPE.
constexpr COSTUME_EQUIP_TYPE ToCOSTUME_EQUIP_TYPE(int32_t value) { return static_cast<COSTUME_EQUIP_TYPE>(value); }
/// The value as a COSTUME_CATEGORY_TYPE.
constexpr COSTUME_CATEGORY_TYPE ToCOSTUME_CATEGORY_TYPE(int32_t value) { return static_cast<COSTUME_CATEGORY_TYPE>(value); }
/// The value as an EQUIP_CATEGORY_TYPE.
constexpr EQUIP_CATEGORY_TYPE ToEQUIP_CATEGORY_TYPE(int32_t value) { return static_cast<EQUIP_CATEGORY_TYPE>(value); }
/// The value as a UNITE_CATEGORY_TYPE.
constexpr UNITE_CATEGORY_TYPE ToUNITE_CATEGORY_TYPE(int32_t value) { return static_cast<UNITE_CATEGORY_TYPE>(value); }
/// The value as a NOTIFICATION_TYPE.
constexpr NOTIFICATION_TYPE ToNOTIFICATION_TYPE(int32_t value) { return static_cast<NOTIFICATION_TYPE>(value); }
/// The value as a MASTERY_LEVEL.
constexpr MASTERY_LEVEL ToMASTERY_LEVEL(int32_t value) { return static_cast<MASTERY_LEVEL>(value); }
/// The value as a MONSTERCARD_SET_LEVEL.
constexpr MONSTERCARD_SET_LEVEL ToMONSTERCARD_SET_LEVEL(int32_t value) { return static_cast<MONSTERCARD_SET_LEVEL>(value); }
/// The value as a GUILD_BOARD_TYPE.
constexpr GUILD_BOARD_TYPE ToGUILD_BOARD_TYPE(int32_t value) { return static_cast<GUILD_BOARD_TYPE>(value); }
/// The value as a GUILD_JOIN_TYPE.
constexpr GUILD_JOIN_TYPE ToGUILD_JOIN_TYPE(int32_t value) { return static_cast<GUILD_JOIN_TYPE>(value); }
/// The value as a GUILD_JOIN_RESULT.
constexpr GUILD_JOIN_RESULT ToGUILD_JOIN_RESULT(int32_t value) { return static_cast<GUILD_JOIN_RESULT>(value); }
/// The value as a CHAT_CHANNEL.
constexpr CHAT_CHANNEL ToCHAT_CHANNEL(int32_t value) { return static_cast<CHAT_CHANNEL>(value); }
/// The value as a STAGE_FIELD_TYPE.
constexpr STAGE_FIELD_TYPE ToStageFieldType(int32_t value) { return static_cast<STAGE_FIELD_TYPE>(value); }
/// The value as a MARKET_STATE.
constexpr MARKET_STATE ToMarketState(int32_t value) { return static_cast<MARKET_STATE>(value); }
/// The value as a GOODS_TYPE.
constexpr GOODS_TYPE ToGoodsType(int32_t value) { return static_cast<GOODS_TYPE>(value); }
/// The value as a PLAY_HISTORY_TYPE.
constexpr PLAY_HISTORY_TYPE ToPlayerHistoryType(int32_t value) { return static_cast<PLAY_HISTORY_TYPE>(value); }
/// A skill row's job grade as a SKILL_EQUIP_TYPE.
constexpr SKILL_EQUIP_TYPE ToSKILL_EQUIP_TYPE(int32_t jobGrade) { return static_cast<SKILL_EQUIP_TYPE>(jobGrade); }

// Equipment-type mappings: fixed tables over HEAD 1 to QUIVER 25; every other value gives the fallback.
/// ARMOR, ACCESSORY or WEAPON; MAX for looks, pets and values outside the table.
EQUIP_CATEGORY_TYPE ToEQUIP_CATEGORY_TYPE(EQUIP_TYPE type);
/// TWO_HAND for two-handed swords, crossbows and staves; ONE_HAND for every other value.
WEAPON_EQUIP_TYPE ToWEAPON_EQUIP_TYPE(EQUIP_TYPE type);
/// The slot a piece goes into (rings into RING_1); MAX for pets and values outside the table.
EQUIP_SLOT_TYPE ToEQUIP_SLOT_TYPE(EQUIP_TYPE type);
/// The costume slot a piece dresses; MAX where it dresses none.
COSTUME_EQUIP_TYPE ToCOSTUME_EQUIP_TYPE(EQUIP_TYPE type);
/// EQUIPMENT or COSTUME; MAX for LOOK_MAIN_HAND, LOOK_SUB_HAND, SWORD, PET and values outside the table.
COSTUME_LAYER_TYPE ToCOSTUME_LAYER_TYPE(EQUIP_TYPE type);
/// The costume filter category of a look piece; MAX for everything else.
COSTUME_CATEGORY_TYPE ToCOSTUME_CATEGORY_TYPE(EQUIP_TYPE type);

// Slot mappings and predicates.
/// EQUIPMENT for the equipment slots, COSTUME for LOOK_HEAD to FACE_DOWN, MAX otherwise.
COSTUME_LAYER_TYPE ToCOSTUME_LAYER_TYPE(EQUIP_SLOT_TYPE slot);
/// The character screen's slot (RING_1 to RING_0, RING_2 to RING_1); MAX for slots it does not show.
CHARCETR_EQUIPMENT_SLOT_TYPE ToCHARACTER_EQUIP_SLOT_TYPE(EQUIP_SLOT_TYPE slot);
/// True for the hands, head, chest, rings, earring and necklace.
bool IsEquipmentSlot(EQUIP_SLOT_TYPE slot);
/// True for LOOK_HEAD to FACE_DOWN.
bool IsCostumeSlot(EQUIP_SLOT_TYPE slot);

// Weapon class of skills.
/// ONEHAND or TWOHAND; COMMON for any other value.
SKILL_EQUIP_TYPE ToSKILL_EQUIP_TYPE(WEAPON_EQUIP_TYPE type);
/// TWO_HAND for TWOHAND; ONE_HAND for every other value, COMMON included.
WEAPON_EQUIP_TYPE ToWEAPOIN_EQUIP_TYPE(SKILL_EQUIP_TYPE type);

// Stat, reward and goods mappings.
/// The main stat of the same name; MAX for any other stat.
MAIN_STAT_TYPE ToMAIN_STAT_TYPE(STAT_TYPE type);
/// ITEM, EQUIPMENT, COSTUME or TOKEN; NONE for any other value.
REWARD_TYPE ToREWARD_TYPE(BAG_TYPE type);
/// COSTUME, ITEM or EQUIPMENT; MAX for any other reward type.
GOODS_TYPE ToGOODS_TYPE(REWARD_TYPE type);
/// EQUIPMENT, COSTUME or ITEM by category range; NONE for PET, QUIVER and values outside the table.
REWARD_TYPE ToREWARD_TYPE(MARKET_CATEGORY category);

// Sort ranks, lower first; 0 for values outside the table.
/// RESOURCE_BOX 1, MONSTER_CARD 2, BLESS_SCROLL 3, NONE 4; SELECTIVE_BOX and others 0.
int32_t ToSortOrder(ITEM_TYPE type);
/// MAIN_HAND 1 to NECKLACE 7, both rings 5.
int32_t ToSortOrder(CHARCETR_EQUIPMENT_SLOT_TYPE slot);

// Chat categories.
/// The chat window tab of a message kind; MAX for any other value.
CHAT_CATEGORY ToCHAT_CATEGORY(CHAT_TYPE type);
/// The chat window tab of a channel; MAX for any other value.
CHAT_CATEGORY ToCHAT_CATEGORY(CHAT_CHANNEL channel);

/// The quest type a play-history entry counts towards; MAX when it counts towards none.
QUEST_TYPE ToQuestType(PLAY_HISTORY_TYPE type);

// Mastery steps.
/// The mastery level a step requires: 25, 50, 100; 0 otherwise.
int32_t ToMasteryLevel(MASTERY_LEVEL level);
/// The reward step a mastery step grants: 1, 2, 3; 0 otherwise.
int32_t ToRewardStep(MASTERY_LEVEL level);

// Badge conversions: server notifications feed no badge of their own.
/// False for every badge type.
constexpr bool IsNetNotification(UI_NOTIFICATION_TYPE) { return false; }
/// NONE for every server notification kind.
constexpr UI_NOTIFICATION_TYPE ToUI_NOTIFICATION_TYPE(NOTIFICATION_TYPE) { return UI_NOTIFICATION_TYPE::NONE; }

/// The actor table id of a player job, 9000 + 1000 x job; any other value logs "Not exist JobType : <name>" and
/// gives the fighter's 10000.
int32_t ToActorId(JOB_TYPE jobType);

} // namespace Extensions
