// The stock a fight is sized with from its line-up: the effects its fighters' skills can have on show at once,
// worked out from the sample tables, arena and raid fights that make no heap allocation once they run, and a stage
// clear that makes none once one has run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "data/tables/StageTables.h"
#include "tests/support/CountingAllocator.h"
#include "core/pools/DynamicPools.h"
#include "player/UserManager.h"
#include "player/battle/BattleDefinitionBuilder.h"
#include "records/NetInfoRecords.h"
#include "records/NetPlayerData.h"
#include "records/NetSocialData.h"
#include "tests/support/StageBattleSupport.h"
#include "world/actors/PlayerContext.h"
#include "data/tables/TableManager.h"
#include "world/battle/AutoSkillComponent.h"
#include "world/battle/HpComponent.h"
#include "world/battle/StageResultSystem.h"
#include "world/battle/VisualEffectContext.h"
#include "world/battle/VisualEffectStates.h"
#include "world/ecs/StateComponent.h"
#include "world/ecs/Systems.h"
#include "world/ecs/WorldPool.h"
#include "world/entity/InfoComponent.h"
#include "world/stage/FightStock.h"
#include "world/view/RenderComponent.h"
#include "world/view/SpineComponent.h"

namespace {

using stage_battle::StageBattleTest;

constexpr int32_t kStockHitGroup = 1;  // fx_hit and its sound: every attack of the sample
constexpr int32_t kBuffGroup = 2; // fx_buff: the fighter's attack-up skill, on itself, and its buff
constexpr int32_t kFighter = 10000;
constexpr int32_t kMonster = 1001;

size_t CountOf(const std::vector<VisualEffectContext::GroupsOnShow>& onShow, int32_t group) {
    for (const auto& g : onShow)
        if (g.groupIdx == group) return g.count;
    return 0;
}

struct LineUpCase {
    const char* name;
    FightLineUp lineUp;
    size_t hits;
    size_t buffs;
};

class EffectsOnShowFromTheTables : public StageBattleTest, public ::testing::WithParamInterface<LineUpCase> {};

// The fighter's two basic attacks (0.5 s apart each) strike up to three, and a hit shows 19 ticks (fx_hit's
// 15-tick animation and the 4 ticks an item takes to end), so two uses of each are on show together; its four
// skills (50 s cooldowns) show their own visual once and strike up to three (one of them twice). A monster's attack
// (1.5 s) strikes its one enemy, once within a hit's life.
TEST_P(EffectsOnShowFromTheTables, FollowFromTheSkillsTargetsAndCooldowns) {
    const LineUpCase& c = GetParam();
    Store(0, BATTLE_TYPE::STAGE);
    GameManager& gm = Driver();
    gm.PlayBattleWorld(BattleDefinitionBuilder::Battle(UserManager::Instance()));
    ASSERT_NE(gm.GetWorld(), nullptr);
    VisualEffectContext& effects = Contexts().VisualEffect();
    ASSERT_EQ(effects.GroupLifeTicks(kStockHitGroup), 19);
    const auto onShow = EffectsOnShow(effects, c.lineUp);
    EXPECT_EQ(CountOf(onShow, kStockHitGroup), c.hits);
    EXPECT_EQ(CountOf(onShow, kBuffGroup), c.buffs);
}

INSTANTIATE_TEST_SUITE_P(
    LineUps, EffectsOnShowFromTheTables,
    ::testing::Values(
        // Against one: 2·2·1 basic hits + 3 skill visuals + 4 skill hits = 11, and the monster's 1.
        LineUpCase{"OneMonster", {{kFighter}, {kMonster}}, 11 + 1, 2},
        // Against fifty: three struck at most (2·2·3 + 3 + 4·3 = 27), and each monster's hit on the client.
        LineUpCase{"FiftyMonsters", {{kFighter}, std::vector<int32_t>(50, kMonster)}, 27 + 50, 2},
        // Two fighters, each with one enemy.
        LineUpCase{"Arena", {{kFighter}, {kFighter}}, 22, 4},
        // Nobody to strike: only what a fighter shows on itself.
        LineUpCase{"Alone", {{kFighter}, {}}, 3, 2},
        // A row the tables lack adds nothing.
        LineUpCase{"UnknownRow", {{kFighter}, {424242}}, 11, 2}),
    [](const auto& info) { return std::string(info.param.name); });

/// The copies and pooled objects an effect on show takes, made so far.
std::vector<size_t> EffectStock(EcsContexts& contexts) {
    auto* effects =
        dynamic_cast<TemplateDynamicPool*>(GameObjectPoolManager::Instance().Pool(GameObjectPoolIds::VisualEffect));
    WorldPool& pool = contexts.Pool();
    auto made = [&pool]<class T>(T*) { return pool.MadeCount<T>() + pool.SpareCount<T>(); };
    return {effects ? effects->CopyCount("fx_hit") : 0,
            effects ? effects->CopyCount("fx_buff") : 0,
            made(static_cast<Entity*>(nullptr)),
            made(static_cast<InfoComponent*>(nullptr)),
            made(static_cast<StateComponent*>(nullptr)),
            made(static_cast<VisualEffectIdleState*>(nullptr)),
            made(static_cast<VisualEffectEndState*>(nullptr)),
            made(static_cast<VisualAudioClampIdleState*>(nullptr)),
            made(static_cast<RenderComponent*>(nullptr)),
            made(static_cast<SpineComponent*>(nullptr))};
}

/// An arena or raid fight of the sample fighter against fighters of its own kind.
struct FightCase {
    const char* name;
    BATTLE_TYPE battle;
    /// The other fighters' active skills (the client has its basic attacks only).
    const char* skills;
    /// Whether every heap allocation of the fight's ticks after its first ten seconds is counted, or only the
    /// effect stock checked: skill casts still allocate elsewhere (the cast's animation-name log, a buff's skill
    /// record), which is not the stock's.
    bool countAll;
};

class FightWithoutAllocations : public StageBattleTest, public ::testing::WithParamInterface<FightCase> {
protected:
    /// The arena's opponent or the raid's three members, with `skills`, able to last the whole fight.
    void LineUp(const FightCase& c) {
        UserManager& store = Store(0, c.battle, {.hp = 5000000});
        if (c.battle == BATTLE_TYPE::ARENA) {
            NetPlayerSnapshotData rival;
            rival.pid = 8001;
            rival.name = "rival";
            rival.job = static_cast<int32_t>(JOB_TYPE::FIGHTER);
            rival.active_skill_list = c.skills;
            rival.stat_list = "[9,5000000][7,300]";
            store.SetArenaTargetSnapShotData(rival);
            return;
        }
        store.RaidMemberPlayerInfoList.clear();
        for (int64_t pid : {9001, 9002, 9003}) {
            NetGamePlayerInfo member;
            member.pid = pid;
            member.name = "m" + std::to_string(pid);
            member.job_idx = static_cast<int32_t>(JOB_TYPE::FIGHTER);
            member.gender = 1;
            member.active_skill_list = c.skills;
            member.stat_list = "[9,5000000]";
            store.RaidMemberPlayerInfoList.push_back(member);
        }
    }
    /// Runs `warmUp` ticks as the driver runs them, then `ticks` more, and counts the heap allocations made
    /// inside the latter.
    uint64_t CountedTicks(int warmUp, int ticks) {
        recordTrace = false;
        GameManager& gm = GameManager::Instance();
        for (int t = 0; t < warmUp + ticks && !gm.IsGameEnd(); ++t) {
            if (t == warmUp) bench::allocations = 0;
            bench::countingAllocations = t >= warmUp;
            DelayActionManager::Instance().Execute();
            World().Update();
            bench::countingAllocations = false;
            // The application's frame between ticks, uncounted, as in play: it empties and compacts the scene's
            // frame lists that spawned effects join. The tick clock does not move, so it runs no tick.
            driver.Frame(1.0 / 30.0);
        }
        return bench::allocations.load();
    }
};

TEST_P(FightWithoutAllocations, OnceStarted) {
    const FightCase& c = GetParam();
    LineUp(c);
    GameManager& gm = Driver();
    gm.PlayBattleWorld(BattleDefinitionBuilder::Battle(UserManager::Instance()));
    ASSERT_NE(gm.GetWorld(), nullptr);
    Entity* client = Contexts().Player().GetClient();
    ASSERT_NE(client, nullptr);
    if (!client->HasComponent<AutoSkillComponent>()) client->AddComponent<AutoSkillComponent>();

    // From the first tick the fight shows its effects from the stock made at its start; ten seconds in, every
    // fighter has struck and been struck, and nothing of the fight's own is made for the first time any more.
    const std::vector<size_t> stock = EffectStock(Contexts());
    const uint64_t counted = CountedTicks(300, 2100); // together short of the 90-second limit
    ASSERT_FALSE(gm.IsGameEnd()) << "the fight ran all its ticks";
    EXPECT_EQ(EffectStock(Contexts()), stock) << "no effect copy or pooled effect object made mid-fight";
    if (c.countAll) {
        EXPECT_EQ(counted, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FightWithoutAllocations,
    ::testing::Values(FightCase{"Arena", BATTLE_TYPE::ARENA, "", true},
                      FightCase{"ArenaWithSkills", BATTLE_TYPE::ARENA, "[10101,1][10102,1][10103,1][10104,1]", false},
                      FightCase{"Raid", BATTLE_TYPE::RAID, "", true},
                      FightCase{"RaidWithSkills", BATTLE_TYPE::RAID, "[10101,1][10102,1][10103,1][10104,1]", false}),
    [](const auto& info) { return std::string(info.param.name); });

/// Plays the sample's first stage (its waves, then the clear) with the client unhurt, as the driver runs it, until
/// the clear and two seconds more of frames (the hand-over's waits); the heap allocations of the tick of the clear,
/// or UINT64_MAX when the stage did not clear.
uint64_t PlayStageToItsClear(engine::testing::TestDriver& driver) {
    GameManager& gm = GameManager::Instance();
    gm.DestroyWorld();
    DelayActionManager::Instance().Initialize();
    BattleDefinition battle = BattleDefinitionBuilder::Battle(UserManager::Instance());
    battle.index = 1;
    battle.stage = TableManager::Instance().StageTableData()->TryFindData(1);
    gm.PlayBattleWorld(std::move(battle));
    EcsContexts& contexts = *gm.GetWorld()->Contexts();
    contexts.Player().GetClient()->GetComponent<HpComponent>()->SetInvincible(true);
    uint64_t atClear = UINT64_MAX;
    for (int t = 0; t < 20000 && atClear == UINT64_MAX; ++t) {
        bench::allocations = 0;
        bench::countingAllocations = true;
        DelayActionManager::Instance().Execute();
        gm.GetWorld()->Update();
        bench::countingAllocations = false;
        if (contexts.GetSystems().HasSystem<StageClearSystem>()) atClear = bench::allocations.load();
        driver.Frame(1.0 / 30.0);
    }
    for (int f = 0; f < 90; ++f) driver.Frame(1.0 / 30.0);
    return atClear;
}

// The clear is made in the middle of a tick: its system, its place among its group's listeners, its list of
// players and the hand-over routine it starts must not cost allocations then, once a first clear has run.
TEST_F(StageBattleTest, AStageClearAllocatesNothingOnceOneHasRun) {
    Store(0, BATTLE_TYPE::STAGE, {.hp = 5000000});
    Driver();
    ASSERT_NE(PlayStageToItsClear(driver), UINT64_MAX) << "the first play clears";
    ASSERT_EQ(std::count(notices->calls.begin(), notices->calls.end(), "clear stage"), 1)
        << "the first clear was handed over";
    EXPECT_EQ(PlayStageToItsClear(driver), 0u);
    EXPECT_EQ(std::count(notices->calls.begin(), notices->calls.end(), "clear stage"), 2)
        << "the second clear was handed over as the first";
}

} // namespace
