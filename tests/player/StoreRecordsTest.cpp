// The records the store makes itself: one level-up reward record per level gained, one equip or unequip record per
// slot the automatic equip changed, numbered from the snapshot's save count.
#include "tests/support/PlayerFixture.h"

#include <vector>

#include "net/binary/NetPlaintextReader.h"
#include "player/record/GameRecorder.h"
#include "player/record/RecordType.h"

namespace {

class StoreRecords : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // Offline: every record stays in the backlog, where its plain bytes can be read back.
        GameRecorder::SetServerClientReadyCheck([] { return false; });
    }
    void TearDown() override {
        GameRecorder::SetServerClientReadyCheck({});
        PlayerFixture::TearDown();
    }
    /// Applies the fixture and starts counting the records made after it.
    UserManager& Start() {
        UserManager& s = ApplyFixture();
        keptBefore = GameRecorder::PendingRecords().size();
        return s;
    }
    std::vector<GameRecorder::PendingRecord> Made() const {
        const auto& all = GameRecorder::PendingRecords();
        return {all.begin() + static_cast<std::ptrdiff_t>(keptBefore), all.end()};
    }
    static uint32_t Word(const std::vector<uint8_t>& body, size_t offset) {
        return NetPlaintextReader::ReadUInt32(body, offset);
    }
    static RECORD_TYPE Kind(const GameRecorder::PendingRecord& r) { return static_cast<RECORD_TYPE>(Word(r.Bytes, 24)); }

    size_t keptBefore = 0;
};

struct LevelRecordCase {
    int32_t add;
    int32_t records;
};

TEST_F(StoreRecords, EachLevelGainedMakesOneLevelUpRecordNumberedInOrder) {
    // The fixture: level 1, 90 exp, save count 55; the sample levels are left at 100, 500 and 1400 exp.
    const LevelRecordCase cases[] = {{10, 1}, {410, 2}, {1310, 3}, {9, 0}, {0, 0}};
    for (const LevelRecordCase& c : cases) {
        UserManager& s = Start();
        s.AddPlayerExp(c.add);
        const auto made = Made();
        ASSERT_EQ(made.size(), static_cast<size_t>(c.records)) << c.add;
        for (int32_t i = 0; i < c.records; ++i) {
            EXPECT_EQ(Kind(made[i]), RECORD_TYPE::REWARD_LEVELUP) << c.add;
            EXPECT_EQ(made[i].SaveCount, 56 + i) << c.add;
            EXPECT_EQ(made[i].Bytes.size(), 28u) << "a level-up record carries no fields";
        }
        EXPECT_EQ(s.LastRecordCount(), 55 + c.records) << c.add;
    }
}

TEST_F(StoreRecords, AutoEquipRecordsTheHelmetItPutsOnAndNothingForUnchangedSlots) {
    UserManager& s = Start();
    // The helmet (serial 12) is owned but worn nowhere; staff, chest and ring are already the best of their slots.
    s.AddEquipment(REWARD_EVENT_TYPE::STAGE_CLEAR, 101001); // a fighter's sword: never for a mage
    s.SetEquipmentAutoEquip();
    const auto made = Made();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(Kind(made[0]), RECORD_TYPE::EQUIP_EQUIPMENT);
    EXPECT_EQ(made[0].SaveCount, 56);
    const std::vector<uint32_t> fields = {Word(made[0].Bytes, 28), Word(made[0].Bytes, 32), Word(made[0].Bytes, 60)};
    EXPECT_EQ(fields, (std::vector<uint32_t>{101004, 0, static_cast<uint32_t>(EQUIP_SLOT_TYPE::HEAD)}));
    EXPECT_EQ(made[0].Bytes.size(), 64u);
    EXPECT_EQ(s.FindEquipBagData(EQUIP_SLOT_TYPE::HEAD), s.FindEquipmentData(12));
    EXPECT_EQ(s.FindEquipBagData(EQUIP_SLOT_TYPE::MAIN_HAND)->attr_idx, 101003);
}

TEST_F(StoreRecords, AnEqualRingTakesTheFirstRingSlotOnlyWhenItsContentDiffers) {
    struct Case {
        REWARD_EVENT_TYPE event; // decides the new ring's tradeable, and so whether its content differs
        size_t ringRecords;
    };
    for (const Case c : {Case{REWARD_EVENT_TYPE::STAGE_CLEAR, 0}, Case{REWARD_EVENT_TYPE::GACHA, 1}}) {
        UserManager& s = Start();
        NetBagData& ring = s.AddEquipment(c.event, 101006);
        s.SetEquipmentAutoEquip();
        size_t ringRecords = 0;
        for (const auto& r : Made())
            if (Kind(r) == RECORD_TYPE::EQUIP_EQUIPMENT && Word(r.Bytes, 60) == static_cast<uint32_t>(EQUIP_SLOT_TYPE::RING_1))
                ++ringRecords;
        EXPECT_EQ(ringRecords, c.ringRecords);
        // Ties go to the later entry; the second ring slot stays empty either way.
        if (c.ringRecords) {
            EXPECT_EQ(s.FindEquipBagData(EQUIP_SLOT_TYPE::RING_1), &ring);
        }
        EXPECT_EQ(s.FindEquipBagData(EQUIP_SLOT_TYPE::RING_2), nullptr);
    }
}

TEST_F(StoreRecords, AutoEquipPutsTheStaffBackAndRecordsSlotsInOrder) {
    UserManager& s = Start();
    s.SetUnequip(EQUIP_SLOT_TYPE::MAIN_HAND);
    s.SetUnequip(EQUIP_SLOT_TYPE::CHEST);
    keptBefore = GameRecorder::PendingRecords().size();
    s.SetEquipmentAutoEquip();
    std::vector<uint32_t> slots;
    for (const auto& r : Made()) {
        EXPECT_EQ(Kind(r), RECORD_TYPE::EQUIP_EQUIPMENT);
        slots.push_back(Word(r.Bytes, 60));
    }
    EXPECT_EQ(slots, (std::vector<uint32_t>{0, 2, 3})); // main hand, head, chest
    EXPECT_EQ(s.WeaponType, WEAPON_EQUIP_TYPE::TWO_HAND);
}

} // namespace
