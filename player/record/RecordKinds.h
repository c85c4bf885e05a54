// The 39 action record kinds: one pooled class per RECORD_TYPE, fixed-length u32 bodies.
#pragma once

#include <cstdint>

#include "player/record/IRecord.h"
#include "player/record/RecordData.h"


// A kind lists its fields once, as X(type, name) in wire order; members and WriteBytes come from the list.
#define RECORD_KIND_MEMBER(type, name) type name{};
// Expands one list entry into a class whose public members are the listed fields, zeroed by the
// braces when the object is constructed. Reuse from the pool does not run those initialisers
// again. A field cannot be called Kind or Type, since the class already has both. Comments inside
// the macro must be the block form, because joined lines would let a line comment swallow the
// rest.
#define RECORD_KIND_CLASS(Class, KIND, FIELDS)                                              \
    class Class : public IRecord {                                                          \
    public:                                                                                 \
        static constexpr RECORD_TYPE Kind = RECORD_TYPE::KIND;                              \
        /** The kind number, fixed by the class. */                                         \
        RECORD_TYPE Type() const { return Kind; }                                           \
        RECORD_TYPE GetRecordType() const override { return Kind; }                         \
        void WriteBytes(NetPlaintextMaker& maker) const override;                           \
        FIELDS(RECORD_KIND_MEMBER)                                                          \
    };

// For kinds that are only their number: X is never applied, so the class gets no data members and
// WriteBytes writes four bytes.
#define NO_RECORD_FIELDS(X)
// Entries stand side by side without separators because the macro passed as X brings its own
// semicolon. Five entries of 32 bytes make 160, or 164 with the kind number.
#define SOURCE_EQUIPMENTS_5(X) \
    X(EquipmentRecordData, SourceEquipment1) X(EquipmentRecordData, SourceEquipment2) \
    X(EquipmentRecordData, SourceEquipment3) X(EquipmentRecordData, SourceEquipment4) \
    X(EquipmentRecordData, SourceEquipment5)
// Starts with the five-entry list, so a change there shifts this layout too. It is the longest
// body: 20 x 32 = 640 bytes, 644 with the kind number and 668 behind the event header. No count is
// sent, so an unfilled slot still takes its 32 bytes and must be set to zeros explicitly on a
// reused object.
#define SOURCE_EQUIPMENTS_20(X) SOURCE_EQUIPMENTS_5(X) \
    X(EquipmentRecordData, SourceEquipment6) X(EquipmentRecordData, SourceEquipment7) \
    X(EquipmentRecordData, SourceEquipment8) X(EquipmentRecordData, SourceEquipment9) \
    X(EquipmentRecordData, SourceEquipment10) X(EquipmentRecordData, SourceEquipment11) \
    X(EquipmentRecordData, SourceEquipment12) X(EquipmentRecordData, SourceEquipment13) \
    X(EquipmentRecordData, SourceEquipment14) X(EquipmentRecordData, SourceEquipment15) \
    X(EquipmentRecordData, SourceEquipment16) X(EquipmentRecordData, SourceEquipment17) \
    X(EquipmentRecordData, SourceEquipment18) X(EquipmentRecordData, SourceEquipment19) \
    X(EquipmentRecordData, SourceEquipment20)

#define ACQUIRE_SKILL_FIELDS(X) X(uint32_t, SkillIdx)
// The equipment's eight values come first, then three numbers: 32 + 12 = 44 bytes after the kind.
#define START_ITEM_ASSEMBLE_FIELDS(X) \
    X(EquipmentRecordData, TargetEquipment) X(uint32_t, AssembleIdx) X(uint32_t, TimeStamp) X(uint32_t, Diamond)
// ItemIdx starts 32 bytes into the fields, after the whole equipment entry, not after a single
// index.
#define BLESS_EQUIPMENT_FIELDS(X) X(EquipmentRecordData, TargetEquipment) X(uint32_t, ItemIdx) X(uint32_t, Equipped)
#define BUY_SHOP_PRODUCT_FIELDS(X) X(uint32_t, ShopIdx)
#define CLEAR_STAGE_FIELDS(X) X(uint32_t, StageIdx) X(uint32_t, Difficulty) X(uint32_t, TimeStamp)
// Target comes before source. Both have the same type, so swapping them would compile and keep the
// 68-byte length while changing the meaning.
#define ENHANCE_EQUIPMENT_FIELDS(X) \
    X(EquipmentRecordData, TargetEquipment) X(EquipmentRecordData, SourceEquipment) X(uint32_t, Equipped)
// Field names become member names but never reach the wire; only order and type do. Renaming one
// affects just the code that sets it.
#define ENHANCE_SKILL_FIELDS(X) X(uint32_t, SkillIdx) X(uint32_t, count)
// All six values are always written, 24 bytes, so a stat that did not change has to be set to
// zero.
#define ENHANCE_STAT_FIELDS(X) \
    X(uint32_t, StrAdd) X(uint32_t, ConAdd) X(uint32_t, DexAdd) X(uint32_t, AgiAdd) X(uint32_t, IntAdd) X(uint32_t, WisAdd)
// A flag such as IsPayReward takes a full u32 like any other number.
#define REWARD_BATTLE_PASS_FIELDS(X) X(uint32_t, BattlePassIdx) X(uint32_t, Step) X(uint32_t, IsPayReward)
#define REWARD_DAILY_QUEST_FIELDS(X) X(uint32_t, DayCount) X(uint32_t, RewardIndex)
#define REWARD_MAIN_QUEST_FIELDS(X) X(uint32_t, QuestIdx) X(uint32_t, Sequence)
#define REWARD_WEEKLY_QUEST_FIELDS(X) X(uint32_t, WeekCount) X(uint32_t, RewardIndex)
// The three update lists share one shape, two identifying numbers and then ProgressCount, 12 bytes
// each. The daily and weekly completion lists further down are the same without the count.
#define UPDATE_DAILY_QUEST_FIELDS(X) X(uint32_t, DayCount) X(uint32_t, QuestSlotIndex) X(uint32_t, ProgressCount)
#define UPDATE_MAIN_QUEST_FIELDS(X) X(uint32_t, QuestIdx) X(uint32_t, Sequence) X(uint32_t, ProgressCount)
#define UPDATE_WEEKLY_QUEST_FIELDS(X) X(uint32_t, WeekCount) X(uint32_t, QuestSlotIndex) X(uint32_t, ProgressCount)
// EquipmentIdx is a bare number of 4 bytes here, unlike the 32-byte equipment entries of other
// kinds.
#define ENHANCE_MASTERY_FIELDS(X) X(uint32_t, EquipmentIdx) X(uint32_t, count)
// Two entries, 64 bytes; the multiple form of this kind uses the 20-entry list instead.
#define MIX_COSTUME_FIELDS(X) X(EquipmentRecordData, SourceEquipment1) X(EquipmentRecordData, SourceEquipment2)
#define USE_RESOURCE_BOX_FIELDS(X) X(uint32_t, ItemIdx)
#define UPGRADE_EQUIPMENT_FIELDS(X) X(EquipmentRecordData, TargetEquipment) X(uint32_t, Equipped)
#define SET_SKILL_FIELDS(X) X(uint32_t, SkillIdx) X(uint32_t, SlotIdx)
#define ACQUIRE_MONSTER_CARD_FIELDS(X) X(uint32_t, ItemIdx)
#define EQUIP_EQUIPMENT_FIELDS(X) X(EquipmentRecordData, TargetEquipment) X(uint32_t, SlotIdx)
// Only the slot is sent, while equipping sends the whole entry before it: 4 bytes against 36.
#define UNEQUIP_EQUIPMENT_FIELDS(X) X(uint32_t, SlotIdx)
// The one list with a BagRecordData, 40 bytes with type and amount. Lock is a field apart from the
// Locked value inside the entry, so both are written: 40 + 4 + 4 = 48 bytes.
#define LOCK_BAG_FIELDS(X) X(BagRecordData, TargetBag) X(uint32_t, Lock) X(uint32_t, Equipped)
// The same three numbers that end the start record, here without the equipment in front.
#define FINISH_ITEM_ASSEMBLE_FIELDS(X) X(uint32_t, AssembleIdx) X(uint32_t, TimeStamp) X(uint32_t, Diamond)
#define CLEAR_INFINITE_TOWER_FIELDS(X) X(uint32_t, step) X(uint32_t, TimeStamp)
#define USE_SELECTIVE_BOX_FIELDS(X) X(uint32_t, ItemIdx) X(uint32_t, SelectedIndex)
// Ten separate u32 values rather than one bit mask, 40 bytes in all, each sent on every record.
#define HIDE_COSTUME_FIELDS(X) \
    X(uint32_t, hideLookMainHand) X(uint32_t, hideLookSubHand) X(uint32_t, hideLookHead) X(uint32_t, hideLookChest) \
    X(uint32_t, hideLookCape) X(uint32_t, hideLookHair) X(uint32_t, hideLookBody) X(uint32_t, hideLookFace) \
    X(uint32_t, hideFaceUp) X(uint32_t, hideFaceDown)
#define ENHANCE_MONSTER_CARD_FIELDS(X) X(uint32_t, ItemIdx) X(uint32_t, count)
#define COMPLETE_DAILY_QUEST_FIELDS(X) X(uint32_t, DayCount) X(uint32_t, QuestSlotIndex)
#define COMPLETE_WEEKLY_QUEST_FIELDS(X) X(uint32_t, WeekCount) X(uint32_t, QuestSlotIndex)
#define REWARD_TUTORIAL_FIELDS(X) X(uint32_t, TutorialIdx)
// Carries the slot alone; SET_SKILL puts the skill before the slot.
#define DELETE_SKILL_FIELDS(X) X(uint32_t, SlotIdx)
#define REWARD_EQUIPMENT_MASTERY_FIELDS(X) X(uint32_t, MasteryIdx) X(uint32_t, RewardStep)
#define REWARD_SKILL_MASTERY_FIELDS(X) X(uint32_t, SkillIdx) X(uint32_t, RewardStep)

/// Every kind: class, RECORD_TYPE name, field list, in RECORD_TYPE order.
#define ALL_RECORD_KINDS(K) \
    K(AcquireSkillRecord, ACQUIRE_SKILL, ACQUIRE_SKILL_FIELDS) \
    K(StartItemAssembleRecord, START_ITEM_ASSEMBLE, START_ITEM_ASSEMBLE_FIELDS) \
    K(BlessEquipmentRecord, BLESS_EQUIPMENT, BLESS_EQUIPMENT_FIELDS) \
    K(BuyShopProductRecord, BUY_SHOP_PRODUCT, BUY_SHOP_PRODUCT_FIELDS) \
    K(ClearStageRecord, CLEAR_STAGE, CLEAR_STAGE_FIELDS) \
    K(EnhanceEquipmentRecord, ENHANCE_EQUIPMENT, ENHANCE_EQUIPMENT_FIELDS) \
    K(EnhanceSkillRecord, ENHANCE_SKILL, ENHANCE_SKILL_FIELDS) \
    K(EnhanceStatRecord, ENHANCE_STAT, ENHANCE_STAT_FIELDS) \
    K(MixEquipmentRecord, MIX_EQUIPMENT, SOURCE_EQUIPMENTS_5) \
    K(RewardBattlePassRecord, REWARD_BATTLE_PASS, REWARD_BATTLE_PASS_FIELDS) \
    K(RewardDailyQuestRecord, REWARD_DAILY_QUEST, REWARD_DAILY_QUEST_FIELDS) \
    K(RewardLevelupRecord, REWARD_LEVELUP, NO_RECORD_FIELDS) \
    K(RewardMainQuestRecord, REWARD_MAIN_QUEST, REWARD_MAIN_QUEST_FIELDS) \
    K(RewardWeeklyQuestRecord, REWARD_WEEKLY_QUEST, REWARD_WEEKLY_QUEST_FIELDS) \
    K(UpdateDailyQuestRecord, UPDATE_DAILY_QUEST, UPDATE_DAILY_QUEST_FIELDS) \
    K(UpdateMainQuestRecord, UPDATE_MAIN_QUEST, UPDATE_MAIN_QUEST_FIELDS) \
    K(UpdateWeeklyQuestRecord, UPDATE_WEEKLY_QUEST, UPDATE_WEEKLY_QUEST_FIELDS) \
    K(EnhanceMasteryRecord, ENHANCE_MASTERY, ENHANCE_MASTERY_FIELDS) \
    K(MixCostumeRecord, MIX_COSTUME, MIX_COSTUME_FIELDS) \
    K(UseResourceBoxRecord, USE_RESOURCE_BOX, USE_RESOURCE_BOX_FIELDS) \
    K(UpgradeEquipmentRecord, UPGRADE_EQUIPMENT, UPGRADE_EQUIPMENT_FIELDS) \
    K(SetSkillRecord, SET_SKILL, SET_SKILL_FIELDS) \
    K(AcquireMonsterCardRecord, ACQUIRE_MONSTER_CARD, ACQUIRE_MONSTER_CARD_FIELDS) \
    K(EquipEquipmentRecord, EQUIP_EQUIPMENT, EQUIP_EQUIPMENT_FIELDS) \
    K(UnequipEquipmentRecord, UNEQUIP_EQUIPMENT, UNEQUIP_EQUIPMENT_FIELDS) \
    K(LockBagRecord, LOCK_BAG, LOCK_BAG_FIELDS) \
    K(FinishItemAssembleRecord, FINISH_ITEM_ASSEMBLE, FINISH_ITEM_ASSEMBLE_FIELDS) \
    K(ClearInfiniteTower, CLEAR_INFINITE_TOWER, CLEAR_INFINITE_TOWER_FIELDS) \
    K(UseSelectiveBoxRecord, USE_SELECTIVE_BOX, USE_SELECTIVE_BOX_FIELDS) \
    K(HideCostumeRecord, HIDE_COSTUME, HIDE_COSTUME_FIELDS) \
    K(ResetStatRecord, RESET_STAT, NO_RECORD_FIELDS) \
    K(EnhanceMonsterCardRecord, ENHANCE_MONSTER_CARD, ENHANCE_MONSTER_CARD_FIELDS) \
    K(CompleteDailyQuestRecord, COMPLETE_DAILY_QUEST, COMPLETE_DAILY_QUEST_FIELDS) \
    K(CompleteWeeklyQuestRecord, COMPLETE_WEEKLY_QUEST, COMPLETE_WEEKLY_QUEST_FIELDS) \
    K(RewardTutorialRecord, REWARD_TUTORIAL, REWARD_TUTORIAL_FIELDS) \
    K(MixCostumeMultipleRecord, MIX_COSTUME_MULTIPLE, SOURCE_EQUIPMENTS_20) \
    K(DeleteSkillRecord, DELETE_SKILL, DELETE_SKILL_FIELDS) \
    K(RewardEquipmentMasteryRecord, REWARD_EQUIPMENT_MASTERY, REWARD_EQUIPMENT_MASTERY_FIELDS) \
    K(RewardSkillMasteryRecord, REWARD_SKILL_MASTERY, REWARD_SKILL_MASTERY_FIELDS)

// Defines the classes, with no semicolon after it because each expansion ends in its own. The list
// macros must stay defined afterwards: the factory and the WriteBytes bodies expand the same list
// with their own macros, which keeps classes, cases and wire order in step.
ALL_RECORD_KINDS(RECORD_KIND_CLASS)
