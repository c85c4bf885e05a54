// A stage battle world of the sample tables with 1, 10, 50 and 200 monsters fighting the client, driven tick by tick
// without the clock: ticks per second beside the 50,000 a second aimed at, mean and p99 microseconds per tick, the
// share of each system (the physics step among them) and the heap allocations per tick after warm-up. The world is
// sized ahead as a stage start sizes it, from its line-up (the effects its fighters' skills can have on show at
// once); beside the count the bench prints the most effect items on show at once during the measured ticks and the
// effect pool's copies, so a reader sees the stock was not simply larger than anything the fight reached by luck of
// a long warm-up. A second line per count runs the long fight, where the effects on show reach their most. A last
// line plays a real stage beside these steady fights: its spawner, the monsters' deaths, the waves that follow,
// the boss and the clear.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "data/tables/StageTables.h"
#include "tests/support/CountingAllocator.h"
#include "bench/support/StageBattleRun.h"
#include "core/pools/BaseDynamicPool.h"
#include "core/pools/GameObjectPoolIds.h"
#include "core/pools/GameObjectPoolManager.h"
#include "core/resources/AssetBundleManager.h"
#include "core/resources/ResourceManager.h"
#include "data/stats/ActorStats.h"
#include "data/tables/TableManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/pool/SpawnPool.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestDriver.h"
#include "player/UserManager.h"
#include "player/battle/BattleDefinition.h"
#include "player/battle/BattleDefinitionBuilder.h"
#include "records/NetPlayerData.h"
#include "world/actors/PlayerContext.h"
#include "world/battle/GameUtil.h"
#include "world/battle/HpComponent.h"
#include "world/battle/MonsterContext.h"
#include "world/battle/VisualEffectContext.h"
#include "world/driver/EntityWorld.h"
#include "world/driver/GameManager.h"
#include "world/driver/WorldConnection.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/GameEventManager.h"
#include "world/ecs/Entity.h"
#include "world/ecs/IEntitySystem.h"
#include "world/ecs/Systems.h"
#include "world/entity/TransformComponent.h"
#include "world/math/RandomSource.h"
#include "world/stage/FightStock.h"
#include "world/battle/StageResultSystem.h"
#include "world/events/BattleEvents.h"
#include "world/stage/StageMonsterSystem.h"
#include "world/stage/StageTimeLimitSystem.h"


namespace {

using Clock = std::chrono::steady_clock;
constexpr double kTargetTicksPerSecond = 50000.0;
/// The long fight: the monsters strung out behind the front catch up with the client only after some 20,000
/// ticks (its knockback walks it back as they come), so the fight is at its densest, and its effects on show at
/// their most, only late in a run this long.
constexpr int kLongFightTicks = 30000;
constexpr const char* kSystemNames[] = {
    "StateMachine", "LifeTime", "VisualCostumeEquip", "Knockback", "TerrainMove", "TownMove", "ProjectileMove",
    "RushMove", "Grab", "BattleTargetSort", "BattleTargetSearch", "Attack", "Stance", "SkillCooldown", "SkillActive",
    "SkillToggle", "AutoSkill", "ProjectileActive", "AreaEffectActive", "EffectActive", "SkillAnimation", "Buff",
    "Damage", "Hit", "EntityFollow", "Box2dCollision (physics step)", "Box2dDraw", "SpineAnimation", "Render",
    "BoneFollow", "StageCamera", "StageBg", "StageTile", "StageMonster", "StageTimeLimit", "StageClear", "StageFail",
    "StageIdleReward", "Town", "TownDummy", "Arena", "Raid"};

/// A fresh stage world whose client fights `count` monsters that never die (nor does the client), so the fight is a
/// steady state; the spawner and the clock are taken out so nothing ends it. The pools are sized for its fighters
/// before the first tick, as a spawner does when it reads its stage.
EntityWorld& StartWorld(int count) {
    GameManager& gm = GameManager::Instance();
    gm.DestroyWorld();
    DelayActionManager::Instance().Initialize();
    gm.PlayBattleWorld(BattleDefinitionBuilder::Battle(UserManager::Instance()));
    EntityWorld& world = *gm.GetWorld();
    EcsContexts& contexts = *world.Contexts();
    contexts.GetSystems().DestroySystem<StageMonsterSystem>();
    contexts.GetSystems().DestroySystem<StageTimeLimitSystem>();
    contexts.Player().GetClient()->GetComponent<HpComponent>()->SetInvincible(true);
    FightLineUp lineUp;
    lineUp.sideA.push_back(UserManager::Instance().ActorId);
    for (int i = 0; i < count; ++i) {
        lineUp.sideB.push_back(1001 + i % 10);
        Entity* monster = contexts.Monster().CreateMonster(1001 + i % 10, 1, GameUtil::EmptyGuid);
        if (!monster) continue;
        monster->GetComponent<TransformComponent>()->SetPosition(700 + 40 * (i % 25), 0);
        monster->GetComponent<HpComponent>()->SetInvincible(true);
    }
    ReserveFightStock(contexts, lineUp);
    return world;
}

void Step(EntityWorld& world) {
    DelayActionManager::Instance().Execute();
    world.Update();
}

/// Between ticks, outside what is measured: the headless audio backend's record of every call is emptied, and the
/// application runs one frame of a tick's length, so one-shot sounds end as they do in play instead of piling up in
/// their sources forever, and the scene's start and frame lists are emptied and compacted as every frame does; the
/// figures are the world's and not that growth. The world's tick clock does not move, so the frame runs no tick;
/// the render and animation clocks move by the tick's length as a frame moves them in play, so the next tick's
/// skeletons step their clips as far as the game's do.
void BetweenTicks(engine::testing::TestDriver& driver) {
    if (engine::NullAudioBackend* audio = engine::Audio::Null()) audio->ClearCalls();
    bench::AdvanceStageClocks(1.0 / 30.0);
    driver.Frame(1.0 / 30.0);
}

struct Figures {
    double ticksPerSecond = 0, meanUs = 0, p99Us = 0, allocationsPerTick = 0;
    uint64_t allocations = 0;
    /// The most effect items alive at once after a measured tick, and the effect pool's copies (out and waiting).
    size_t peakEffects = 0, effectCopies = 0;
    std::array<double, EntitySystemCount> share{};
    /// Microseconds a tick, system by system, from the same timed-apart ticks as the shares.
    std::array<double, EntitySystemCount> us{};
    double delayedShare = 0, delayedUs = 0;
};

/// A fresh world of `count` monsters warmed up, then `ticks` whole ticks as the driver runs them, counted and
/// timed one by one; the world is left as the ticks left it.
EntityWorld& RunWholeTicks(engine::testing::TestDriver& driver, int count, int ticks, Figures& f,
                           std::vector<double>* perTick) {
    EntityWorld& world = StartWorld(count);
    for (int t = 0; t < 900; ++t) {
        Step(world);
        BetweenTicks(driver);
    }
    bench::allocations = 0;
    double total = 0;
    for (int t = 0; t < ticks; ++t) {
        bench::countingAllocations = true;
        const auto start = Clock::now();
        Step(world);
        const auto end = Clock::now();
        bench::countingAllocations = false;
        if (perTick)
            (*perTick)[static_cast<size_t>(t)] = std::chrono::duration<double, std::micro>(end - start).count();
        f.peakEffects = std::max(f.peakEffects, world.Contexts()->VisualEffect().Effects().size());
        total += std::chrono::duration<double>(end - start).count();
        BetweenTicks(driver);
    }
    f.allocations = bench::allocations.load();
    f.allocationsPerTick = static_cast<double>(f.allocations) / ticks;
    BaseDynamicPool* effects = GameObjectPoolManager::Instance().Pool(GameObjectPoolIds::VisualEffect);
    if (effects && effects->spawnPool)
        f.effectCopies = effects->spawnPool->SpawnedCount() + effects->spawnPool->WaitingCount();
    f.ticksPerSecond = ticks / total;
    return world;
}

Figures Measure(engine::testing::TestDriver& driver, int count, int ticks) {
    Figures f;
    std::vector<double> perTick(static_cast<size_t>(ticks));
    EntityWorld& world = RunWholeTicks(driver, count, ticks, f, &perTick);
    double sum = 0;
    for (double v : perTick) sum += v;
    f.meanUs = sum / ticks;
    std::sort(perTick.begin(), perTick.end());
    f.p99Us = perTick[static_cast<size_t>(ticks * 0.99)];

    // The same ticks system by system, each timed on its own.
    std::array<double, EntitySystemCount> spent{};
    double delayed = 0;
    Systems& systems = world.Contexts()->GetSystems();
    for (int t = 0; t < ticks; ++t) {
        BetweenTicks(driver);
        auto start = Clock::now();
        DelayActionManager::Instance().Execute();
        delayed += std::chrono::duration<double>(Clock::now() - start).count();
        for (size_t slot = 0; slot < EntitySystemCount; ++slot) {
            IEntitySystem* system = systems.GetSystem(static_cast<EntitySystemIds>(slot));
            if (!system) continue;
            start = Clock::now();
            system->Execute();
            spent[slot] += std::chrono::duration<double>(Clock::now() - start).count();
        }
    }
    double all = delayed;
    for (double v : spent) all += v;
    for (size_t slot = 0; slot < EntitySystemCount; ++slot) {
        f.share[slot] = all > 0 ? spent[slot] / all : 0;
        f.us[slot] = spent[slot] * 1e6 / ticks;
    }
    f.delayedShare = all > 0 ? delayed / all : 0;
    f.delayedUs = delayed * 1e6 / ticks;
    return f;
}

/// A real stage as the game plays it: the stage row's spawner sends its waves and its boss, monsters die and the
/// next wave comes, the stage clears and the client plays its victory; the clock stays. Only the client is made
/// invincible, so the stage always ends in its clear.
EntityWorld& StartRealStage(int32_t stage) {
    GameManager& gm = GameManager::Instance();
    gm.DestroyWorld();
    DelayActionManager::Instance().Initialize();
    BattleDefinition battle = BattleDefinitionBuilder::Battle(UserManager::Instance());
    battle.index = stage;
    battle.stage = TableManager::Instance().StageTableData()->TryFindData(stage);
    gm.PlayBattleWorld(std::move(battle));
    EntityWorld& world = *gm.GetWorld();
    world.Contexts()->Player().GetClient()->GetComponent<HpComponent>()->SetInvincible(true);
    return world;
}

bool Cleared(EntityWorld& world) { return world.Contexts()->GetSystems().HasSystem<StageClearSystem>(); }

struct StageFigures {
    int clearTick = -1;  ///< the tick of the clear in the measured play, or -1 when the stage did not clear
    int warmTicks = 0;   ///< ticks of the measured play not counted
    int ticks = 0;       ///< ticks measured
    int deaths = 0;      ///< monsters that died during the measured ticks
    uint64_t allocations = 0;
    uint64_t clearAllocations = 0;  ///< of which in the tick of the clear
    double ticksPerSecond = 0, meanUs = 0, p99Us = 0;
};

/// Counts the monsters' deaths while it lives.
class DeathCount {
public:
    DeathCount() { GameEventManager::Instance().AddObserver<ActorDeathEvent, &DeathCount::OnDeath>(this); }
    ~DeathCount() { GameEventManager::Instance().RemoveObserver<ActorDeathEvent, &DeathCount::OnDeath>(this); }
    DeathCount(const DeathCount&) = delete;
    DeathCount& operator=(const DeathCount&) = delete;
    int count = 0;

private:
    void OnDeath(ActorDeathEvent&) { ++count; }
};

/// The stage played once whole as warm-up, then again in a fresh world whose ticks up to `settleTicks` after the
/// first death are not counted; the rest is measured through the clear and `afterClear` ticks of victory.
StageFigures MeasureRealStage(engine::testing::TestDriver& driver, int32_t stage, int settleTicks, int afterClear) {
    constexpr int kMostTicks = 60000;
    {
        EntityWorld& warm = StartRealStage(stage);
        int after = -1;
        for (int t = 0; t < kMostTicks && after < afterClear; ++t) {
            Step(warm);
            BetweenTicks(driver);
            if (after >= 0 || Cleared(warm)) ++after;
        }
    }
    StageFigures f;
    EntityWorld& world = StartRealStage(stage);
    {
        // Until the first monster died (every kind of hit, the death and what follows it met once), and a little.
        DeathCount firstDeaths;
        int after = -1;
        for (f.warmTicks = 0; f.warmTicks < kMostTicks && after < settleTicks; ++f.warmTicks) {
            Step(world);
            BetweenTicks(driver);
            if (after >= 0 || firstDeaths.count > 0) ++after;
        }
    }
    DeathCount deaths;
    std::vector<double> perTick;
    perTick.reserve(kMostTicks);
    double total = 0;
    bench::allocations = 0;
    for (int t = 0; t < kMostTicks; ++t) {
        const bool clearedBefore = Cleared(world);
        const uint64_t before = bench::allocations.load();
        bench::countingAllocations = true;
        const auto start = Clock::now();
        Step(world);
        const auto end = Clock::now();
        bench::countingAllocations = false;
        perTick.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        total += std::chrono::duration<double>(end - start).count();
        BetweenTicks(driver);
        if (!clearedBefore && Cleared(world)) {
            f.clearTick = f.warmTicks + t + 1;
            f.clearAllocations = bench::allocations.load() - before;
        }
        if (f.clearTick >= 0 && f.warmTicks + t + 1 - f.clearTick >= afterClear) break;
    }
    f.allocations = bench::allocations.load();
    f.ticks = static_cast<int>(perTick.size());
    f.deaths = deaths.count;
    f.ticksPerSecond = f.ticks / total;
    double sum = 0;
    for (double v : perTick) sum += v;
    f.meanUs = sum / f.ticks;
    std::sort(perTick.begin(), perTick.end());
    f.p99Us = perTick[static_cast<size_t>(f.ticks * 0.99)];
    return f;
}

} // namespace

int main(int argc, char** argv) {
    const int ticks = argc > 1 ? std::max(100, std::atoi(argv[1])) : 3000;
    engine::Log::SetConsoleLevel(engine::LogType::Warning);
    engine::testing::TestDriver driver;
    bench::SetUpStageBattleRun(driver, "bench_stage_world");
    // The headless backend keeps a voice per sound until ended voices are dropped at twice the kept count: its
    // record's growth is the stand-in's, not the world's, so it is sized once, beyond what a battle here reaches.
    if (engine::NullAudioBackend* audio = engine::Audio::Null()) audio->ReserveVoices(1024);
    // A second argument runs one monster count alone, for a profiler (-1: the real stages alone); a third prints
    // the call stacks of that many allocations made inside measured ticks. A run as long as the long fight has no second, long line.
    const int only = argc > 2 ? std::atoi(argv[2]) : 0;
    if (argc > 3) bench::PrintAllocationStacks(std::atoi(argv[3]));
    for (int count : {1, 10, 50, 200}) {
        if (only != 0 && count != only) continue;
        const Figures f = Measure(driver, count, ticks);
        std::printf("stage_world: %3d monsters | %9.0f ticks/s (%.0fx real time) | target %.0f ticks/s | ratio %.2fx | "
                    "mean %.2f us, p99 %.2f us per tick | %.3f heap allocations per tick (%llu in all, target 0) | "
                    "at most %zu effect items at once, %zu effect copies in the pool\n",
                    count, f.ticksPerSecond, f.ticksPerSecond / 30.0, kTargetTicksPerSecond,
                    f.ticksPerSecond / kTargetTicksPerSecond, f.meanUs, f.p99Us, f.allocationsPerTick,
                    static_cast<unsigned long long>(f.allocations), f.peakEffects, f.effectCopies);
        if (ticks < kLongFightTicks) {
            Figures longFight;
            RunWholeTicks(driver, count, kLongFightTicks, longFight, nullptr);
            std::printf("stage_world: %3d monsters | long fight of %d ticks: %llu heap allocations after warm-up "
                        "(%.4f per tick, target 0) | at most %zu effect items at once (%zu in the %d-tick run), %zu "
                        "effect copies in the pool | %.0f ticks/s\n",
                        count, kLongFightTicks, static_cast<unsigned long long>(longFight.allocations),
                        longFight.allocationsPerTick, longFight.peakEffects, f.peakEffects, ticks,
                        longFight.effectCopies, longFight.ticksPerSecond);
        }
        std::printf("stage_world: %3d monsters | shares: delayed actions %.1f%% %.2f us", count, f.delayedShare * 100,
                    f.delayedUs);
        for (size_t slot = 0; slot < EntitySystemCount; ++slot)
            if (f.share[slot] >= 0.005)
                std::printf(", %s %.1f%% %.2f us", kSystemNames[slot], f.share[slot] * 100, f.us[slot]);
        std::printf("\n");
    }
    if (only <= 0) {
        constexpr int kSettleTicks = 30;
        constexpr int kAfterClear = 300;
        // The sample tables' first stage (waves, then the clear) and a rush stage (waves every few seconds until
        // enough monsters died).
        for (const int32_t stage : {1, 5}) {
            const StageFigures f = MeasureRealStage(driver, stage, kSettleTicks, kAfterClear);
            std::printf("stage_world: real stage %d | %9.0f ticks/s | mean %.2f us, p99 %.2f us per tick | %d ticks "
                        "from tick %d, %d monsters died, %s | %llu heap allocations (%.4f per tick, target 0), %llu "
                        "in the tick of the clear\n",
                        stage, f.ticksPerSecond, f.meanUs, f.p99Us, f.ticks, f.warmTicks, f.deaths,
                        f.clearTick >= 0 ? ("cleared at tick " + std::to_string(f.clearTick)).c_str() : "NOT cleared",
                        static_cast<unsigned long long>(f.allocations), static_cast<double>(f.allocations) / f.ticks,
                        static_cast<unsigned long long>(f.clearAllocations));
        }
    }
    GameManager::Instance().DestroyWorld();
    return 0;
}
