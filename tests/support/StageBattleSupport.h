// Test support of whole battles: the sample content with its scene-object pools, a driver on a seeded random source
// and frozen clocks, a player store with a fighter of the sample tables, the world ticked by hand with a per-tick
// trace of every actor, and the hand-over to the screens recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/pools/GameObjectPoolIds.h"
#include "core/pools/GameObjectPoolManager.h"
#include "data/stats/ActorStats.h"
#include "data/tables/TableManager.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestDriver.h"
#include "player/UserManager.h"
#include "records/NetPlayerData.h"
#include "records/NetProgressData.h"
#include "tests/support/SampleContent.h"
#include "world/battle/BattleTargetComponent.h"
#include "world/battle/BattleTargetSearchComponent.h"
#include "world/battle/HpComponent.h"
#include "world/battle/KnockbackComponent.h"
#include "world/battle/TerrainMoveComponent.h"
#include "world/driver/EntityWorld.h"
#include "world/driver/GameManager.h"
#include "world/driver/WorldConnection.h"
#include "world/driver/WorldNotices.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/ecs/GameEventManager.h"
#include "world/ecs/StateComponent.h"
#include "world/entity/InfoComponent.h"
#include "world/entity/TransformComponent.h"
#include "world/events/BattleEvents.h"
#include "world/math/RandomSource.h"
#include "core/audio/SoundManager.h"
#include "core/resources/DataLoadManager.h"
#include "tests/support/Managers.h"
#include "world/math/GameRandomManager.h"
#include "world/view/VisualCostumeManager.h"

namespace stage_battle {

/// Writes every call of the driver's hand-over into a list ("begin", "end", "lobby <tab>", "clear stage", ...).
class RecordingNotices final : public WorldNotices {
public:
    std::vector<std::string> calls;
    void SetMessage(std::string_view message, std::string_view) override { calls.push_back(std::string(message)); }
    void BeginLoading() override { calls.push_back("begin"); }
    void EndLoading() override { calls.push_back("end"); }
    void OpenLobbyUi(LOBBY_TAB tab) override { calls.push_back("lobby " + std::to_string(static_cast<int>(tab))); }
    void ClearStage() override { calls.push_back("clear stage"); }
    void FailStage() override { calls.push_back("fail stage"); }
    void ClearInfiniteTower() override { calls.push_back("clear tower"); }
    void FailInfiniteTower() override { calls.push_back("fail tower"); }
    size_t Count(std::string_view call) const {
        size_t n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }
};

/// A connection that stays up (the battles run without a server).
class SteadyConnection final : public WorldConnection {
public:
    NetConnectionStep ConnectionState() const override { return NetConnectionStep::ConnectedToConnector; }
    void Reconnect() override {}
};

/// The fighter's stats in the battles (the sample tables' fighter row gives the rest).
struct FighterStats {
    int32_t hp = 200000, mp = 500, atk = 900, def = 100, criRate = 2000, evade = 500, atkSpeed = 10000;
    int32_t accuracy = 20000;
};

inline void FillStats(ActorStats& s, const FighterStats& f) {
    s.SetStat(STAT_TYPE::HP_MAX, f.hp);
    s.SetStat(STAT_TYPE::MP_MAX, f.mp);
    s.SetStat(STAT_TYPE::ATK, f.atk);
    s.SetStat(STAT_TYPE::DEF, f.def);
    s.SetStat(STAT_TYPE::ACCURACY, f.accuracy);
    s.SetStat(STAT_TYPE::EVADE_RATE, f.evade);
    s.SetStat(STAT_TYPE::CRI_RATE, f.criRate);
    s.SetStat(STAT_TYPE::CRI_DAMAGE, 5000);
    s.SetStat(STAT_TYPE::ATK_SPEED, f.atkSpeed);
    s.SetStat(STAT_TYPE::MOVE_SPEED, 40000);
}

/// A running Application over the sample content with its pools, a driver whose tick clock never moves (the test
/// ticks the world itself) on the seed `seed`, and the player store of a fighter.
class StageBattleTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("stage_battle_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                  std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        const std::map<std::string, std::string> extra = ExtraRows();
        test_support::UseBuiltInContent(extra.empty() ? test_support::SampleContent() : ContentWith(extra));
        engine::DataFolders::SetBase(folder / "data");
        TableManager::Instance().Initialize();
        // What a battle finds besides its driver, which each test makes with its own seed.
        test_support::MakeManagers<DataLoadManager, SoundManager, GameEventManager, DelayActionManager,
                                   VisualCostumeManager, GameRandomManager, UserManager, GameObjectPoolManager>();
        auto& pools = GameObjectPoolManager::Instance();
        pools.StartRoutine(pools.CreateDynamicPool());
        driver.RunUntil([&] { return pools.Pool(GameObjectPoolIds::Ui) != nullptr; }, 60);
        DelayActionManager::Instance().Initialize();
    }
    void TearDown() override {
        // The tests' observers hold their own locals: they go before the world's teardown raises its last events.
        GameEventManager::Instance().Clear();
        if (!GameManager::IsNull()) GameManager::Instance().DestroyWorld();
        DelayActionManager::Instance().Clear();
        GameEventManager::Instance().Clear();
        std::filesystem::remove_all(folder);
    }

    /// Rows added to sample tables for this test (table file name -> row elements); none by default.
    virtual std::map<std::string, std::string> ExtraRows() const { return {}; }

    /// A content folder in the test's folder that is the sample content with `extra` rows appended to its tables
    /// (the rest linked, not copied).
    std::filesystem::path ContentWith(const std::map<std::string, std::string>& extra) const {
        namespace fs = std::filesystem;
        const fs::path sample = test_support::SampleContent();
        const fs::path root = folder / "content";
        fs::create_directories(root / "tables");
        for (const auto& entry : fs::directory_iterator(sample))
            if (entry.path().filename() != "tables")
                fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(sample / "tables")) {
            const std::string name = entry.path().filename().string();
            auto it = extra.find(name);
            if (it == extra.end()) {
                fs::create_symlink(entry.path(), root / "tables" / name);
                continue;
            }
            std::string text;
            std::ifstream in(entry.path(), std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), {});
            const size_t end = text.rfind("</rows>");
            text.insert(end, it->second);
            std::ofstream(root / "tables" / name, std::ios::binary) << text;
        }
        return root;
    }

    /// The driver with the frozen tick clock and the seeded random source.
    GameManager& Driver(uint32_t seed = 20) {
        GameManagerDef def;
        def.tickClock = tickClock;
        def.random = std::make_shared<SeededRandomSource>(seed);
        def.renderClock = std::make_shared<engine::testing::ManualClock>();
        def.animationClock = std::make_shared<engine::testing::ManualClock>();
        def.notices = notices;
        def.connection = std::make_shared<SteadyConnection>();
        def.pathDatas[static_cast<size_t>(PATH_TYPE::KNOCKBACK)].Points = {{1000, 0}, {2000, 0}, {3000, 0}};
        def.pathDatas[static_cast<size_t>(PATH_TYPE::RUSH)].Points = {{0, 0}, {5000, 0}, {10000, 0}};
        def.pathDatas[static_cast<size_t>(PATH_TYPE::SLIDE)].Points = {{5000, 0}, {10000, 0}};
        def.pathDatas[static_cast<size_t>(PATH_TYPE::HOMERUN)].Points = {{1000, 5000}};
        return GameManager::Create(std::move(def));
    }

    /// The fighter of the sample tables (actor 10000) whose last cleared stage is `cleared` (0: none) and tower step
    /// `towerStep`, for a battle of `battle`.
    UserManager& Store(int32_t cleared, BATTLE_TYPE battle, const FighterStats& stats = {}, int32_t towerStep = 0) {
        UserManager& store = UserManager::Instance();
        store.PlayerData = std::make_unique<NetPlayerData>();
        store.PlayerData->pid = 7001;
        store.PlayerData->name = "tester";
        store.PlayerData->level = 10;
        store.PlayerData->infinite_tower_step = towerStep;
        store.Pid = 7001;
        store.ActorId = 10000;
        store.JobType = JOB_TYPE::FIGHTER;
        store.StageClearDatas.clear();
        if (cleared > 0) {
            auto clear = std::make_unique<NetStageClearData>();
            clear->attr_idx = cleared;
            store.StageClearDatas.push_back(std::move(clear));
        }
        FillStats(store.PlayerStats, stats);
        store.SetBattleInfo(battle, 0);
        return store;
    }

    EntityWorld& World() { return *GameManager::Instance().GetWorld(); }
    EcsContexts& Contexts() { return *World().Contexts(); }

    /// One tick as the driver runs it, then one trace line of every actor alive.
    void Tick() {
        DelayActionManager::Instance().Execute();
        World().Update();
        std::string line = "t" + std::to_string(World().GetCurrentTick());
        std::vector<Entity*> actors;
        Contexts().GetEntities().FindAllMatchingEntity(EntityComponentIds::Hp, actors);
        for (const Entity* e : actors) {
            const auto* t = e->GetComponent<TransformComponent>();
            const auto* hp = e->GetComponent<HpComponent>();
            const auto* state = e->GetComponent<StateComponent>();
            line += " [" + std::to_string(e->Guid()) + " x" + std::to_string(t->Position().x) + " hp" +
                    std::to_string(hp->Hp) + " s" + std::to_string(state ? state->CurrentState : -1) +
                    (std::getenv("BATTLE_DEBUG") ? DebugOf(*e) : std::string()) + "]";
        }
        trace.push_back(std::move(line));
    }
    static std::string DebugOf(const Entity& e) {
        std::string out;
        if (e.HasComponent<BattleTargetSearchComponent>()) out += " S";
        if (auto* b = e.GetComponent<BattleTargetComponent>()) out += " T" + std::to_string(b->EnemyTargetGuids.size()) + (b->IsValid ? "v" : "");
        if (auto* m = e.GetComponent<TerrainMoveComponent>()) { out += " m" + std::to_string(m->SpeedRatio) + ":"; for (auto f : m->PauseFlags) out += std::to_string(f); }
        if (e.HasComponent<KnockbackComponent>()) out += " K";
        return out;
    }
    /// Ticks until `done` holds or `limit` ticks ran; true when it held.
    template <class Pred>
    bool TickUntil(Pred&& done, int32_t limit) {
        for (int32_t i = 0; i < limit; ++i) {
            if (done()) return true;
            Tick();
        }
        return done();
    }
    /// Lets the hand-over run (it waits two real seconds).
    void RunHandOver() { driver.Frames(200, 1.0 / 60.0); }

    /// Records deaths and skill uses into the trace.
    void ObserveBattle() {
        GameEventManager& bus = GameEventManager::Instance();
        bus.AddObserver<ActorDeathEvent>(ObserverKey::Of(this, 1), ActorDeathEvent::TypedNotifyCallback(
            [this](ActorDeathEvent& e) {
                ++deaths;
                if (recordTrace) trace.push_back("  death " + std::to_string(e.Guid));
            }));
        bus.AddObserver<ActorDamageEvent>(ObserverKey::Of(this, 2), ActorDamageEvent::TypedNotifyCallback(
            [this](ActorDamageEvent& e) {
                if (recordTrace) trace.push_back("  damage " + std::to_string(e.AttackedTarget) + ">" +
                                std::to_string(e.DamagedTarget) + " " + std::to_string(e.DamageValue) + " t" +
                                std::to_string(static_cast<int32_t>(e.DamageType)));
            }));
    }

    /// FNV-1a over the trace, one line after another.
    uint64_t TraceHash() const {
        uint64_t hash = 1469598103934665603ull;
        for (const std::string& line : trace)
            for (char c : line + "\n") {
                hash ^= static_cast<unsigned char>(c);
                hash *= 1099511628211ull;
            }
        return hash;
    }
    /// With BATTLE_TRACE set, the trace goes to that file (to study a changed hash).
    void DumpTrace() const {
        if (const char* dump = std::getenv("BATTLE_TRACE")) {
            std::ofstream out(dump);
            for (const auto& l : trace) out << l << "\n";
        }
    }

    engine::testing::TestDriver driver;
    std::filesystem::path folder;
    std::shared_ptr<engine::testing::ManualClock> tickClock = std::make_shared<engine::testing::ManualClock>();
    std::shared_ptr<RecordingNotices> notices = std::make_shared<RecordingNotices>();
    std::vector<std::string> trace;
    int32_t deaths = 0;
    /// Whether the observed events go into the trace (a long run only counts them).
    bool recordTrace = true;
};

} // namespace stage_battle
