// Whole battles over the sample tables, headless and seeded: each runs to its end the same way on every run and in
// every build (the per-tick trace is hashed), and its end reaches the screens exactly once.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "player/UserManager.h"
#include "player/battle/BattleDefinitionBuilder.h"
#include "records/NetInfoRecords.h"
#include "records/NetSocialData.h"
#include "tests/support/StageBattleSupport.h"
#include "world/actors/PlayerContext.h"
#include "world/battle/AutoSkillComponent.h"
#include "world/battle/MonsterContext.h"
#include "world/battle/StageResultSystem.h"
#include "world/ecs/Systems.h"
#include "world/events/BattleEvents.h"
#include "world/events/UiWorldEvents.h"
#include "world/stage/StageMonsterSystem.h"

namespace {

using stage_battle::StageBattleTest;

// StageClearSystem appearing among the world's systems is taken as the win. The screens hear of it
// only through RunHandOver, so the world's state is checked before that call and the notices after
// it.
TEST_F(StageBattleTest, AScenarioStageIsWonWaveAfterWave) {
    Store(0, BATTLE_TYPE::STAGE);
    GameManager& gm = Driver();
    ObserveBattle();
    gm.PlayBattleWorld(BattleDefinitionBuilder::Battle(UserManager::Instance()));
    ASSERT_NE(gm.GetWorld(), nullptr);
    Entity* client = Contexts().Player().GetClient();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->Guid(), 0u) << "the client is the world's first entity";
    // Added without a check here. WholeBattle, which plays several kinds of battle, first asks
    // whether the client already has one.
    client->AddComponent<AutoSkillComponent>();

    Systems& systems = Contexts().GetSystems();
    // At 30 ticks a second, 5400 ticks are three minutes of battle. A fight that never clears
    // stops there with `won` false instead of running forever.
    const bool won = TickUntil([&] { return systems.HasSystem<StageClearSystem>(); }, 5400);
    // This extra tick belongs to the hashed run. BattleSeed steps its battles with the same limit
    // and the same extra tick, and must keep doing so for its hashes to be comparable with this
    // one.
    Tick();
    DumpTrace();
    ASSERT_TRUE(won) << trace.size() << " lines; last: " << trace.back();
    EXPECT_FALSE(systems.HasSystem<StageFailSystem>());
    EXPECT_EQ(deaths, 4) << "the four monsters of the three waves";
    EXPECT_EQ(client->GetComponent<StateComponent>()->CurrentState, static_cast<int32_t>(ACTOR_STATE_TYPE::VICTORY));
    RunHandOver();
    EXPECT_EQ(notices->Count("clear stage"), 1u);
    EXPECT_EQ(notices->Count("fail stage"), 0u);
    // The hash stands for the whole run, so a change in the order of rolls or in the timing of a
    // tick shows here even when the battle is still won. BattleSeed repeats the number as
    // SeededBattle, and the two have to change together.
    EXPECT_EQ(TraceHash(), 18353763891394862522ull) << trace.size() << " lines";
}

/// A stage battle played on a driver of its own seed, after other rolls were drawn from it, with or without a seed
/// in the battle's definition.
struct SeedCase {
    const char* name;
    uint32_t driverSeed;
    // Rolls taken from the driver's generator before the battle starts, moving it away from its
    // freshly seeded state.
    int32_t drawsBefore;
    // Empty leaves the definition without a seed, and the rolls then depend on driverSeed and
    // drawsBefore.
    std::optional<uint32_t> battleSeed;
    /// Whether the battle replays the one the driver seeded with 20 plays when nothing is drawn before it.
    bool replaysTheSeededBattle;
};

class BattleSeed : public StageBattleTest, public ::testing::WithParamInterface<SeedCase> {};

// Plays the same battle as the scenario test and compares trace hashes: equal hashes mean the same
// rolls led to the same fight, whatever state the driver's generator was in.
TEST_P(BattleSeed, TheDefinitionsSeedDecidesTheRollsWhateverTheDriverDrewBefore) {
    const SeedCase& c = GetParam();
    Store(0, BATTLE_TYPE::STAGE);
    GameManager& gm = Driver(c.driverSeed);
    ObserveBattle();
    // The values are thrown away; only the generator's advance matters.
    for (int32_t i = 0; i < c.drawsBefore; ++i) gm.GetRandom().Range(0, 10000);
    BattleDefinition battle = BattleDefinitionBuilder::Battle(UserManager::Instance());
    // Assigned even when empty, so the case alone decides whether the definition carries a seed.
    // It has to happen before the definition is moved into PlayBattleWorld.
    battle.seed = c.battleSeed;
    gm.PlayBattleWorld(std::move(battle));
    ASSERT_NE(gm.GetWorld(), nullptr);
    Entity* client = Contexts().Player().GetClient();
    ASSERT_NE(client, nullptr);
    client->AddComponent<AutoSkillComponent>();
    Systems& systems = Contexts().GetSystems();
    // The result is not asserted: a battle with other rolls may go differently, and only its trace
    // is compared.
    TickUntil([&] { return systems.HasSystem<StageClearSystem>(); }, 5400);
    Tick();
    DumpTrace();
    constexpr uint64_t SeededBattle = 18353763891394862522ull;  // AScenarioStageIsWonWaveAfterWave
    if (c.replaysTheSeededBattle) EXPECT_EQ(TraceHash(), SeededBattle) << trace.size() << " lines";
    else EXPECT_NE(TraceHash(), SeededBattle) << "without a seed of its own the battle rolls what the driver gives";
}

// The second row gives driver and battle the same seed, 20, but draws three rolls first, so it
// would miss the hash if the battle went on from the driver's generator. The third drops the
// battle's seed and must differ.
INSTANTIATE_TEST_SUITE_P(
    Seeds, BattleSeed,
    ::testing::Values(SeedCase{"AnotherDriverSeedAndEarlierDraws", 99, 5, 20u, true},
                      SeedCase{"TheSameDriverSeedAndEarlierDraws", 20, 3, 20u, true},
                      SeedCase{"AnotherDriverSeedAndNoBattleSeed", 99, 3, std::nullopt, false}),
    [](const ::testing::TestParamInfo<SeedCase>& info) { return std::string(info.param.name); });

TEST_F(StageBattleTest, ALossReportedWhileTheWorldIsBuiltIsHandedOver) {
    Store(0, BATTLE_TYPE::STAGE);
    GameManager& gm = Driver();
    // The client's HUD event is raised in the middle of the build, once the world's systems exist.
    int key = 0;
    // The key is built from a local's address, so the same address and number must be given again
    // to remove the observer.
    GameEventManager::Instance().AddObserver<UiAddHudEvent>(ObserverKey::Of(&key, 1),
                                                            [] { GameManager::Instance().DefeatGameWorld(); });
    gm.PlayBattleWorld(BattleDefinitionBuilder::Battle(UserManager::Instance()));
    GameEventManager::Instance().RemoveObserver<UiAddHudEvent>(ObserverKey::Of(&key, 1));
    ASSERT_NE(gm.GetWorld(), nullptr);
    EXPECT_TRUE(gm.IsGameEnd()) << "the report made during the build is kept";
    RunHandOver();
    EXPECT_EQ(notices->Count("fail stage"), 1u);
    EXPECT_EQ(notices->Count("clear stage"), 0u);
}

// Unlike the test before, which calls the driver directly, the loss here goes out as a
// BattleResultEvent, and the driver must not count the game as ended until PlayBattleWorld
// returns.
TEST_F(StageBattleTest, AnOutcomeTheWorldRaisesWhileItIsBuiltReachesTheDriverOnceTheBuildIsDone) {
    Store(0, BATTLE_TYPE::STAGE);
    GameManager& gm = Driver();
    int key = 0;
    // Starts true so that the test also fails if the observer never runs.
    bool endedInTheBuild = true;
    GameEventManager::Instance().AddObserver<UiAddHudEvent>(ObserverKey::Of(&key, 1), [&] {
        GameEventManager::Instance().GetGameEvent<BattleResultEvent>().SetIsVictory(false).Notify();
        endedInTheBuild = gm.IsGameEnd();
    });
    gm.PlayBattleWorld(BattleDefinitionBuilder::Battle(UserManager::Instance()));
    // Removed before the test returns, since the observer holds references to this function's
    // locals.
    GameEventManager::Instance().RemoveObserver<UiAddHudEvent>(ObserverKey::Of(&key, 1));
    ASSERT_NE(gm.GetWorld(), nullptr);
    EXPECT_FALSE(endedInTheBuild) << "the world keeps its outcome while it is built";
    EXPECT_TRUE(gm.IsGameEnd()) << "and hands it over before it runs";
    RunHandOver();
    EXPECT_EQ(notices->Count("fail stage"), 1u);
}

/// One whole battle of a kind from the sample tables.
struct BattleCase {
    const char* name;
    BATTLE_TYPE battle;
    /// Last cleared stage and tower step of the player.
    int32_t cleared;
    int32_t towerStep;
    /// What the screens are told, start and end.
    std::vector<std::string> calls;
    uint64_t traceHash;
};

class WholeBattle : public StageBattleTest, public ::testing::WithParamInterface<BattleCase> {};

TEST_P(WholeBattle, RunsToItsEndTheSameWayEveryTime) {
    const BattleCase& c = GetParam();
    UserManager& store = Store(c.cleared, c.battle, {}, c.towerStep);
    // The rival has to be in the store before BattleDefinitionBuilder reads it below.
    if (c.battle == BATTLE_TYPE::ARENA) {
        NetPlayerSnapshotData rival;
        rival.pid = 8001;
        rival.name = "rival";
        rival.job = static_cast<int32_t>(JOB_TYPE::FIGHTER);
        rival.active_skill_list = "[10101,1]";
        rival.stat_list = "[9,20000][7,300]";
        store.SetArenaTargetSnapShotData(rival);
    }
    if (c.battle == BATTLE_TYPE::RAID) {
        // Two room members: they stand on team B beside the client, so nothing but the clock or the client's
        // death ends the raid, and its end is a loss.
        store.RaidMemberPlayerInfoList.clear();
        for (int64_t pid : {9001, 9002}) {
            NetGamePlayerInfo member;
            member.pid = pid;
            member.name = "m" + std::to_string(pid);
            member.job_idx = static_cast<int32_t>(JOB_TYPE::FIGHTER);
            member.gender = 1;
            member.active_skill_list = "[10101,1]";
            member.stat_list = "[9,5000]";
            store.RaidMemberPlayerInfoList.push_back(member);
        }
    }
    GameManager& gm = Driver();
    ObserveBattle();
    gm.PlayBattleWorld(BattleDefinitionBuilder::Battle(UserManager::Instance()));
    ASSERT_NE(gm.GetWorld(), nullptr);
    Entity* client = Contexts().Player().GetClient();
    ASSERT_NE(client, nullptr);
    if (!client->HasComponent<AutoSkillComponent>()) client->AddComponent<AutoSkillComponent>();
    Systems& systems = Contexts().GetSystems();
    // Waits for the driver's end flag rather than a particular system, because the kinds end
    // differently. The limit of 6000 ticks is 200 seconds, well beyond the raid's 90-second clock.
    const bool ended = TickUntil([&] { return gm.IsGameEnd(); }, 6000);
    // One more second of battle after the end, in which a repeated end would have time to show in
    // the calls. These ticks are in the trace too, so their number affects every hash in the
    // table.
    for (int32_t i = 0; i < 30; ++i) Tick();
    DumpTrace();
    ASSERT_TRUE(ended) << trace.size() << " lines; last: " << trace.back();
    RunHandOver();
    // Compares the whole list, so an extra, missing or reordered call fails.
    EXPECT_EQ(notices->calls, c.calls) << "the end is handed over once";
    if (c.battle == BATTLE_TYPE::RAID) {
        EXPECT_TRUE(systems.HasSystem<StageFailSystem>()) << "the raid's clock ran out";
    }
    if (c.battle == BATTLE_TYPE::STAGE || c.battle == BATTLE_TYPE::INFINITE_TOWER) {
        EXPECT_TRUE(systems.HasSystem<StageClearSystem>());
    }
    EXPECT_EQ(TraceHash(), c.traceHash) << trace.size() << " lines";
}

// The raid's list stops at "begin": its loss adds no call of its own, which is why the test looks
// for StageFailSystem as well.
INSTANTIATE_TEST_SUITE_P(
    Kinds, WholeBattle,
    ::testing::Values(BattleCase{"RushStage", BATTLE_TYPE::STAGE, 4, 0, {"end", "begin", "lobby 2", "clear stage"},
                                 5501657121538983056ull},
                      BattleCase{"TowerFloor", BATTLE_TYPE::INFINITE_TOWER, 0, 0,
                                 {"end", "begin", "lobby 1", "clear tower", "end"}, 5586722112961262145ull},
                      BattleCase{"Arena", BATTLE_TYPE::ARENA, 0, 0, {"end", "begin", "end"}, 4703863442508445022ull},
                      BattleCase{"RaidIsALoss", BATTLE_TYPE::RAID, 0, 0, {"end", "begin"}, 800140418938351601ull}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
