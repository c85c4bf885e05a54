// The sample game's tables: every table loads cleanly from the built-in resources and every id a row names exists.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/enums/BagType.h"
#include "data/enums/QuestType.h"
#include "data/tables/TableManager.h"
#include "data/tables/TableUtil.h"
#include "data/tables/Tables.h"
#include "data/tables/UiNotificationType.h"
#include "data/values/MonsterParam.h"
#include "data/values/SkillScript.h"
#include "engine/testing/TestDriver.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SampleContent.h"

namespace {

// Loads the sample content through TableManager before each test, then checks it from four sides:
// a clean load, dictionaries that build without a log line, the minimum content the game needs,
// and ids that resolve from one table to another. The fixture keeps the log of the load apart from
// later log lines. The Check helpers do not fail a test themselves; they pass through Expect,
// which collects messages in `broken`, and the cross-reference test asserts once at its end that
// this list is empty. A new reference column therefore needs a matching check in that last test.
class SampleTableSet : public ::testing::Test {
protected:
    void SetUp() override {
        // The built-in content has to be in place before Initialize, which reads the tables from
        // it.
        test_support::UseBuiltInContent(test_support::SampleContent());
        TableManager::Instance().Initialize();
        // A copy, because the duplicate-key test clears log.lines and later lookups may add lines
        // that do not belong to the load.
        loadLog = log.lines;
    }
    const TableManager& T() { return TableManager::Instance(); }

    engine::testing::TestDriver driver;
    LogCapture log;
    std::vector<std::string> loadLog;
    std::vector<std::string> broken;

    // Records the problem and carries on, so one bad id does not hide the ones after it. A test
    // that uses this has to assert on `broken` itself, or the failures go unnoticed.
    void Expect(bool ok, const std::string& what) {
        if (!ok) broken.push_back(what);
    }
    // The reward type decides which table Index points into, so the same number can be valid for
    // one type and broken for another. Types without a case here pass unchecked.
    void CheckReward(const Reward& r, const std::string& where) {
        switch (r.RewardType) {
        case REWARD_TYPE::ITEM: Expect(T().ItemTableData()->Contains(r.Index), where + ": item " + std::to_string(r.Index)); break;
        case REWARD_TYPE::TOKEN: Expect(T().TokenTableData()->Contains(r.Index), where + ": token " + std::to_string(r.Index)); break;
        case REWARD_TYPE::EQUIPMENT:
            Expect(T().EquipmentTableData()->Contains(r.Index), where + ": equipment " + std::to_string(r.Index));
            break;
        case REWARD_TYPE::COSTUME: Expect(T().CostumeTableData()->Contains(r.Index), where + ": costume " + std::to_string(r.Index)); break;
        case REWARD_TYPE::SKILL: Expect(T().SkillTableData()->Contains(r.Index), where + ": skill " + std::to_string(r.Index)); break;
        case REWARD_TYPE::BENEFIT: Expect(T().BenefitTableData()->Contains(r.Index), where + ": benefit " + std::to_string(r.Index)); break;
        default: break;
        }
    }
    void CheckRewards(const std::vector<Reward>& list, const std::string& where) {
        for (const auto& r : list) CheckReward(r, where);
    }
    // Costs are resolved for items and tokens; a cost of another type passes without a lookup.
    void CheckCosts(const std::vector<Cost>& list, const std::string& where) {
        for (const auto& c : list) {
            if (c.RewardType == REWARD_TYPE::ITEM) Expect(T().ItemTableData()->Contains(c.TableId), where + ": cost item " + std::to_string(c.TableId));
            if (c.RewardType == REWARD_TYPE::TOKEN) Expect(T().TokenTableData()->Contains(c.TableId), where + ": cost token " + std::to_string(c.TableId));
        }
    }
    // An empty script is allowed and means there is nothing to resolve. A script with text must
    // yield a root node, and the effect ids are then read from the root's direct children.
    void CheckScript(const SkillScript& script, const std::string& where) {
        if (script.IsEmpty()) return;
        const SkillNode* root = script.GetRootNode();
        Expect(root != nullptr, where + ": script does not parse");
        // Expect does not stop the run, so this return keeps a script without a root from being
        // dereferenced below.
        if (!root) return;
        for (const auto& child : root->ChildNodes)
            Expect(T().EffectTableData()->Contains(child.EffectIdx), where + ": effect " + std::to_string(child.EffectIdx));
    }
    void CheckVfx(int32_t id, const std::string& where) {
        // 0 stands for no visual effect and is not looked up.
        if (id != 0) Expect(T().VisualEffectGroupTableData()->Contains(id), where + ": visual effect group " + std::to_string(id));
    }
    // There is no exemption for 0 here: an entry in a monster list must name a real actor, unlike
    // a stage's boss, where 0 means none.
    void CheckMonsters(const std::vector<MonsterParam>& list, const std::string& where) {
        for (const auto& m : list) Expect(T().ActorTableData()->Contains(m.Id), where + ": actor " + std::to_string(m.Id));
    }
};

TEST_F(SampleTableSet, EveryTableLoadsWithoutAReport) {
    EXPECT_TRUE(T().MissingTables().empty());
    EXPECT_EQ(T().BadCellCount(), 0u);
    EXPECT_TRUE(loadLog.empty()) << (loadLog.empty() ? "" : loadLog.front());
    // Adding or removing a table changes this count, so the number has to be updated together with
    // the table list.
    EXPECT_EQ(TableManager::LoadOrder().size(), 86u);
}

TEST_F(SampleTableSet, NoKeyIsDuplicated) {
// Expands to one check per entry of TABLE_LIST: the accessor named by Prop must return a table
// with at least one row. The trailing `...` swallows the columns of the list that this check does
// not use.
#define TOUCH(Cls, Row, Name, Id, Prop, ...) EXPECT_FALSE(T().Prop()->Infos.empty()) << #Name;
    TABLE_LIST(TOUCH)
#undef TOUCH
    log.lines.clear();
    // Lines logged up to this point were just cleared, so whatever is in the log afterwards comes
    // from asking for these dictionaries. The list is kept by hand because the visual costume
    // table names its accessor differently; it holds 86 calls, the same number as the load order,
    // and a new table must be added here to be covered.
    T().AbilityTableData()->GetDataDictionary(); T().ActorTableData()->GetDataDictionary(); T().ActorStatusTableData()->GetDataDictionary();
    T().ActorCostumeTableData()->GetDataDictionary(); T().AreaEffectTableData()->GetDataDictionary(); T().ArenaBattleCostTableData()->GetDataDictionary();
    T().ArenaDailyRewardTableData()->GetDataDictionary(); T().ArenaSeasonRewardTableData()->GetDataDictionary(); T().BuildingTableData()->GetDataDictionary();
    T().BattlePassTableData()->GetDataDictionary(); T().BattlePassStepTableData()->GetDataDictionary(); T().BenefitTableData()->GetDataDictionary();
    T().BgmTableData()->GetDataDictionary(); T().BlessScrollTableData()->GetDataDictionary(); T().BlessOptionTableData()->GetDataDictionary();
    T().CostumeTableData()->GetDataDictionary(); T().CostumeMixRewardTableData()->GetDataDictionary(); T().CostumeMixCostTableData()->GetDataDictionary();
    T().CollectionSetTableData()->GetDataDictionary(); T().CollectionGroupTableData()->GetDataDictionary(); T().ChatChannelTableData()->GetDataDictionary();
    T().ContentsTableData()->GetDataDictionary(); T().CommonBattlePassTableData()->GetDataDictionary(); T().CommonBattlePassRewardTableData()->GetDataDictionary();
    T().DailyQuestTableData()->GetDataDictionary(); T().DailyQuestRewardTableData()->GetDataDictionary(); T().EquipmentTableData()->GetDataDictionary();
    T().EquipBlessOptionTableData()->GetDataDictionary(); T().EquipEnhanceTableData()->GetDataDictionary(); T().EquipEnhanceRatioTableData()->GetDataDictionary();
    T().EquipEnhanceCostTableData()->GetDataDictionary(); T().EquipMixCostTableData()->GetDataDictionary(); T().EquipMixRewardTableData()->GetDataDictionary();
    T().EquipUpgradeCostTableData()->GetDataDictionary(); T().EquipUpgradeRewardTableData()->GetDataDictionary(); T().EffectTableData()->GetDataDictionary();
    T().EventBattlePassTableData()->GetDataDictionary(); T().EventBattlePassStepTableData()->GetDataDictionary(); T().GachaTableData()->GetDataDictionary();
    T().GachaGroupTableData()->GetDataDictionary(); T().GachaRewardTableData()->GetDataDictionary(); T().GachaPercentTableData()->GetDataDictionary();
    T().GuildMarkTableData()->GetDataDictionary(); T().ShopTableData()->GetDataDictionary(); T().ShopProductTableData()->GetDataDictionary();
    T().SkillAcquireTableData()->GetDataDictionary(); T().SkillTableData()->GetDataDictionary(); T().SkillStanceTableData()->GetDataDictionary();
    T().SkillAnimationTableData()->GetDataDictionary(); T().SkillEnhanceCostTableData()->GetDataDictionary(); T().StageTableData()->GetDataDictionary();
    T().StageJobRewardTableData()->GetDataDictionary(); T().StatEnhanceCostTableData()->GetDataDictionary(); T().SelectiveBoxTableData()->GetDataDictionary();
    T().ItemTableData()->GetDataDictionary(); T().IdleStageTableData()->GetDataDictionary(); T().IdleCommonRewardTableData()->GetDataDictionary();
    T().IdleRewardPackCostTableData()->GetDataDictionary(); T().IdleRareRewardTableData()->GetDataDictionary(); T().IdleRareRewardRatioTableData()->GetDataDictionary();
    T().IdleSelectRewardTableData()->GetDataDictionary(); T().IdleSelectRewardRatioTableData()->GetDataDictionary(); T().InfiniteTowerTableData()->GetDataDictionary();
    T().RatioDestinyTableData()->GetDataDictionary(); T().PlayerLevelTableData()->GetDataDictionary(); T().PlayerSkillTableData()->GetDataDictionary();
    T().ProjectileTableData()->GetDataDictionary(); T().RaidTableData()->GetDataDictionary(); T().TokenTableData()->GetDataDictionary();
    T().TownTableData()->GetDataDictionary(); T().TownDetailTableData()->GetDataDictionary(); T().TutorialTable()->GetDataDictionary();
    T().TicketCostTableData()->GetDataDictionary(); T().UiSoundTableData()->GetDataDictionary(); T().MonsterCardTableSetData()->GetDataDictionary();
    T().MonsterCardEnhanceCostTableData()->GetDataDictionary(); T().MasteryEnhanceCostTableData()->GetDataDictionary(); T().MainQuestTableData()->GetDataDictionary();
    T().NpcTableData()->GetDataDictionary(); T().VisualCostumeTableData()->GetCostumeDictionary(); T().VisualEffectGroupTableData()->GetDataDictionary();
    T().VisualEffectItemTableData()->GetDataDictionary(); T().WeeklyQuestTableData()->GetDataDictionary(); T().WeeklyQuestRewardTableData()->GetDataDictionary();
    T().WorldTableData()->GetDataDictionary(); T().WordFilterTableData()->GetDataDictionary();
    EXPECT_TRUE(log.lines.empty()) << (log.lines.empty() ? "" : log.lines.front());
}

TEST_F(SampleTableSet, TheGameHasWhatTheDesignNeeds) {
    // Skill groups 1000 and 1100 must have a row for each of the three jobs, so a job added to the
    // loop needs its own rows in the table.
    for (JOB_TYPE job : {JOB_TYPE::FIGHTER, JOB_TYPE::HUNTER, JOB_TYPE::MAGE}) {
        EXPECT_NE(TableUtil::FindPlayerSkillTableData(1000, job), nullptr);
        EXPECT_NE(TableUtil::FindPlayerSkillTableData(1100, job), nullptr);
    }
    EXPECT_GE(T().StageTableData()->Infos.size(), 30u);
    size_t bosses = 0;
    // The comparison yields 0 or 1, so this counts the stages whose boss id is set.
    for (const auto& s : T().StageTableData()->Infos) bosses += s.boss.Id != 0;
    EXPECT_GT(bosses, 0u);
    EXPECT_EQ(T().RatioDestinyTableData()->Infos.size(), 10000u);
    // Positions run from 1 to 10000, not from 0. The row count alone would miss a gap that a
    // repeated position makes up for, so each position is looked up as well. ASSERT stops at the
    // first miss instead of printing thousands of failures.
    for (int32_t pos = 1; pos <= 10000; ++pos) ASSERT_TRUE(TableUtil::GetDestinyValue(pos)) << pos;
    // Values lie in 0 to 9999, one below the positions at both ends; 10000 itself is out of range.
    for (const auto& row : T().RatioDestinyTableData()->Infos) ASSERT_TRUE(row.value >= 0 && row.value < 10000);
    for (int32_t id : {TableUtil::FRIEND_TOKEN_ID, TableUtil::MILEAGE_TOKEN_ID, TableUtil::ARENA_TOKEN_ID})
        EXPECT_NE(T().TokenTableData()->TryFindData(id), nullptr);
    EXPECT_NE(TableUtil::FindItemTableData(TableUtil::GACHA_TICKET_EQUIPMENT), nullptr);
    EXPECT_NE(TableUtil::FindItemTableData(TableUtil::GACHA_TICKET_COSTUME), nullptr);
    EXPECT_EQ(TableUtil::CheckWeightedPickTables(), 0);
    std::set<int32_t> grades;
    for (const auto& e : T().EquipmentTableData()->Infos) grades.insert(e.grade);
    // The set drops repeats, so this asks for exactly six different grades among the equipment
    // rows, whatever their numbers are.
    EXPECT_EQ(grades.size(), 6u);
}

TEST_F(SampleTableSet, EveryIdARowNamesExists) {
    const auto& t = T();
    for (const auto& a : t.ActorTableData()->Infos) {
        const std::string w = "Actor " + std::to_string(a.idx);
        // The status row is mandatory, so even a 0 is looked up. The costume set further down is
        // optional and is checked for positive ids alone.
        Expect(t.ActorStatusTableData()->Contains(a.status_idx), w + ": status");
        for (int32_t s : a.attack_skills) Expect(t.SkillTableData()->Contains(s), w + ": attack skill " + std::to_string(s));
        for (int32_t s : a.active_skills) Expect(t.SkillTableData()->Contains(s), w + ": active skill " + std::to_string(s));
        for (int32_t s : a.passive_skills) Expect(t.SkillTableData()->Contains(s), w + ": passive skill " + std::to_string(s));
        if (a.costume_idx > 0) Expect(t.ActorCostumeTableData()->Contains(a.costume_idx), w + ": costume set");
    }
    for (const auto& s : t.SkillTableData()->Infos) {
        const std::string w = "Skill " + std::to_string(s.idx);
        CheckScript(s.active_effect_idx, w);
        CheckScript(s.passive_effect_idx, w);
        // Description effects are plain effect ids, separate from the scripts, so an effect named
        // just for the text must exist too.
        for (int32_t e : s.description_effect_idx) Expect(t.EffectTableData()->Contains(e), w + ": description effect");
        if (s.stance_idx) Expect(t.SkillStanceTableData()->Contains(s.stance_idx), w + ": stance");
        CheckVfx(s.visual_effect_idx, w);
    }
    for (const auto& e : t.EffectTableData()->Infos) CheckVfx(e.visual_effect_idx, "Effect " + std::to_string(e.idx));
    for (const auto& p : t.ProjectileTableData()->Infos) CheckScript(p.active_script, "Projectile");
    for (const auto& a : t.AreaEffectTableData()->Infos) CheckScript(a.update_script, "AreaEffect");
    for (const auto& g : t.VisualEffectGroupTableData()->Infos)
        for (int32_t i : g.items) Expect(t.VisualEffectItemTableData()->Contains(i), "VisualEffectGroup item");
    for (const auto& p : t.PlayerSkillTableData()->Infos) {
        Expect(t.SkillTableData()->Contains(p.skill_idx), "PlayerSkill " + std::to_string(p.skill_idx));
        CheckRewards(p.mastery_25_reward_list, "PlayerSkill");
    }
    for (const auto& a : t.SkillAcquireTableData()->Infos) Expect(t.SkillTableData()->Contains(a.skill_idx), "SkillAcquire");
    for (const auto& a : t.AbilityTableData()->Infos)
        for (int32_t s : a.table_targets) Expect(t.SkillTableData()->Contains(s), "Ability target");
    for (const auto& e : t.EquipmentTableData()->Infos) {
        const std::string w = "Equipment " + std::to_string(e.idx);
        // The enhance tables have a two-part key. Looking up step 1 proves that the group exists,
        // here by enhance_idx and in the next line by grade; later steps are not probed.
        Expect(t.EquipEnhanceTableData()->Contains(e.enhance_idx, 1), w + ": enhance rows");
        Expect(t.EquipEnhanceRatioTableData()->Contains(e.grade, 1), w + ": enhance ratio");
        // An equipment row may leave the visual out, but a name that is given must match a visual
        // costume. The search goes by name alone because no dictionary key is built from the name
        // here.
        if (!e.costume_name.empty()) {
            bool found = false;
            for (const auto& v : t.VisualCostumeTableData()->Infos) found |= v.Name == e.costume_name;
            Expect(found, w + ": visual " + e.costume_name);
        }
        CheckRewards(e.mastery_25_reward_list, w);
        CheckRewards(e.mastery_50_reward_list, w);
        CheckRewards(e.mastery_100_reward_list, w);
    }
    for (const auto& c : t.EquipEnhanceCostTableData()->Infos) CheckCosts(c.cost_list, "EquipEnhanceCost");
    for (const auto& c : t.EquipUpgradeCostTableData()->Infos) CheckCosts(c.cost_list, "EquipUpgradeCost");
    for (const auto& r : t.EquipUpgradeRewardTableData()->Infos) CheckReward(r.reward, "EquipUpgradeReward");
    for (const auto& r : t.EquipMixRewardTableData()->Infos) CheckReward(r.reward, "EquipMixReward");
    for (const auto& b : t.EquipBlessOptionTableData()->Infos) {
        Expect(t.ItemTableData()->Contains(b.itemIdx), "EquipBlessOption scroll");
        // The loop runs over pointers to the four slot lists, which avoids copying the vectors.
        for (const auto* list : {&b.slot_0_option_list, &b.slot_1_option_list, &b.slot_2_option_list, &b.slot_3_option_list})
            for (int32_t o : *list) Expect(t.BlessOptionTableData()->Contains(o), "EquipBlessOption option");
    }
    for (const auto& c : t.CostumeTableData()->Infos) {
        const auto type = c.equip_type;
        (void)type;
        bool found = false;
        for (const auto& v : t.VisualCostumeTableData()->Infos) found |= v.Name == c.costume_name;
        // Unlike equipment, a costume row has no exemption for a missing name: without a matching
        // visual it counts as broken.
        Expect(found, "Costume " + std::to_string(c.idx) + ": visual " + c.costume_name);
    }
    for (const auto& r : t.CostumeMixRewardTableData()->Infos) CheckReward(r.reward, "CostumeMixReward");
    for (const auto& a : t.ActorCostumeTableData()->Infos)
        for (const auto& p : a.costumes)
            Expect(t.VisualCostumeTableData()->FindCostumeData(p.CostumeName, p.CostumeEquipType) != nullptr,
                   "ActorCostume " + std::to_string(a.idx) + ": " + p.CostumeName);
    for (const auto& g : t.GachaGroupTableData()->Infos) {
        for (int32_t id : g.single_gachas) Expect(t.GachaTableData()->Contains(id), "GachaGroup single");
        for (int32_t id : g.multi_gachas) Expect(t.GachaTableData()->Contains(id), "GachaGroup multi");
    }
    for (const auto& g : t.GachaTableData()->Infos) {
        // A gacha row points to its rates by reward group, not by its own idx.
        Expect(t.GachaPercentTableData()->Contains(g.reward_group_idx), "Gacha rate group");
        CheckCosts(g.cost_list, "Gacha " + std::to_string(g.idx));
    }
    for (const auto& r : t.GachaRewardTableData()->Infos) CheckReward(r.reward, "GachaReward");
    for (const auto& p : t.ShopProductTableData()->Infos) {
        CheckCosts(p.cost_list, "ShopProduct " + std::to_string(p.idx));
        CheckRewards(p.reward_list, "ShopProduct " + std::to_string(p.idx));
    }
    for (const auto& s : t.SelectiveBoxTableData()->Infos) {
        const auto* item = t.ItemTableData()->TryFindData(s.item_idx);
        // Existence is not enough: the item must also be of the box type. The null test comes
        // first so that a missing item is reported instead of dereferenced.
        Expect(item && item->item_type == ITEM_TYPE::SELECTIVE_BOX, "SelectiveBox item");
        CheckRewards(s.reward_list, "SelectiveBox");
    }
    for (const auto& i : t.ItemTableData()->Infos)
        if (i.item_type == ITEM_TYPE::RESOURCE_BOX) Expect(TableUtil::ParseItemParam(i.param).has_value(), "Item param");
    for (const auto& g : t.CollectionGroupTableData()->Infos) {
        for (int32_t c : g.set_list) Expect(t.CostumeTableData()->Contains(c), "CollectionGroup costume");
        // set_list holds costume ids, while the steps are found through the group number, so a
        // group with costumes but no steps is caught here.
        Expect(t.CollectionSetTableData()->GetDataDictionary().Contains(g.group), "CollectionGroup steps");
    }
    for (const auto& m : t.MonsterCardTableSetData()->Infos)
        for (int32_t c : m.set_list) {
            const auto* item = t.ItemTableData()->TryFindData(c);
            // The set must name items of the card type; another item with a valid id still counts
            // as broken.
            Expect(item && item->item_type == ITEM_TYPE::MONSTER_CARD, "MonsterCardSet card " + std::to_string(c));
        }
    for (const auto& s : t.StageTableData()->Infos) {
        const std::string w = "Stage " + std::to_string(s.idx);
        CheckRewards(s.reward_list, w);
        CheckMonsters(s.mosnter_list, w);
        CheckMonsters(s.event_monster_list, w);
        // Boss id 0 means the stage has no boss.
        if (s.boss.Id) Expect(t.ActorTableData()->Contains(s.boss.Id), w + ": boss");
        Expect(t.IdleStageTableData()->Contains(s.idle_stage_idx), w + ": idle stage");
        Expect(t.BgmTableData()->Contains(s.bgm_idx), w + ": bgm");
        // The three idle reward tables from here on are keyed by the stage's own idx, whereas
        // idle_stage_idx above points to a row that has its own number. A new stage therefore
        // needs a row in each of the three.
        Expect(t.IdleCommonRewardTableData()->Contains(s.idx), w + ": idle common reward");
        Expect(t.IdleRareRewardRatioTableData()->Contains(s.idx), w + ": idle rare ratio");
        Expect(t.IdleSelectRewardRatioTableData()->Contains(s.idx), w + ": idle select ratio");
    }
    for (const auto& r : t.StageJobRewardTableData()->Infos) {
        Expect(t.StageTableData()->Contains(r.stage_idx), "StageJobReward stage");
        CheckRewards(r.reward_list, "StageJobReward");
    }
    for (const auto& i : t.IdleStageTableData()->Infos) CheckMonsters(i.mosnter_list, "IdleStage");
    for (const auto& r : t.IdleRareRewardTableData()->Infos)
        for (const auto* l : {&r.reward_1_list, &r.reward_2_list, &r.reward_3_list, &r.reward_4_list}) CheckRewards(*l, "IdleRareReward");
    for (const auto& r : t.IdleSelectRewardTableData()->Infos)
        for (const auto* l : {&r.reward_1_list, &r.reward_2_list, &r.reward_3_list, &r.reward_4_list}) CheckRewards(*l, "IdleSelectReward");
    for (const auto& f : t.InfiniteTowerTableData()->Infos) {
        CheckRewards(f.reward_list, "InfiniteTower");
        CheckMonsters(f.mosnter_list, "InfiniteTower");
        Expect(t.BgmTableData()->Contains(f.bgm_idx), "InfiniteTower bgm");
    }
    for (const auto& r : t.RaidTableData()->Infos) CheckMonsters(r.mosnter_list, "Raid");
    for (const auto& town : t.TownTableData()->Infos) {
        Expect(t.BgmTableData()->Contains(town.bgm_idx), "Town bgm");
        // Layouts are found by the town's idx, so a town without a detail row fails here even if
        // its other columns are fine.
        Expect(t.TownDetailTableData()->HasData(town.idx), "Town layout");
    }
    for (const auto& d : t.TownDetailTableData()->Infos) {
        for (const auto& b : d.BuildingDatas) Expect(t.BuildingTableData()->Contains(b.BuildingId), "TownDetail building");
        for (const auto& n : d.NpcDatas) {
            // One NpcId is the key in both the npc and the actor table, so a placed npc needs a
            // row in each.
            Expect(t.NpcTableData()->Contains(n.NpcId), "TownDetail npc");
            Expect(t.ActorTableData()->Contains(n.NpcId), "TownDetail npc actor");
        }
    }
    // Covers npcs that no town layout places, which the loop above would not reach.
    for (const auto& n : t.NpcTableData()->Infos) Expect(t.ActorTableData()->Contains(n.idx), "Npc actor");
    for (const auto& q : t.MainQuestTableData()->Infos) {
        CheckRewards(q.reward_list, "MainQuest");
        // Group 0 means the quest has no prerequisite. Otherwise group and sequence together form
        // the key, so a right group with a wrong sequence is still broken.
        if (q.pre_quest_group_idx)
            Expect(t.MainQuestTableData()->Contains(q.pre_quest_group_idx, q.pre_quest_group_sequence), "MainQuest prerequisite");
        // The quest type decides what param_1 means: a stage id for STAGE_CLEAR and an item id for
        // ITEM_HAVE. Other types are not resolved here.
        if (q.type == QUEST_TYPE::STAGE_CLEAR) Expect(t.StageTableData()->Contains(q.param_1), "MainQuest stage");
        if (q.type == QUEST_TYPE::ITEM_HAVE) Expect(t.ItemTableData()->Contains(q.param_1), "MainQuest item");
    }
    for (const auto& p : t.CommonBattlePassRewardTableData()->Infos)
        Expect(t.CommonBattlePassTableData()->Contains(p.battle_pass_idx), "CommonBattlePassReward pass");
    for (const auto& p : t.EventBattlePassStepTableData()->Infos) {
        Expect(t.EventBattlePassTableData()->Contains(p.battle_pass_idx), "EventBattlePassStep pass");
        CheckRewards(p.free_reward_list, "EventBattlePassStep");
        CheckRewards(p.pay_reward_list, "EventBattlePassStep");
    }
    for (const auto& r : t.ArenaDailyRewardTableData()->Infos) CheckRewards(r.reward_list, "ArenaDailyReward");
    for (const auto& c : t.ContentsTableData()->Infos)
        if (c.prev_notification_type != UI_NOTIFICATION_TYPE::NONE)
            Expect(t.ContentsTableData()->Contains(c.prev_notification_type), "Contents parent");
    for (const auto& tu : t.TutorialTable()->Infos) {
        Expect(!tu.script_name.empty(), "Tutorial script");
        CheckRewards(tu.reward_list, "Tutorial");
    }
    for (const auto& v : t.VisualCostumeTableData()->Infos)
        for (const auto& p : v.Parts) Expect(!p.GetBundleName().empty(), "VisualCostume part path " + p.VisualSpritePath);
    // The one assertion of this test. It prints the number of broken references and the first of
    // them, so after correcting that one, run it again to see the next.
    EXPECT_TRUE(broken.empty()) << broken.size() << " broken references, first: " << (broken.empty() ? "" : broken.front());
}

} // namespace
