// Action record bodies: the 24-byte header and the golden bytes of every record kind.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/pool/InstancePoolManager.h"
#include "engine/testing/TestDriver.h"
#include "net/binary/NetPlaintextMaker.h"
#include "player/record/GameRecorder.h"
#include "player/record/RecordEvent.h"
#include "player/record/RecordFactory.h"
#include "player/record/RecordKinds.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Words = std::vector<uint32_t>;

// Header of pid 0x0000000100000002 and save count 42, written out by hand.
const Bytes kHeader = {100, 0, 0, 0, 100, 0, 0, 0, 0x02, 0, 0, 0, 0x01, 0, 0, 0, 42, 0, 0, 0, 0, 0, 0, 0};

// Writes each word as four bytes, lowest first, by shifting, so the result does not depend on the
// byte order of the machine. For example 2001, which is 0x7D1, becomes D1 07 00 00.
Bytes LittleEndian(const Words& words) {
    Bytes out;
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(w >> (8 * i)));
    return out;
}

// Each field has its own value, so two fields written in the wrong order change the bytes.
const EquipmentRecordData kEquip{11, 12, 13, 14, 15, 16, 17, 18};
// The words are kept as a separate list instead of being read from the struct, so the expected
// bytes do not lean on the code under test.
const Words kEquipWords = {11, 12, 13, 14, 15, 16, 17, 18};
// A bag takes ten words, 40 bytes, against eight words for a piece of equipment.
const BagRecordData kBag{1, 21, 22, 23, 24, 25, 26, 27, 28, 0};
const Words kBagWords = {1, 21, 22, 23, 24, 25, 26, 27, 28, 0};

// Joins word lists in the order given; an empty list adds nothing, which suits the kinds without
// fields.
Words Concat(std::initializer_list<Words> parts) {
    Words out;
    for (const Words& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Words Repeat(const Words& words, int times) {
    Words out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), words.begin(), words.end());
    return out;
}

// One row of the table: how to fill a record and what its body must look like. The fields and the
// size are both written by hand, so each checks the other.
struct KindCase {
    const char* name;
    RECORD_TYPE type;
    // Takes the base type so that records of different classes fit into one table; Fill supplies
    // the cast.
    std::function<void(IRecord&)> fill;
    Words fields;  // after the kind number
    // The size is 24 header bytes, 4 for the kind number and 4 for each field word, so a record
    // with one field is 32 bytes long.
    size_t size;   // whole body
};

// Wraps a function for one record class as a function for any record. The cast is to a reference,
// so if the factory built another class it throws std::bad_cast and the test fails instead of
// writing through a wrong type.
template <class T> std::function<void(IRecord&)> Fill(std::function<void(T&)> f) {
    return [f](IRecord& r) { f(dynamic_cast<T&>(r)); };
}

// The words of each row follow the order in the body, which is what the rows pin down. Changing a
// record's layout means changing its row here too.
const KindCase kKinds[] = {
    {"AcquireSkill", RECORD_TYPE::ACQUIRE_SKILL, Fill<AcquireSkillRecord>([](auto& r) { r.SkillIdx = 2001; }), {2001}, 32},
    {"StartItemAssemble", RECORD_TYPE::START_ITEM_ASSEMBLE, Fill<StartItemAssembleRecord>([](auto& r) {
         // Eight equipment words, three more fields and the kind make 12 words, so the body is 24
         // + 48 = 72 bytes.
         r.TargetEquipment = kEquip; r.AssembleIdx = 5; r.TimeStamp = 6; r.Diamond = 7; }),
     Concat({kEquipWords, {5, 6, 7}}), 72},
    {"BlessEquipment", RECORD_TYPE::BLESS_EQUIPMENT, Fill<BlessEquipmentRecord>([](auto& r) {
         r.TargetEquipment = kEquip; r.ItemIdx = 300; r.Equipped = 1; }),
     Concat({kEquipWords, {300, 1}}), 68},
    {"BuyShopProduct", RECORD_TYPE::BUY_SHOP_PRODUCT, Fill<BuyShopProductRecord>([](auto& r) { r.ShopIdx = 9; }), {9}, 32},
    {"ClearStage", RECORD_TYPE::CLEAR_STAGE, Fill<ClearStageRecord>([](auto& r) {
         r.StageIdx = 101; r.Difficulty = 0; r.TimeStamp = 3600; }), {101, 0, 3600}, 40},
    {"EnhanceEquipment", RECORD_TYPE::ENHANCE_EQUIPMENT, Fill<EnhanceEquipmentRecord>([](auto& r) {
         // An empty source is still written in full as eight zero words, so the body keeps its
         // length of 24 + 18 * 4 = 96 bytes.
         r.TargetEquipment = kEquip; r.SourceEquipment = EquipmentRecordData{}; r.Equipped = 1; }),
     Concat({kEquipWords, Words(8, 0), {1}}), 96},
    {"EnhanceSkill", RECORD_TYPE::ENHANCE_SKILL, Fill<EnhanceSkillRecord>([](auto& r) { r.SkillIdx = 1000; r.count = 3; }), {1000, 3}, 36},
    {"EnhanceStat", RECORD_TYPE::ENHANCE_STAT, Fill<EnhanceStatRecord>([](auto& r) {
         // The body order is Str, Con, Dex, Agi, Int, Wis. The values are numbered differently on
         // purpose: written as Str, Dex, Int they would come out as 1, 2, 3 and fail.
         r.StrAdd = 1; r.ConAdd = 4; r.DexAdd = 2; r.AgiAdd = 5; r.IntAdd = 3; r.WisAdd = 6; }), {1, 4, 2, 5, 3, 6}, 52},
    {"MixEquipment", RECORD_TYPE::MIX_EQUIPMENT, Fill<MixEquipmentRecord>([](auto& r) {
         // Five pieces give 40 words, and with the kind that is 24 + 41 * 4 = 188 bytes.
         r.SourceEquipment1 = r.SourceEquipment2 = r.SourceEquipment3 = r.SourceEquipment4 = r.SourceEquipment5 = kEquip; }),
     Repeat(kEquipWords, 5), 188},
    {"RewardBattlePass", RECORD_TYPE::REWARD_BATTLE_PASS, Fill<RewardBattlePassRecord>([](auto& r) {
         r.BattlePassIdx = 7; r.Step = 2; r.IsPayReward = 1; }), {7, 2, 1}, 40},
    {"RewardDailyQuest", RECORD_TYPE::REWARD_DAILY_QUEST, Fill<RewardDailyQuestRecord>([](auto& r) {
         r.DayCount = 4; r.RewardIndex = 2; }), {4, 2}, 36},
    {"RewardLevelup", RECORD_TYPE::REWARD_LEVELUP, Fill<RewardLevelupRecord>([](auto&) {}), {}, 28},
    {"RewardMainQuest", RECORD_TYPE::REWARD_MAIN_QUEST, Fill<RewardMainQuestRecord>([](auto& r) {
         r.QuestIdx = 10; r.Sequence = 3; }), {10, 3}, 36},
    {"RewardWeeklyQuest", RECORD_TYPE::REWARD_WEEKLY_QUEST, Fill<RewardWeeklyQuestRecord>([](auto& r) {
         r.WeekCount = 2; r.RewardIndex = 1; }), {2, 1}, 36},
    {"UpdateDailyQuest", RECORD_TYPE::UPDATE_DAILY_QUEST, Fill<UpdateDailyQuestRecord>([](auto& r) {
         r.DayCount = 4; r.QuestSlotIndex = 3; r.ProgressCount = 9; }), {4, 3, 9}, 40},
    {"UpdateMainQuest", RECORD_TYPE::UPDATE_MAIN_QUEST, Fill<UpdateMainQuestRecord>([](auto& r) {
         r.QuestIdx = 10; r.Sequence = 3; r.ProgressCount = 8; }), {10, 3, 8}, 40},
    {"UpdateWeeklyQuest", RECORD_TYPE::UPDATE_WEEKLY_QUEST, Fill<UpdateWeeklyQuestRecord>([](auto& r) {
         r.WeekCount = 2; r.QuestSlotIndex = 10; r.ProgressCount = 1; }), {2, 10, 1}, 40},
    {"EnhanceMastery", RECORD_TYPE::ENHANCE_MASTERY, Fill<EnhanceMasteryRecord>([](auto& r) {
         r.EquipmentIdx = 10101; r.count = 2; }), {10101, 2}, 36},
    {"MixCostume", RECORD_TYPE::MIX_COSTUME, Fill<MixCostumeRecord>([](auto& r) {
         r.SourceEquipment1 = kEquip; r.SourceEquipment2 = kEquip; }), Repeat(kEquipWords, 2), 92},
    {"UseResourceBox", RECORD_TYPE::USE_RESOURCE_BOX, Fill<UseResourceBoxRecord>([](auto& r) { r.ItemIdx = 501; }), {501}, 32},
    {"UpgradeEquipment", RECORD_TYPE::UPGRADE_EQUIPMENT, Fill<UpgradeEquipmentRecord>([](auto& r) {
         r.TargetEquipment = kEquip; r.Equipped = 0; }), Concat({kEquipWords, {0}}), 64},
    {"SetSkill", RECORD_TYPE::SET_SKILL, Fill<SetSkillRecord>([](auto& r) { r.SkillIdx = 2001; r.SlotIdx = 2; }), {2001, 2}, 36},
    {"AcquireMonsterCard", RECORD_TYPE::ACQUIRE_MONSTER_CARD, Fill<AcquireMonsterCardRecord>([](auto& r) { r.ItemIdx = 77; }), {77}, 32},
    {"EquipEquipment", RECORD_TYPE::EQUIP_EQUIPMENT, Fill<EquipEquipmentRecord>([](auto& r) {
         r.TargetEquipment = kEquip; r.SlotIdx = 14; }), Concat({kEquipWords, {14}}), 64},
    {"UnequipEquipment", RECORD_TYPE::UNEQUIP_EQUIPMENT, Fill<UnequipEquipmentRecord>([](auto& r) { r.SlotIdx = 15; }), {15}, 32},
    {"LockBag", RECORD_TYPE::LOCK_BAG, Fill<LockBagRecord>([](auto& r) { r.TargetBag = kBag; r.Lock = 1; r.Equipped = 1; }),
     Concat({kBagWords, {1, 1}}), 76},
    {"FinishItemAssemble", RECORD_TYPE::FINISH_ITEM_ASSEMBLE, Fill<FinishItemAssembleRecord>([](auto& r) {
         r.AssembleIdx = 3; r.TimeStamp = 4; r.Diamond = 5; }), {3, 4, 5}, 40},
    {"ClearInfiniteTower", RECORD_TYPE::CLEAR_INFINITE_TOWER, Fill<ClearInfiniteTower>([](auto& r) {
         r.step = 12; r.TimeStamp = 99; }), {12, 99}, 36},
    {"UseSelectiveBox", RECORD_TYPE::USE_SELECTIVE_BOX, Fill<UseSelectiveBoxRecord>([](auto& r) {
         r.ItemIdx = 601; r.SelectedIndex = 2; }), {601, 2}, 36},
    {"HideCostumeOnlyCape", RECORD_TYPE::HIDE_COSTUME, Fill<HideCostumeRecord>([](auto& r) {
         r.hideLookMainHand = r.hideLookSubHand = r.hideLookHead = r.hideLookChest = 0;
         // Just one of the ten flags is set, so the single 1 has to appear as the fifth word and
         // fixes the position of the cape.
         r.hideLookCape = 1;
         r.hideLookHair = r.hideLookBody = r.hideLookFace = r.hideFaceUp = r.hideFaceDown = 0; }),
     {0, 0, 0, 0, 1, 0, 0, 0, 0, 0}, 68},
    {"ResetStat", RECORD_TYPE::RESET_STAT, Fill<ResetStatRecord>([](auto&) {}), {}, 28},
    {"EnhanceMonsterCard", RECORD_TYPE::ENHANCE_MONSTER_CARD, Fill<EnhanceMonsterCardRecord>([](auto& r) {
         r.ItemIdx = 77; r.count = 4; }), {77, 4}, 36},
    {"CompleteDailyQuest", RECORD_TYPE::COMPLETE_DAILY_QUEST, Fill<CompleteDailyQuestRecord>([](auto& r) {
         r.DayCount = 4; r.QuestSlotIndex = 1; }), {4, 1}, 36},
    {"CompleteWeeklyQuest", RECORD_TYPE::COMPLETE_WEEKLY_QUEST, Fill<CompleteWeeklyQuestRecord>([](auto& r) {
         r.WeekCount = 2; r.QuestSlotIndex = 5; }), {2, 5}, 36},
    {"RewardTutorial", RECORD_TYPE::REWARD_TUTORIAL, Fill<RewardTutorialRecord>([](auto& r) { r.TutorialIdx = 3; }), {3}, 32},
    {"MixCostumeMultiple", RECORD_TYPE::MIX_COSTUME_MULTIPLE, Fill<MixCostumeMultipleRecord>([](auto& r) {
         // The loop goes over the addresses of the twenty slots and fills each with the same
         // piece. That gives 160 words plus the kind, 24 + 161 * 4 = 668 bytes, and a slot left
         // out would break the comparison.
         for (EquipmentRecordData* e : {&r.SourceEquipment1, &r.SourceEquipment2, &r.SourceEquipment3, &r.SourceEquipment4,
                                        &r.SourceEquipment5, &r.SourceEquipment6, &r.SourceEquipment7, &r.SourceEquipment8,
                                        &r.SourceEquipment9, &r.SourceEquipment10, &r.SourceEquipment11,
                                        &r.SourceEquipment12, &r.SourceEquipment13, &r.SourceEquipment14,
                                        &r.SourceEquipment15, &r.SourceEquipment16, &r.SourceEquipment17,
                                        &r.SourceEquipment18, &r.SourceEquipment19, &r.SourceEquipment20})
             *e = kEquip; }),
     Repeat(kEquipWords, 20), 668},
    {"DeleteSkill", RECORD_TYPE::DELETE_SKILL, Fill<DeleteSkillRecord>([](auto& r) { r.SlotIdx = 1; }), {1}, 32},
    {"RewardEquipmentMastery", RECORD_TYPE::REWARD_EQUIPMENT_MASTERY, Fill<RewardEquipmentMasteryRecord>([](auto& r) {
         r.MasteryIdx = 10101; r.RewardStep = 2; }), {10101, 2}, 36},
    {"RewardSkillMastery", RECORD_TYPE::REWARD_SKILL_MASTERY, Fill<RewardSkillMasteryRecord>([](auto& r) {
         r.SkillIdx = 2001; r.RewardStep = 3; }), {2001, 3}, 36},
};

// The driver is set up anew for each row, before the test body takes events and records from their
// factories.
class RecordKindBytesTest : public ::testing::TestWithParam<KindCase> {
protected:
    engine::testing::TestDriver driver;
};

// Builds the record through the factory as the game would, turns the event into bytes and compares
// them with the header, the kind number and the row's fields.
TEST_P(RecordKindBytesTest, GoldenBytes) {
    const KindCase& c = GetParam();
    RecordEvent* event = GameRecorder::CreateRecordEvent();
    IRecord* record = RecordFactory::CreateRecord(c.type);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetRecordType(), c.type);
    // The fields must be set before RecordToBytes runs, since the body is made from what the
    // record holds then.
    c.fill(*record);
    // The two halves of the pid differ, 1 above and 2 below, so the header shows that the low half
    // is written first. After this call the test no longer releases the record itself and only
    // destroys the event.
    event->SetRecordEvent(100, 100, 0x0000000100000002, 42, record);
    // The bytes are a separate copy, so they stay valid once the event has been destroyed.
    const Bytes body = GameRecorder::RecordToBytes(*event);
    GameRecorder::DestroyRecordEvent(event);

    Bytes expected = kHeader;
    // The kind number comes first after the header, as a full four-byte word.
    const Bytes tail = LittleEndian(Concat({{static_cast<uint32_t>(c.type)}, c.fields}));
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(body.size(), c.size);
    EXPECT_EQ(body, expected);
}

// The row's name becomes part of the test's name, so GoogleTest needs it to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(AllKinds, RecordKindBytesTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// Counts the rows for each kind: a forgotten kind shows 0 and a doubled one 2. The 40 counters
// cover indexes 0 to 39, and at() throws for a number beyond them. A new kind needs a row above
// and higher limits here.
TEST(RecordKindBytesTest, TableCoversEveryKindOnce) {
    std::vector<int> seen(40, 0);
    for (const KindCase& c : kKinds) ++seen.at(static_cast<size_t>(c.type));
    for (int kind = 1; kind <= 39; ++kind) EXPECT_EQ(seen[static_cast<size_t>(kind)], 1) << kind;
}

// A number without a class gives null, also through the typed overload. A known number asked for
// as the wrong class throws instead.
TEST(RecordFactoryTest, NoneAndUnknownNumbersGiveNull) {
    engine::testing::TestDriver driver;
    EXPECT_EQ(RecordFactory::CreateRecord(RECORD_TYPE::NONE), nullptr);
    // 40 is the first number past the last known kind.
    EXPECT_EQ(RecordFactory::CreateRecord(static_cast<RECORD_TYPE>(40)), nullptr);
    EXPECT_EQ(RecordFactory::CreateRecord<ClearStageRecord>(RECORD_TYPE::NONE), nullptr);
    // Kind 20 builds the resource box class.
    UseResourceBoxRecord* box = RecordFactory::CreateRecord<UseResourceBoxRecord>(RECORD_TYPE::USE_RESOURCE_BOX);
    ASSERT_NE(box, nullptr);
    // This record was never handed to an event, so the test has to give it back itself.
    RecordFactory::Release(box);
    // The count is taken before the failing request, so the check afterwards shows that the throw
    // left no extra ClearStageRecord in use.
    const size_t used = InstancePoolManager::Instance().UsedCount<ClearStageRecord>();
    EXPECT_THROW(RecordFactory::CreateRecord<ClearStageRecord>(RECORD_TYPE::LOCK_BAG), std::bad_cast);
    EXPECT_EQ(InstancePoolManager::Instance().UsedCount<ClearStageRecord>(), used);
}

// Of turns a null entry into a struct of zeros, so a record about a missing item keeps its normal
// length and can be written without a special case.
TEST(RecordDataTest, MissingEntriesAreAllZeros) {
    engine::testing::TestDriver driver;
    EXPECT_EQ(EquipmentRecordData::Of(nullptr), EquipmentRecordData{});
    EXPECT_EQ(BagRecordData::Of(nullptr), BagRecordData{});
    RecordEvent* event = GameRecorder::CreateRecordEvent();
    auto* lock = RecordFactory::CreateRecord<LockBagRecord>(RECORD_TYPE::LOCK_BAG);
    lock->TargetBag = BagRecordData::Of(nullptr);
    lock->Lock = 0;
    lock->Equipped = 0;
    // The header values do not matter here, because the check below starts after the header.
    event->SetRecordEvent(100, 100, 1, 1, lock);
    const Bytes body = GameRecorder::RecordToBytes(*event);
    GameRecorder::DestroyRecordEvent(event);
    // Skips 24 header bytes and 4 for the kind. The remaining 48 bytes are twelve zero words: ten
    // for the bag, then the lock and equipped flags.
    EXPECT_EQ(Bytes(body.begin() + 28, body.end()), Bytes(48, 0));
}

} // namespace
