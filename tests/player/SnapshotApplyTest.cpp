// The full snapshot applied to the store: slots, two-handed weapons, skills, hide flags, marks and bad rows.
#include "tests/support/PlayerFixture.h"

namespace {

using SnapshotApply = PlayerFixture;

TEST_F(SnapshotApply, FillsSlotsFromSerialsAndClearsTheSubHandUnderATwoHandedWeapon) {
    UserManager& s = ApplyFixture();
    ASSERT_NE(s.FindEquipBagData(EQUIP_SLOT_TYPE::MAIN_HAND), nullptr);
    EXPECT_EQ(s.FindEquipBagData(EQUIP_SLOT_TYPE::MAIN_HAND)->attr_idx, 101003); // a staff
    EXPECT_EQ(s.WeaponType, WEAPON_EQUIP_TYPE::TWO_HAND);
    EXPECT_EQ(s.FindEquipBagData(EQUIP_SLOT_TYPE::SUB_HAND), nullptr);
    EXPECT_EQ(s.PlayerData->equip_serial_1, 0);
    EXPECT_EQ(s.FindEquipBagData(EQUIP_SLOT_TYPE::CHEST)->serial_code, 13);
    EXPECT_EQ(s.FindEquipBagData(EQUIP_SLOT_TYPE::RING_1)->serial_code, 14);
    EXPECT_EQ(s.FindEquipBagData(EQUIP_SLOT_TYPE::LOOK_HAIR)->serial_code, 21);
    // Serial 77 is not held: the slot stays empty and the miss is logged.
    EXPECT_EQ(s.FindEquipBagData(EQUIP_SLOT_TYPE::RING_2), nullptr);
    EXPECT_TRUE(log.Contains("Not Exist SerialCode"));
    // The slot is the bag's own object.
    EXPECT_TRUE(s.IsEquiped(s.FindEquipmentData(13), EQUIP_SLOT_TYPE::CHEST));
}

TEST_F(SnapshotApply, TheCostumeLayersFollowTheWornEntriesGenderJobAndHideFlags) {
    UserManager& s = ApplyFixture();
    const CostumeLayerHandler& h = s.CostumeHandler;
    EXPECT_EQ(h.GetCostume(COSTUME_LAYER_TYPE::EQUIPMENT, COSTUME_EQUIP_TYPE::TWO_HAND), "staff_1");
    EXPECT_EQ(h.GetCostume(COSTUME_LAYER_TYPE::BASE, COSTUME_EQUIP_TYPE::ONE_HAND), "") << "cleared by the staff";
    EXPECT_EQ(h.GetCostume(COSTUME_LAYER_TYPE::COSTUME, COSTUME_EQUIP_TYPE::HAIR), "c_hair_1");
    EXPECT_TRUE(h.IsHide(COSTUME_EQUIP_TYPE::HAIR));
    EXPECT_EQ(h.GetCostume(COSTUME_EQUIP_TYPE::BODY), "base");
    EXPECT_EQ(h.GenderType(), static_cast<GENDER_TYPE>(s.PlayerData->gender));
}

TEST_F(SnapshotApply, ActiveSkillsHideFlagsAndStageOrder) {
    UserManager& s = ApplyFixture();
    EXPECT_EQ(s.FindActiveSkill(SKILL_SLOT_TYPE::SLOT_1), 1000);
    EXPECT_EQ(s.FindActiveSkill(SKILL_SLOT_TYPE::SLOT_2), -1);
    EXPECT_EQ(s.FindActiveSkill(SKILL_SLOT_TYPE::SLOT_3), -1); // 4242 is not owned
    EXPECT_TRUE(s.IsCostumeHide(COSTUME_EQUIP_TYPE::HAIR));
    EXPECT_TRUE(s.IsCostumeHide(COSTUME_EQUIP_TYPE::ONE_HAND));
    EXPECT_TRUE(s.IsCostumeHide(COSTUME_EQUIP_TYPE::TWO_HAND));
    EXPECT_FALSE(s.IsCostumeHide(COSTUME_EQUIP_TYPE::HEAD));
    ASSERT_EQ(s.StageClearDatas.size(), 2u);
    EXPECT_EQ(s.StageClearDatas[0]->time_stamp, 100);
    EXPECT_EQ(s.GetCurrentActiveStageIndex(), 3);
    EXPECT_EQ(s.GetCurrentInfiniteTowerIndex(), 5);
    EXPECT_EQ(s.LastRecordCount(), 55);
    EXPECT_EQ(s.JobType, JOB_TYPE::MAGE);
    EXPECT_EQ(s.ActorId, 12000);
}

TEST_F(SnapshotApply, StatsComeFromPointsAndWornEquipmentAndTheBattlePointIsCached) {
    UserManager& s = ApplyFixture();
    // Points spent on INT and CON reach the sheet as flat modifiers of the record.
    EXPECT_GE(s.PlayerStats.FindStat(STAT_TYPE::INT).Value(), 4);
    const int32_t bp = s.BattlePoint();
    EXPECT_GT(bp, 0);
    EXPECT_EQ(s.BattlePoint(), bp);
    // Unequipping the worn chest lowers the battle point and shows the red difference toast.
    s.SetUnequip(EQUIP_SLOT_TYPE::CHEST);
    const int32_t after = s.BattlePoint();
    EXPECT_LT(after, bp);
    ASSERT_TRUE(s.LastBattlePointToast.has_value());
    EXPECT_NE(s.LastBattlePointToast->find("<color=red>(-" + std::to_string(bp - after) + ")</color>"), std::string::npos);
}

struct SheetCase {
    STAT_TYPE stat;
    int32_t value;
    const char* why;
};

// The mage of the fixture at level 1 over the sample tables, worked out by hand from the table rows.
TEST_F(SnapshotApply, TheStatSheetAndBattlePointMatchTheHandComputedValues) {
    UserManager& s = ApplyFixture();
    const SheetCase sheet[] = {
        {STAT_TYPE::ATK, 100,
         "base 50 + staff 10 x 1.05^24 at mastery 25 = 32 + mastery-25 stat 5 + skill 10301 mastery-25 stat 10 = 97; "
         "INT points 4 x 100 (the main stat) = +4% -> 100.88, truncated"},
        {STAT_TYPE::DEF, 35, "base 20 + chest 10 + hair costume 5; the helmet in the sub-hand was dropped by the staff"},
        {STAT_TYPE::HP_MAX, 1150, "base 1000 + CON points 2 x 50 + hair costume 50"},
        {STAT_TYPE::MP_MAX, 100, "base 100, no WIS points"},
        {STAT_TYPE::CRI_RATE, 510, "base 500 + ring 10, no AGI points"},
        {STAT_TYPE::EVADE_RATE, 0, "no AGI points"},
        {STAT_TYPE::CRI_DAMAGE, 15000, "base"},
        {STAT_TYPE::ACCURACY, 9000, "base"},
        {STAT_TYPE::ATK_SPEED, 10000, "base"},
        {STAT_TYPE::MOVE_SPEED, 10000, "base"},
        {STAT_TYPE::INT, 14, "base 10 + 4 points"},
        {STAT_TYPE::CON, 2, "2 points"},
        {STAT_TYPE::STR, 0, "the fighter's main stat is not on a mage's row"},
    };
    for (const SheetCase& c : sheet) EXPECT_EQ(s.PlayerStats.FindStat(c.stat).Value(), c.value) << c.why;
    EXPECT_EQ(s.PlayerMainStat, STAT_TYPE::INT);
    // Stats: 100x20 + 35x10 + 1150 + 100 + 510x0.1 + 15000x0.05 + 9000x0.05 + 10000x0.02 x2 = 5251.
    // Skills at level 1 give 100 each: both potions and the potion in slot 1; skill 10301 holds no slot.
    EXPECT_EQ(s.BattlePoint(), 5251 + 300);
}

TEST_F(SnapshotApply, AMissingPotionContributesNothingAndMissingRowsDoNotStopTheSequence) {
    auto json = FixtureJson();
    json["skillList"] = nlohmann::ordered_json::array(); // no potions
    json["equipmentList"][0]["attr_idx"] = 999999;        // main hand without a table row
    UserManager& s = ApplyFixture(json);
    EXPECT_TRUE(log.Contains("Not Exist Equipment"));
    // Later steps still ran: the hide flags and the stat block are in place.
    EXPECT_TRUE(s.IsCostumeHide(COSTUME_EQUIP_TYPE::HAIR));
    EXPECT_GE(s.BattlePoint(), 0);
    EXPECT_EQ(s.IngameSkillData()[0], nullptr);
}

TEST_F(SnapshotApply, ASecondSnapshotReplacesListsAndNothingPointsIntoTheOldOnes) {
    UserManager& s = ApplyFixture();
    NetBagData& fresh = s.AddEquipment(REWARD_EVENT_TYPE::GACHA, 101001);
    EXPECT_TRUE(s.IsNewBagData(fresh));
    ApplyFixture();
    EXPECT_TRUE(s.NetBagList[static_cast<size_t>(BAG_TYPE::EQUIPMENT)].BagDataList.empty());
    for (const auto& e : s.EquipmentDatas) EXPECT_FALSE(s.IsNewBagData(*e));
    EXPECT_EQ(s.FindEquipBagData(EQUIP_SLOT_TYPE::CHEST), s.FindEquipmentData(13));
    EXPECT_EQ(s.IngameSkillData()[0], s.FindSkillData(1000));
}

} // namespace
