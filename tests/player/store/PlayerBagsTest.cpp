// A bag list replaced as a whole: what pointed into the old list (slots, stats, the battle point) goes with it.
#include "tests/support/PlayerFixture.h"

namespace {

using PlayerBagsTest = PlayerFixture;

// Sources are compared by address only and never dereferenced, so the function may be called with
// a pointer whose entry is already gone, as the test does after replacing the bag.
bool HasModifiersOf(const ActorStats& stats, const void* source) {
    for (const ActorStat& stat : stats.Stats)
        for (const StatModifier* mod : stat.StatModifiers())
            if (mod->Source == source) return true;
    return false;
}

TEST_F(PlayerBagsTest, AReplacedBagTakesItsWornEntriesSlotsAndStatsAlong) {
    UserManager& s = ApplyFixture();
    const NetBagData* chest = s.FindEquipmentData(13);
    ASSERT_TRUE(s.IsEquiped(chest, EQUIP_SLOT_TYPE::CHEST));
    ASSERT_TRUE(HasModifiersOf(s.PlayerStats, chest));
    const NetBagData* hair = s.FindEquipBagData(EQUIP_SLOT_TYPE::LOOK_HAIR);
    ASSERT_NE(hair, nullptr);
    // Read while the chest piece still counts, so the later, lower value shows that the
    // replacement made the store work the figure out again.
    const int32_t before = s.BattlePoint();

    s.SetEquipmentData({});
    EXPECT_EQ(s.FindEquipBagData(EQUIP_SLOT_TYPE::CHEST), nullptr);
    EXPECT_FALSE(HasModifiersOf(s.PlayerStats, chest)) << "no modifier may keep the freed entry as its source";
    EXPECT_LT(s.BattlePoint(), before) << "the cached battle point went stale with the stats";
    EXPECT_EQ(s.FindEquipBagData(EQUIP_SLOT_TYPE::LOOK_HAIR), hair) << "the costume bag keeps its slot";
}

} // namespace
