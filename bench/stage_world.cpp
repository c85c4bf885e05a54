// A stage battle world of the sample tables with 1, 10, 50 and 200 monsters fighting the client, driven tick by tick
// without the clock: ticks per second beside the 50,000 a second aimed at, mean and p99 microseconds per tick, the
// share of each system (the physics step among them) and the heap allocations per tick after warm-up. The world is
// sized ahead as a stage start sizes it, from its line-up (the effects its fighters' skills can have on show at
// once); beside the count the bench prints the most effect items on show at once during the measured ticks and the
// effect pool's copies, so a reader sees the stock was not simply larger than anything the fight reached by luck of
// a long warm-up. A second line per count runs the long fight, where the effects on show reach their most.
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
#include "world/ecs/Entity.h"
#include "world/ecs/IEntitySystem.h"
#include "world/ecs/Systems.h"
#include "world/entity/TransformComponent.h"
#include "world/math/RandomSource.h"
#include "world/stage/FightStock.h"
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
/// figures are the world's and not that growth. The world's own clock does not move, so the frame runs no tick.
void BetweenTicks(engine::testing::TestDriver& driver) {
    if (engine::NullAudioBackend* audio = engine::Audio::Null()) audio->ClearCalls();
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

} // namespace

int main(int argc, char** argv) {
    const int ticks = argc > 1 ? std::max(100, std::atoi(argv[1])) : 3000;
    engine::Log::SetConsoleLevel(engine::LogType::Warning);
    engine::testing::TestDriver driver;
    bench::SetUpStageBattleRun(driver, "bench_stage_world");
    // A second argument runs one monster count alone, for a profiler; a third prints the call stacks of that many
    // allocations made inside measured ticks. A run as long as the long fight has no second, long line.
    const int only = argc > 2 ? std::atoi(argv[2]) : 0;
    if (argc > 3) bench::PrintAllocationStacks(std::atoi(argv[3]));
    for (int count : {1, 10, 50, 200}) {
        if (only > 0 && count != only) continue;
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
    GameManager::Instance().DestroyWorld();
    return 0;
}
