// The stat, reward and bag-entry routines over the sample tables and the fixture's store: mastery and bless
// lookups, enhance rows, contributions keyed by their entry, and the merging of stats and rewards.
#include "data/tables/ActorTables.h"
#include "data/tables/SkillTables.h"
#include "data/values/SkillScript.h"
#include "tests/support/PlayerFixture.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "data/extensions/Extensions.h"
#include "data/tables/TableKeyNotFound.h"
#include "data/tables/TableUtil.h"
#include "engine/assets/SpriteAtlas.h"
#include "player/extensions/ExtensionsStat.h"
#include "player/inventory/InventorySlotData.h"
#include "player/record/RecordData.h"
#include "world/battle/GameUtil.h"

namespace {

using namespace Extensions;
using StatRoutines = PlayerFixture;

constexpr int32_t STAFF_1 = 101003; // grade 1 staff: ATK 10, mastery stats ATK 5 / 10 / 20
constexpr int32_t STAFF_3 = 103003; // grade 3 staff: three bless slots
// Has a mastery row for the mage and none for the fighter, so it serves both the working lookup
// and the failing one.
constexpr int32_t MAGE_SKILL = 10301;
constexpr int32_t BLESS_SCROLL = 301;

// Two kinds of miss must stay apart: a mastery step that does not exist gives an empty optional,
// while an equipment or job and skill pair without a row throws TableKeyNotFound.
TEST_F(StatRoutines, MasteryStepsGiveTheirStatAndRewards) {
    const std::optional<Stat> none;
    // Both sides are optionals, so one loop can compare a found stat and a missing one alike.
    const struct {
        std::optional<Stat> got, want;
        const char* what;
    } stats[] = {
        {GetEquipmentMasteryStat(MASTERY_LEVEL::MASTERY50, STAFF_1), Stat{STAT_TYPE::ATK, 10}, "equipment 50"},
        {GetEquipmentMasteryStat(MASTERY_LEVEL::MAX, STAFF_1), none, "no such step"},
        {GetSkillMasteryStat(MASTERY_LEVEL::MASTERY100, JOB_TYPE::MAGE, MAGE_SKILL), Stat{STAT_TYPE::ATK, 40}, "skill 100"},
    };
    for (const auto& c : stats) EXPECT_EQ(c.got, c.want) << c.what;

    const auto skillGold = GetSkillMasteryRewards(MASTERY_LEVEL::MASTERY25, JOB_TYPE::MAGE, MAGE_SKILL);
    // Stops the test here if the optional is empty, since the next line dereferences it.
    ASSERT_TRUE(skillGold);
    EXPECT_EQ(*skillGold, (std::vector<Reward>{Reward(REWARD_TYPE::GOLD, 0, 1000)}));
    const auto ore = GetEquipmentMasteryRewards(MASTERY_LEVEL::MASTERY100, STAFF_1);
    ASSERT_TRUE(ore);
    EXPECT_EQ(*ore, (std::vector<Reward>{Reward(REWARD_TYPE::ITEM, 601, 5)}));
    EXPECT_FALSE(GetEquipmentMasteryRewards(MASTERY_LEVEL::MAX, STAFF_1));

    // These lookups fail on a missing row; a mage skill is no fighter skill.
    EXPECT_THROW(GetEquipmentMasteryStat(MASTERY_LEVEL::MASTERY25, 999), TableKeyNotFound);
    EXPECT_THROW(GetSkillMasteryStat(MASTERY_LEVEL::MASTERY25, JOB_TYPE::FIGHTER, MAGE_SKILL), TableKeyNotFound);
}

TEST_F(StatRoutines, MasteryThresholdsUnlockOneStatEach) {
    // Pairs of level and expected count on both sides of each threshold: 24 gives none and 25 the
    // first, 49 still one and 50 two, 99 still two and 100 three. A level far above the last
    // threshold adds nothing more.
    const std::pair<int32_t, size_t> cases[] = {{24, 0}, {25, 1}, {49, 1}, {50, 2}, {99, 2}, {100, 3}, {500, 3}};
    for (const auto& [level, count] : cases) EXPECT_EQ(FindEquipmentMasteryStats(level, STAFF_1).size(), count) << level;
    EXPECT_TRUE(FindEquipmentMasteryStats(100, 999).empty()) << "an unknown equipment unlocks nothing";
    // The manager has to exist before its player state can be cleared. Clearing gives the state
    // without a player record, in which the skill lookup has no job to search by and must return
    // an empty list instead of throwing.
    UserManager::CreateInstance();
    UserManager::Instance().ClearPlayerState();
    EXPECT_EQ(FindSkillMasteryStats(50, MAGE_SKILL).size(), 0u) << "no player record: no job, no skill row";
    // Brings in the fixture's player, a mage, so the same call now finds the skill row and returns
    // the stats of steps 25 and 50.
    ApplyFixture();
    EXPECT_EQ(FindSkillMasteryStats(50, MAGE_SKILL).size(), 2u) << "the mage's own skill";
}

// The list holds the option ids a slot can roll and the ratio holds their weights. The six weights
// add up to 10000: three of 2000, two of 1500 and one of 1000.
TEST_F(StatRoutines, BlessOptionCandidatesAndWeightsBySlot) {
    const auto list = GetOptionList(BLESS_OPION_STEP::BLESS_OPION_1, BLESS_SCROLL, EQUIP_TYPE::STAFF);
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    const auto ratio = GetOptionRatio(BLESS_OPION_STEP::BLESS_OPION_4, BLESS_SCROLL, EQUIP_TYPE::STAFF);
    ASSERT_TRUE(ratio);
    EXPECT_EQ(*ratio, (std::vector<int32_t>{2000, 2000, 2000, 1500, 1500, 1000}));
    // The candidate lookup answers a bad step, an unknown scroll or an unsupported equipment type
    // with an empty optional. The weight lookup throws for the unknown scroll, so callers cannot
    // treat the two alike.
    EXPECT_FALSE(GetOptionList(BLESS_OPION_STEP::NONE, BLESS_SCROLL, EQUIP_TYPE::STAFF));
    EXPECT_FALSE(GetOptionList(BLESS_OPION_STEP::MAX, BLESS_SCROLL, EQUIP_TYPE::STAFF));
    EXPECT_FALSE(GetOptionList(BLESS_OPION_STEP::BLESS_OPION_1, 999, EQUIP_TYPE::STAFF));
    EXPECT_FALSE(GetOptionList(BLESS_OPION_STEP::BLESS_OPION_1, BLESS_SCROLL, EQUIP_TYPE::PET));
    EXPECT_THROW(GetOptionRatio(BLESS_OPION_STEP::BLESS_OPION_1, 999, EQUIP_TYPE::STAFF), TableKeyNotFound);
}

// A bare equipment entry that belongs to no player. Its bless options stay at their defaults,
// which count as empty slots.
NetBagData Staff(int32_t id, int32_t level = 0) {
    NetBagData d;
    d.type = static_cast<int32_t>(BAG_TYPE::EQUIPMENT);
    d.attr_idx = id;
    d.level = level;
    return d;
}

TEST_F(StatRoutines, EnhanceLevelPicksTheStatRowAndGradePicksTheBlessSlots) {
    // Level 0 reads the equipment row and higher levels read a separate enhance row that replaces
    // the value: level 1 gives 15, not 10 + 15. A level with no enhance row, such as 9, throws and
    // does not fall back to the base stats.
    EXPECT_EQ(FindEquipmentStats(Staff(STAFF_1, 0)).front().ParamValue, 10) << "level 0: the row's own list";
    EXPECT_EQ(FindEquipmentStats(Staff(STAFF_1, 1)).front().ParamValue, 15) << "level 1: enhance row (id, 1)";
    EXPECT_THROW(FindEquipmentStats(Staff(STAFF_1, 9)), TableKeyNotFound);

    // Options 1..4 are ATK 20, DEF 20, HP_MAX 200 and CRI_RATE 300; the fourth slot never counts.
    auto blessed = [](int32_t id) {
        // All four options are filled, so the grade alone limits how many count: grade 1 yields
        // the first and grade 3 the first three. An unknown id has no grade to read and gives an
        // empty optional.
        NetBagData d = Staff(id);
        d.option_idx_0 = 1, d.option_idx_1 = 2, d.option_idx_2 = 3, d.option_idx_3 = 4;
        return ToBlessStats(d);
    };
    ASSERT_TRUE(blessed(STAFF_1));
    EXPECT_EQ(*blessed(STAFF_1), (std::vector<Stat>{{STAT_TYPE::ATK, 20}}));
    EXPECT_EQ(*blessed(STAFF_3), (std::vector<Stat>{{STAT_TYPE::ATK, 20}, {STAT_TYPE::DEF, 20}, {STAT_TYPE::HP_MAX, 200}}));
    EXPECT_FALSE(blessed(999));

    NetBagData onlyThird = Staff(STAFF_1);
    // Leaves the first two slots empty on purpose. The step follows the position of the filled
    // slot, not the number of filled slots, and the grade does not cap it: this staff has one slot
    // by grade and still reports step 3.
    onlyThird.option_idx_2 = 3;
    EXPECT_EQ(ToBLESS_OPION_STEP(onlyThird), BLESS_OPION_STEP::BLESS_OPION_3);
    EXPECT_EQ(ToBLESS_OPION_STEP(Staff(STAFF_1)), BLESS_OPION_STEP::NONE);
}

// AddEquipmentStat drops what the entry contributed before and then adds its stats again if it is
// worn. Calling it repeatedly is therefore harmless, and calling it after a piece comes off is
// what removes its share.
TEST_F(StatRoutines, AContributionIsKeyedByItsEntryAndOnlyWornEquipmentCounts) {
    UserManager& s = ApplyFixture();
    NetBagData& helmet = *s.FindEquipmentData(12); // owned, worn nowhere after the snapshot
    // Taken before the first change, so the later checks measure only what the helmet adds to
    // whatever DEF the fixture's player already has.
    const int32_t def = s.PlayerStats.FindStat(STAT_TYPE::DEF).Value();
    AddEquipmentStat(s.PlayerStats, helmet, 0);
    EXPECT_EQ(s.PlayerStats.FindStat(STAT_TYPE::DEF).Value(), def) << "not worn: nothing added";

    // Wearing the helmet already brings in its 10 DEF, so the call after it is the second add. The
    // total must be def + 10 and not def + 20.
    s.SetEquip(helmet, EQUIP_SLOT_TYPE::HEAD, 0);
    AddEquipmentStat(s.PlayerStats, helmet, 0);
    EXPECT_EQ(s.PlayerStats.FindStat(STAT_TYPE::DEF).Value(), def + 10) << "adding twice leaves one contribution";

    // Empties the slot directly, without touching the stat sheet, so the helmet's 10 DEF is still
    // in the total until the next call takes it out.
    s.EquipDatas[static_cast<size_t>(EQUIP_SLOT_TYPE::HEAD)] = nullptr;
    AddEquipmentStat(s.PlayerStats, helmet, 0);
    EXPECT_EQ(s.PlayerStats.FindStat(STAT_TYPE::DEF).Value(), def) << "no longer worn: its old contribution is gone";
}

// An effect that refers to a stat is a share of that stat in 1/10000, so it needs a sheet to read
// from and gives 0 when the sheet is null. A plain effect does not look at the sheet.
TEST_F(StatRoutines, EffectValuesScaleStatParametersOnlyWithAStatSheet) {
    ActorStats stats;
    stats.SetStat(STAT_TYPE::HP_RECOVERY, 200);
    const auto* effects = TableManager::Instance().EffectTableData();
    // 31000: the HP potion's [STAT, HP_RECOVERY, 3000]: 200 x 3000 / 10000 with a sheet, nothing without.
    EXPECT_EQ(StatsToParamValue(effects->FindData(31000), &stats, 1), 60);
    EXPECT_EQ(StatsToParamValue(effects->FindData(31000), nullptr, 1), 0);
    // 30301: a plain [DAMAGE, 15000, 10300] is its value at the level, sheet or not.
    EXPECT_EQ(StatsToParamValue(effects->FindData(30301), &stats, 2), 15450);
}

// Goes from the monster's attack skills to their effects, keeps the largest critical hit, and then
// reduces it by the defence of each starting job. It is a balance check over the sample rows, so a
// change to monster, skill or job data can fail it without a code change.
TEST_F(StatRoutines, AFirstStageMonsterHitLeavesANewPlayerStandingForManyHits) {
    // A new player must be able to win the first stage by its basic attacks: the worst hit of each of its
    // monsters (critical, after the player's defence) takes a small share of a level-1 character's HP.
    const auto* actors = TableManager::Instance().ActorTableData();
    const auto* statuses = TableManager::Instance().ActorStatusTableData();
    const auto* effects = TableManager::Instance().EffectTableData();
    // Fills a sheet the same way for monsters and players: the actor row names the main stat and
    // the status row, and the status row supplies the values for the level.
    auto fill = [&](ActorStats& stats, int32_t actorId, int32_t level) {
        const auto& actor = actors->FindData(actorId);
        stats.SetMainStat(actor.main_stat);
        stats.ApplyTableData(statuses->FindData(actor.status_idx), level);
    };
    struct Monster { int32_t id; int32_t level; };
    for (const Monster monster : {Monster{1001, 1}, Monster{1002, 1}}) {
        ActorStats attacker;
        fill(attacker, monster.id, monster.level);
        // Starts again at 0 for every monster, so a strong one does not raise the hit of the next.
        int64_t hit = 0;
        for (int32_t skillId : actors->FindData(monster.id).attack_skills) {
            const auto* skill = TableUtil::FindSkillTableData(skillId);
            ASSERT_NE(skill, nullptr) << skillId;
            // The effects are the direct children of the script's root node. Both the skill and
            // its root are asserted first because they are dereferenced right after.
            const SkillNode* root = skill->active_effect_idx.GetRootNode();
            ASSERT_NE(root, nullptr) << skillId;
            for (const SkillNode& node : root->ChildNodes)
                hit = std::max<int64_t>(hit, GameUtil::CalculateCriticalDamage(
                                                 StatsToParamValue(effects->FindData(node.EffectIdx), &attacker, 1),
                                                 attacker.FindStat(STAT_TYPE::CRI_DAMAGE).Value()));
        }
        for (JOB_TYPE job : {JOB_TYPE::FIGHTER, JOB_TYPE::HUNTER, JOB_TYPE::MAGE}) {
            ActorStats player;
            fill(player, Extensions::ToActorId(job), 1);
            const int64_t taken = GameUtil::CalculateDefenceDamage(static_cast<int32_t>(hit),
                                                                   player.FindStat(STAT_TYPE::DEF).Value());
            // The full HP must cover at least ten of these hits; a hit of 30 after defence needs
            // 300 HP. The comparison is done in 64 bits, since taken is an int64_t.
            EXPECT_GE(player.FindStat(STAT_TYPE::HP_MAX).Value(), taken * 10)
                << "monster " << monster.id << " against job " << static_cast<int>(job) << " hits for " << taken;
        }
    }
}

// A recorded piece differs from a bag entry in two ways: its level does not select an enhance row,
// so level 5 still gives ATK 10, and an unknown id gives an empty list where FindEquipmentStats
// throws.
TEST_F(StatRoutines, RecordedEquipmentStatsAreTheRowsBaseStats) {
    EquipmentRecordData staff;
    staff.Idx = STAFF_1;
    staff.Level = 5;
    EXPECT_EQ(ToStatsList(staff), (std::vector<Stat>{{STAT_TYPE::ATK, 10}})) << "the record's level is not used";
    staff.Idx = 999;
    EXPECT_TRUE(ToStatsList(staff).empty());
}

TEST(StatMerging, ZeroAmountsCountAsOneAndFirstSeenOrderStays) {
    // Neither ATK entry has an amount, yet each counts as one, so they merge to 2. DEF keeps its 4
    // and stays second, because order follows the first appearance of a type.
    const std::vector<Stat> in{{STAT_TYPE::ATK, 0}, {STAT_TYPE::DEF, 4}, {STAT_TYPE::ATK, 0}};
    EXPECT_EQ(SortStats(in), (std::vector<Stat>{{STAT_TYPE::ATK, 2}, {STAT_TYPE::DEF, 4}}));
    EXPECT_EQ(in[0].Amount, 0) << "the input is left as it was";

    // The first equipment reward is stored through the constructor, which clears its amount; two more add 1 each.
    const Reward sword(REWARD_TYPE::EQUIPMENT, 101001, 0);
    const auto merged = Extensions::SortRewards({sword, sword, sword});
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].Amount, 2);
}

// The result has one reward per list entry, in the same order, so a caller can match them by
// index. That is why an entry that is no bag entry leaves an empty reward instead of being
// skipped.
TEST_F(StatRoutines, RewardsOfADeltaListKeepTheirPositions) {
    ApplyFixture(); // holds item 101 as serials 31 (3) and 32 (4)
    auto item = [](int64_t serial, int32_t id, int32_t amount) {
        auto bag = std::make_unique<NetBagData>();
        // Two separate tags: _type marks the net data as a bag entry, and type says which bag it
        // belongs to.
        bag->_type = NET_DATA_TYPE::BAG;
        bag->type = static_cast<int32_t>(BAG_TYPE::ITEM);
        bag->serial_code = serial;
        bag->attr_idx = id;
        bag->amount = amount;
        return bag;
    };
    std::vector<std::unique_ptr<NetData>> list;
    list.push_back(item(32, 101, 1));
    list.push_back(std::make_unique<NetSkillData>());
    list.push_back(item(90, 111, 2));
    const auto rewards = ToRewardArrayList(list);
    ASSERT_EQ(rewards.size(), 3u);
    // The amount in the list is the new total, not the difference. Serial 32 holds 4 and the entry
    // says 1, so the reward is 3, without a sign although the stack shrank.
    EXPECT_EQ(rewards[0], Reward(REWARD_TYPE::ITEM, 101, 3)) << "a held entry: the size of the change";
    EXPECT_EQ(rewards[1], Reward()) << "not a bag entry: an empty reward in its place";
    EXPECT_EQ(rewards[2], Reward(REWARD_TYPE::ITEM, 111, 2)) << "a new entry: its whole amount";
}

} // namespace

namespace {

using Slot = InventorySlotData;

// The slot's kind chooses both the table to search and the reward type; the index is only a key in
// that table. A kind without a mapping gives an empty result, while a mapped kind with an unknown
// index throws.
TEST_F(StatRoutines, AnInventorySlotStandsForOneOfItsRowOrForNothing) {
    ApplyFixture();
    struct Case {
        INVENTORY_SLOT_TYPE kind;
        int32_t idx;
        REWARD_TYPE reward;
    };
    const Case cases[] = {{INVENTORY_SLOT_TYPE::EQUIPMENT, STAFF_1, REWARD_TYPE::EQUIPMENT},
                          {INVENTORY_SLOT_TYPE::SKILL, MAGE_SKILL, REWARD_TYPE::SKILL},
                          {INVENTORY_SLOT_TYPE::ITEM, BLESS_SCROLL, REWARD_TYPE::ITEM}};
    for (const Case& c : cases) {
        Slot slot(c.kind);
        slot.SetIdx(c.idx);
        const Reward reward = ToReward(slot);
        EXPECT_EQ(reward.RewardType, c.reward) << c.idx;
        EXPECT_EQ(reward.Index, c.idx);
        // Compared with a freshly built reward and not with 1, because the constructor changes the
        // amount for some types: equipment ends up with 0.
        EXPECT_EQ(reward.Amount, Reward(c.reward, c.idx, 1).Amount) << "through the reward constructor";
        Slot missing(c.kind);
        missing.SetIdx(999999);
        EXPECT_THROW(ToReward(missing), TableKeyNotFound) << "a slot of no row is a failing lookup";
        EXPECT_THROW(ToSprite(missing), TableKeyNotFound);
    }
    // Uses an id that exists as equipment, so the empty reward is due to the pet kind and not to a
    // failed lookup.
    Slot pet(INVENTORY_SLOT_TYPE::PET);
    pet.SetIdx(STAFF_1);
    EXPECT_EQ(ToReward(pet).RewardType, REWARD_TYPE::NONE);
    EXPECT_FALSE(ToSprite(pet).has_value()) << "atlas MAX with an empty name";
}

} // namespace
