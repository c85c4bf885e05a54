// The stage flow over stage rows added to the sample tables: the time limit, the stage's end, the rush, tower,
// scenario and idle spawners, driven tick by tick with monsters that stand far off until the test kills them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "player/UserManager.h"
#include "player/battle/BattleDefinitionBuilder.h"
#include "tests/support/StageBattleSupport.h"
#include "world/actors/PlayerContext.h"
#include "world/battle/MonsterContext.h"
#include "world/battle/StageResultSystem.h"
#include "world/ecs/Systems.h"
#include "world/events/UiWorldEvents.h"
#include "world/stage/StageMonsterSystem.h"
#include "world/stage/StageTimeLimitSystem.h"

namespace {

/// A stage row; `list` and `events` are monster lists, `boss` a monster cell or empty.
std::string StageRow(int32_t idx, std::string_view type, int32_t limit, std::string_view list, int32_t waveTime,
                     std::string_view events, int32_t liveLimit, int32_t count, std::string_view boss,
                     int32_t idleStage = 0) {
    // Both time columns count in ten-thousandths of a second. With 30 world ticks to a second, a
    // limit of 900000 is 90 s or 2700 ticks, and a waveTime of 10000 is 1 s or 30 ticks.
    return "<row><idx>" + std::to_string(idx) + "</idx><pre_stage_idx>0</pre_stage_idx><reward_list></reward_list>"
           "<bg_name>bg_field_1</bg_name><name>test</name><limit_time_ratio>" + std::to_string(limit) +
           "</limit_time_ratio><stage_type>" + std::string(type) + "</stage_type><mosnter_list>" +
           std::string(list) + "</mosnter_list><wave_time_ratio>" + std::to_string(waveTime) +
           "</wave_time_ratio><event_monster_list>" + std::string(events) + "</event_monster_list><rush_limit_count>" +
           std::to_string(liveLimit) + "</rush_limit_count><monster_count>" + std::to_string(count) +
           "</monster_count><boss>" + std::string(boss) + "</boss><idle_stage_idx>" + std::to_string(idleStage) +
           "</idle_stage_idx><bgm_idx>2</bgm_idx><boss_bgm_idx>3</boss_bgm_idx></row>\n";
}

/// `n` copies of a monster cell.
std::string Repeat(std::string_view cell, int32_t n) {
    // The cells are joined without a separator, since each carries its own brackets. An `n` of
    // zero or less gives an empty string, the same as a row with no monsters.
    std::string out;
    for (int32_t i = 0; i < n; ++i) out += cell;
    return out;
}

// Monsters stand 30000 ahead: the client never reaches them in these tests.
const std::string kFar = "30000]";

// Plays one stage, tower floor or idle field per test. The test picks its row by the progress it
// stores, then ticks the world by hand and reads the spawner's state. The UI events raised on the
// way are gathered in `progress` and `remain`. Monsters die when KillMonsters sends them into
// DEATH, which lets a test decide on which tick a wave ends.
class StageFlowTest : public stage_battle::StageBattleTest {
protected:
    // The third number of a monster cell is its wave; in an event cell it is a time instead, so
    // 50000 is 5 s. kFar supplies the distance and the closing bracket, which is why the cells
    // here look unclosed. Stage 901 lists three waves of four, exactly its clear count of 12, so
    // its boss follows the third wave.
    std::map<std::string, std::string> ExtraRows() const override {
        return {
            {"Stage.xml",
             // Rush: live limit 5, clear count 12, three waves of 4 every second, a boss.
             StageRow(901, "RUSH", 900000,
                      Repeat("[1001,1,1," + kFar, 4) + Repeat("[1001,1,2," + kFar, 4) + Repeat("[1001,1,3," + kFar, 4),
                      10000, "", 5, 12, "[2001,1]") +
                 // Scenario: waves 0, 1, 2 of one monster each, a boss.
                 StageRow(902, "SCENARIO", 900000, "[1001,1,0," + kFar + "[1001,1,1," + kFar + "[1001,1,2," + kFar, 0,
                          "", 0, 0, "[2001,1]") +
                 // Waves listed 2 then 1 (as a stage; the tower floor 901 lists the same).
                 StageRow(903, "RUSH", 900000, "[1001,1,2," + kFar + "[1002,1,1," + kFar, 0, "", 5, 2, "") +
                 // A scenario without monsters: cleared at once.
                 StageRow(904, "SCENARIO", 30000, "", 0, "", 0, 0, "") +
                 // A rush without monsters that can never be cleared: it ends by its 90 s limit.
                 StageRow(905, "RUSH", 900000, "", 0, "", 5, 1, "") +
                 // A rush whose event monster comes after 5 s of fighting.
                 StageRow(906, "RUSH", 900000, "[1001,1,1," + kFar, 10000, "[1002,1,50000," + kFar, 1, 100, "") +
                 // An idle field stage.
                 StageRow(907, "SCENARIO", 900000, "", 0, "", 0, 0, "", 1)},
            {"InfiniteTower.xml",
             "<row><idx>901</idx><reward_list></reward_list><bg_name>bg_tower</bg_name><name>test</name>"
             "<limit_time_ratio>900000</limit_time_ratio><stage_type>RUSH</stage_type><mosnter_list>[1001,1,2," +
                 kFar + "[1002,1,1," + kFar +
                 "</mosnter_list><wave_time_ratio>0</wave_time_ratio><event_monster_list></event_monster_list>"
                 "<rush_limit_count>5</rush_limit_count><monster_count>2</monster_count><boss></boss>"
                 "<bgm_idx>4</bgm_idx><boss_bgm_idx>3</boss_bgm_idx></row>\n"},
        };
    }

    /// Starts the battle of the stage after `cleared` (or the tower floor after `towerStep`).
    void Start(int32_t cleared, BATTLE_TYPE battle = BATTLE_TYPE::STAGE, int32_t towerStep = 0) {
        // The row played is the one after the stored progress: Start(900) plays stage 901, and a
        // towerStep of 900 plays floor 901. The progress is stored first because the battle
        // definition below is built from UserManager.
        Store(cleared, battle, {}, towerStep);
        GameManager& gm = Driver();
        ObserveBattle();
        GameEventManager& bus = GameEventManager::Instance();
        // The observers are added before the world is started, so that the opening event, such as
        // "0/3", is recorded too. The numbers 10 and 11 keep the two keys of this fixture apart.
        bus.AddObserver<UiBattleProgressEvent>(ObserverKey::Of(this, 10), UiBattleProgressEvent::TypedNotifyCallback(
            [this](UiBattleProgressEvent& e) {
                progress.push_back(std::to_string(e.Current) + "/" + std::to_string(e.Max) + (e.IsBoss ? " boss" : ""));
            }));
        bus.AddObserver<UiRemainTimeEvent>(ObserverKey::Of(this, 11), UiRemainTimeEvent::TypedNotifyCallback(
            [this](UiRemainTimeEvent& e) { remain.emplace_back(World().GetCurrentTick(), e.RemainSecond); }));
        UserManager& store = UserManager::Instance();
        // A stage or tower floor gets a battle definition; any other battle type passed to Start
        // opens the idle field instead.
        battle == BATTLE_TYPE::STAGE || battle == BATTLE_TYPE::INFINITE_TOWER
            ? gm.PlayBattleWorld(BattleDefinitionBuilder::Battle(store))
            : gm.PlayIdleWorld(BattleDefinitionBuilder::Idle(store));
        // A fatal assertion needs a function that returns void, so Start cannot hand the world
        // back. A failure here leaves Start, not the test that called it.
        ASSERT_NE(gm.GetWorld(), nullptr);
    }
    const std::vector<Entity*>& Monsters() { return Contexts().Monster().GetMonsters(); }
    /// Sends every living monster into DEATH.
    void KillMonsters(size_t count = SIZE_MAX) {
        // The loop walks the live list by reference, so nothing inside it may add or remove
        // monsters. `count` limits how many are killed; the default SIZE_MAX amounts to no limit.
        for (Entity* m : Monsters()) {
            if (count == 0) break;
            if (!m->GetComponent<InfoComponent>()->IsAlive) continue;
            auto* state = m->GetComponent<StateComponent>();
            // A monster already in DEATH, or about to enter it, is passed over without lowering
            // `count`. KillMonsters(3) followed by KillMonsters(1) therefore takes four different
            // monsters.
            if (state->CurrentState == static_cast<int32_t>(ACTOR_STATE_TYPE::DEATH) ||
                state->NextState == static_cast<int32_t>(ACTOR_STATE_TYPE::DEATH))
                continue;
            StateExtensions::ChangeState(*state, ACTOR_STATE_TYPE::DEATH, true);
            --count;
        }
    }
    // Looks the system up in the world running now, so call it after the world is started and
    // again once that world is replaced. The type has to be named by the caller, as no argument
    // lets it be deduced.
    template <class Spawner>
    Spawner& Spawn() {
        auto* spawner = Contexts().GetSystems().GetSystem<Spawner>();
        EXPECT_NE(spawner, nullptr);
        return *spawner;
    }
    // Counts the list kept by StageMonsterSystem, whereas Monsters() reads the monster context.
    // IsAlive is not looked at here, so a killed monster counts until it leaves that list.
    int32_t Alive() { return static_cast<int32_t>(Contexts().GetSystems().GetSystem<StageMonsterSystem>()->GetMonsters().size()); }

    // The events in order as "current/max", with " boss" added when the event is flagged so.
    std::vector<std::string> progress;
    // Pairs of the world tick at which the event came and the seconds left.
    std::vector<std::pair<int32_t, int32_t>> remain;
};

// Stage 905 has no monsters yet asks for one kill, so nothing but the clock can end it.
TEST_F(StageFlowTest, The90SecondLimitCountsDownAndLosesTheBattleOnce) {
    Start(904);
    Entity* client = Contexts().Player().GetClient();
    Systems& systems = Contexts().GetSystems();
    auto* limit = systems.GetSystem<StageTimeLimitSystem>();
    ASSERT_NE(limit, nullptr);
    // 90 s at 30 ticks a second.
    EXPECT_EQ(limit->GetTimeLimitTick(), 2700);
    TickUntil([&] { return World().GetCurrentTick() == 2700; }, 3000);
    ASSERT_FALSE(remain.empty());
    // The world's tick count advances after its systems, so the remaining-time event of tick n reads n - 1.
    EXPECT_EQ(remain.front(), std::make_pair(29, 89)) << "89 s left after 30 ticks";
    EXPECT_EQ(remain.back(), std::make_pair(2699, 0)) << "0 at the 2700th tick";
    // One event per 30 ticks over 2700 ticks makes 90, counting from 89 down to 0.
    EXPECT_EQ(remain.size(), 90u);
    EXPECT_FALSE(systems.HasSystem<StageFailSystem>()) << "the fail system waits for the next delayed-action pass";
    // The loss takes two more ticks to show: the first brings the fail system, and after the
    // second the character is in DEATH.
    Tick();
    EXPECT_TRUE(systems.HasSystem<StageFailSystem>());
    Tick();
    EXPECT_EQ(client->GetComponent<StateComponent>()->CurrentState, static_cast<int32_t>(ACTOR_STATE_TYPE::DEATH));
    // Two more seconds, long enough for two further events if the clock were still running.
    for (int32_t i = 0; i < 60; ++i) Tick();
    EXPECT_EQ(remain.size(), 90u) << "nothing more after the limit";
    RunHandOver();
    EXPECT_EQ(notices->Count("fail stage"), 1u);
    EXPECT_EQ(notices->Count("clear stage"), 0u);
}

TEST_F(StageFlowTest, AClearedStageStopsTheClockSoTheWinnersStayStanding) {
    Start(903);
    Systems& systems = Contexts().GetSystems();
    Entity* client = Contexts().Player().GetClient();
    // 30000 is a 3 s (90 tick) limit: the stage is won long before it, and the clock must not end it afterwards.
    ASSERT_TRUE(TickUntil([&] { return systems.HasSystem<StageClearSystem>(); }, 10));
    // 200 ticks run well past the 90-tick limit, so a clock left running would have brought in the
    // fail system by now.
    for (int32_t i = 0; i < 200; ++i) Tick();
    EXPECT_FALSE(systems.HasSystem<StageFailSystem>());
    EXPECT_EQ(client->GetComponent<StateComponent>()->CurrentState, static_cast<int32_t>(ACTOR_STATE_TYPE::VICTORY));
    RunHandOver();
    EXPECT_EQ(notices->Count("clear stage"), 1u);
    EXPECT_EQ(notices->Count("fail stage"), 0u);
}

// Two counts matter here. GetCurrentMonsterCount is the number spawned so far and does not fall
// when monsters die, while Alive() does. The live limit holds back the next wave; the clear count
// decides when the waves are over.
TEST_F(StageFlowTest, RushWavesWaitForTheLiveLimitUpToTheClearCountThenTheBoss) {
    Start(900);
    auto& rush = Spawn<StageMonsterRushSystem>();
    // The first wave comes once the one-second countdown has run down in MONSTER (entered at tick 1).
    ASSERT_TRUE(TickUntil([&] { return rush.GetCurrentMonsterCount() > 0; }, 100));
    // The countdown of 30 ticks starts at tick 1 and ends at tick 31. The next one ends at tick
    // 61.
    EXPECT_EQ(World().GetCurrentTick(), 31);
    EXPECT_EQ(rush.GetCurrentMonsterCount(), 4);
    EXPECT_EQ(rush.GetState(), STAGE_SPAWN_STATE_TYPE::MONSTER) << "4 alive is below the limit of 5";
    ASSERT_TRUE(TickUntil([&] { return rush.GetCurrentMonsterCount() > 4; }, 100));
    EXPECT_EQ(World().GetCurrentTick(), 61);
    EXPECT_EQ(rush.GetCurrentMonsterCount(), 8);
    EXPECT_EQ(rush.GetState(), STAGE_SPAWN_STATE_TYPE::WAIT) << "8 alive reach the limit at once";
    // Down to 5 alive: still held; at 4 it spawns again (after a full countdown).
    KillMonsters(3);
    // Two full wave times pass without a spawn, so it is the live limit that holds the wave, not
    // the countdown.
    for (int32_t i = 0; i < 60; ++i) Tick();
    EXPECT_EQ(Alive(), 5);
    EXPECT_EQ(rush.GetCurrentMonsterCount(), 8);
    KillMonsters(1);
    ASSERT_TRUE(TickUntil([&] { return rush.GetCurrentMonsterCount() > 8; }, 100));
    EXPECT_EQ(rush.GetCurrentMonsterCount(), 12);
    // The 4 left over plus a new wave of 4.
    EXPECT_EQ(Alive(), 8);
    Tick();
    EXPECT_EQ(rush.GetState(), STAGE_SPAWN_STATE_TYPE::WAIT);
    // Every wave monster killed: the boss stands 2000 ahead of the client.
    KillMonsters();
    ASSERT_TRUE(TickUntil([&] { return rush.GetState() == STAGE_SPAWN_STATE_TYPE::BOSS; }, 10));
    ASSERT_EQ(Alive(), 1);
    const Entity* boss = Monsters().back();
    EXPECT_EQ(boss->GetComponent<InfoComponent>()->TableId, 2001);
    // The boss cell [2001,1] gives no distance, so 2000 does not come from the row.
    EXPECT_EQ(boss->GetComponent<TransformComponent>()->Position().x,
              Contexts().Player().GetClient()->GetComponent<TransformComponent>()->Position().x + 2000);
    EXPECT_FALSE(Contexts().GetSystems().HasSystem<StageClearSystem>());
    KillMonsters();
    ASSERT_TRUE(TickUntil([&] { return Contexts().GetSystems().HasSystem<StageClearSystem>(); }, 10));
    // The boss is announced as "12/12 boss", and its death brings a last "12/12" without the
    // suffix.
    EXPECT_EQ(progress.back(), "12/12");
    EXPECT_NE(std::find(progress.begin(), progress.end(), "12/12 boss"), progress.end());
}

// Stage 906 has a live limit of 1, so each wave monster puts the spawner into WAIT until it is
// killed. The clear count of 100 keeps the stage from being won before the event monster arrives.
TEST_F(StageFlowTest, ARushEventMonsterComesAfter150FightingTicksNotCountingWaits) {
    Start(905);
    auto& rush = Spawn<StageMonsterRushSystem>();
    int32_t monsterTicks = 0;
    int32_t eventAt = -1;
    for (int32_t i = 0; i < 400 && eventAt < 0; ++i) {
        // The state is read before the tick because the tick may change it; a tick counts as
        // fighting by the state it began in.
        const bool fighting = rush.GetState() == STAGE_SPAWN_STATE_TYPE::MONSTER;
        Tick();
        // Counted before the search below, so the tick that brings the event monster is included
        // and eventAt comes to 150 rather than 149.
        if (fighting) ++monsterTicks;
        for (const Entity* m : Monsters())
            if (m->GetComponent<InfoComponent>()->TableId == 1002) eventAt = monsterTicks;
        // The wave monster holds the spawner in WAIT (live limit 1) for 40 ticks each time.
        if (rush.GetState() == STAGE_SPAWN_STATE_TYPE::WAIT && World().GetCurrentTick() % 40 == 0) KillMonsters();
    }
    EXPECT_EQ(eventAt, 150);
    EXPECT_GT(World().GetCurrentTick(), 151) << "WAIT ticks passed meanwhile";
}

// `firstActor` is the table id of the monster expected to appear first.
struct WaveOrderCase {
    const char* name;
    BATTLE_TYPE battle;
    int32_t firstActor;
};
class WaveOrder : public StageFlowTest, public ::testing::WithParamInterface<WaveOrderCase> {};

TEST_P(WaveOrder, ATowerFloorFightsItsWavesInListOrderAStageInAscendingOrder) {
    const WaveOrderCase& c = GetParam();
    // Stage 903 and floor 901 carry the same list, wave 2 with 1001 and then wave 1 with 1002.
    // Both are stored, and `battle` picks one. Ascending order starts with 1002, list order with
    // 1001.
    Start(902, c.battle, 900);
    ASSERT_TRUE(TickUntil([&] { return !Monsters().empty(); }, 10));
    EXPECT_EQ(Monsters().front()->GetComponent<InfoComponent>()->TableId, c.firstActor);
}

INSTANTIATE_TEST_SUITE_P(Kinds, WaveOrder,
                         ::testing::Values(WaveOrderCase{"Stage", BATTLE_TYPE::STAGE, 1002},
                                           WaveOrderCase{"Tower", BATTLE_TYPE::INFINITE_TOWER, 1001}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageFlowTest, ScenarioWavesComeOneAfterAnotherFurtherOffThenTheBoss) {
    Start(901);
    auto& scenario = Spawn<StageMonsterScenarioSystem>();
    // No wave has begun yet; the first one is order 0.
    EXPECT_EQ(scenario.GetCurrentOrder(), -1);
    std::vector<int32_t> offsets;
    // Four rounds: three waves of one monster each, then the boss.
    for (int32_t wave = 0; wave < 4; ++wave) {
        ASSERT_TRUE(TickUntil([&] { return Alive() > 0; }, 10)) << "wave " << wave;
        const int32_t clientX = Contexts().Player().GetClient()->GetComponent<TransformComponent>()->Position().x;
        offsets.push_back(Monsters().back()->GetComponent<TransformComponent>()->Position().x - clientX);
        KillMonsters();
        // Lets the deaths take effect; otherwise the next round could find the old monster still
        // counted and record its offset twice.
        Tick();
    }
    ASSERT_TRUE(TickUntil([&] { return Contexts().GetSystems().HasSystem<StageClearSystem>(); }, 10));
    // The cell's 30000 is exceeded by 1000 for wave 0, and each later wave stands another 100
    // further off.
    EXPECT_EQ(offsets, (std::vector<int32_t>{31000, 31100, 31200, 2000})) << "waves 0, 1, 2, then the boss";
    EXPECT_EQ(progress, (std::vector<std::string>{"0/3", "1/3", "2/3", "3/3 boss", "3/3"}));
    // The boss does not advance the order, which stays at the last wave.
    EXPECT_EQ(scenario.GetCurrentOrder(), 2);
}

TEST_F(StageFlowTest, AnIdleFieldWithoutAnIdleStageStaysEmptyAndOneWithOneSpawnsGroups) {
    Start(903, BATTLE_TYPE::STAGE);
    // Start has stored the progress and opened a battle; that world makes way for an idle field
    // built from the same progress.
    GameManager::Instance().DestroyWorld();
    GameManager::Instance().PlayIdleWorld(BattleDefinitionBuilder::Idle(UserManager::Instance()));
    auto& idle = Spawn<StageMonsterIdleSystem>();
    EXPECT_EQ(idle.GetState(), StageMonsterIdleSystem::STATE_TYPE::MAX) << "stage 904 has idle stage 0";
    for (int32_t i = 0; i < 100; ++i) Tick();
    EXPECT_TRUE(Monsters().empty());

    GameManager::Instance().DestroyWorld();
    // The next stage is now 907, whose idle_stage_idx is 1. `idle` was looked up in the world just
    // destroyed and must not be used from here on.
    Store(906, BATTLE_TYPE::STAGE);
    GameManager::Instance().PlayIdleWorld(BattleDefinitionBuilder::Idle(UserManager::Instance()));
    Tick();
    const int32_t clientX = Contexts().Player().GetClient()->GetComponent<TransformComponent>()->Position().x;
    // The group's size may vary from 1 to 3, so the checks below accept a range and either table
    // id.
    const size_t group = Monsters().size();
    EXPECT_GE(group, 1u);
    EXPECT_LE(group, 3u);
    for (size_t i = 0; i < group; ++i) {
        const Entity* m = Monsters()[i];
        const int32_t id = m->GetComponent<InfoComponent>()->TableId;
        EXPECT_TRUE(id == 1003 || id == 1004) << id;
        // Members line up 1000 apart: 2000, 3000 and 4000 ahead of the character.
        EXPECT_EQ(m->GetComponent<TransformComponent>()->Position().x, clientX + 2000 + 1000 * static_cast<int32_t>(i));
    }
    KillMonsters();
    Tick();
    Tick();
    EXPECT_GE(Alive(), 1) << "the next group follows once the last one is dead";
}

} // namespace
