// StageBattleRun: the set-up the stage-battle benchmarks share: the sample content, its tables and pools, a
// game manager on hand-driven clocks and a steady connection, and a level-10 fighter in the player store.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/pools/GameObjectPoolIds.h"
#include "core/pools/GameObjectPoolManager.h"
#include "core/resources/AssetBundleManager.h"
#include "core/resources/ResourceManager.h"
#include "data/stats/ActorStats.h"
#include "data/tables/TableManager.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestDriver.h"
#include "player/UserManager.h"
#include "records/NetPlayerData.h"
#include "world/driver/GameManager.h"
#include "world/driver/WorldConnection.h"
#include "world/ecs/DelayActionManager.h"
#include "world/math/RandomSource.h"
#include "core/audio/SoundManager.h"
#include "core/resources/DataLoadManager.h"
#include "tests/support/Managers.h"
#include "world/ecs/GameEventManager.h"
#include "world/math/GameRandomManager.h"
#include "world/view/VisualCostumeManager.h"

namespace bench {

/// A connection that stays up, so a world never waits for the server.
class SteadyConnection final : public WorldConnection {
public:
    NetConnectionStep ConnectionState() const override { return NetConnectionStep::ConnectedToConnector; }
    void Reconnect() override {}
};

/// The game manager's render and animation clocks, which the game's frames move and a benchmark moves by hand.
struct StageClocks {
    std::shared_ptr<engine::testing::ManualClock> render = std::make_shared<engine::testing::ManualClock>();
    std::shared_ptr<engine::testing::ManualClock> animation = std::make_shared<engine::testing::ManualClock>();
};
inline StageClocks& Clocks() {
    static StageClocks clocks;
    return clocks;
}

/// Moves the render and animation clocks on by `seconds`, as a frame of that length does in play, so skeletons
/// play their clips and timed views run out. The tick clock stays: the benchmark steps the world itself.
inline void AdvanceStageClocks(double seconds) {
    Clocks().render->Advance(seconds);
    Clocks().animation->Advance(seconds);
}

/// Everything a stage battle world needs before it is built; `dataFolder` names the run's folder under the
/// system's temporary folder. The fighter hits hard and can take a long fight.
inline void SetUpStageBattleRun(engine::testing::TestDriver& driver, const std::string& dataFolder) {
    const std::filesystem::path content = std::filesystem::path(CLIENT_SOURCE_DIR) / "content";
    ResourceManager::CreateInstance(ResourceManagerDef{content});
    AssetBundleManager::CreateInstance();
    AssetBundleManager::SetUseBundles(false);
    TableManager::CreateInstance(TableManagerDef{ResourceManager::TableSource()});
    engine::DataFolders::SetBase(std::filesystem::temp_directory_path() / dataFolder);
    TableManager::Instance().Initialize();
    // What a battle finds besides its driver, made as the game's wiring makes them.
    test_support::MakeManagers<DataLoadManager, SoundManager, GameEventManager, DelayActionManager, VisualCostumeManager,
                               GameRandomManager, UserManager, GameObjectPoolManager>();
    auto& pools = GameObjectPoolManager::Instance();
    pools.StartRoutine(pools.CreateDynamicPool());
    driver.RunUntil([&] { return pools.Pool(GameObjectPoolIds::Ui) != nullptr; }, 60);
    DelayActionManager::Instance().Initialize();
    GameManagerDef def;
    def.tickClock = std::make_shared<engine::testing::ManualClock>();
    def.renderClock = Clocks().render;
    def.animationClock = Clocks().animation;
    def.random = std::make_shared<SeededRandomSource>(20);
    def.connection = std::make_shared<SteadyConnection>();
    def.pathDatas[static_cast<size_t>(PATH_TYPE::KNOCKBACK)].Points = {{1000, 0}, {2000, 0}, {3000, 0}};
    def.pathDatas[static_cast<size_t>(PATH_TYPE::RUSH)].Points = {{0, 0}, {5000, 0}, {10000, 0}};
    def.pathDatas[static_cast<size_t>(PATH_TYPE::SLIDE)].Points = {{5000, 0}, {10000, 0}};
    def.pathDatas[static_cast<size_t>(PATH_TYPE::HOMERUN)].Points = {{1000, 5000}};
    GameManager::Create(std::move(def));

    UserManager& store = UserManager::Instance();
    store.PlayerData = std::make_unique<NetPlayerData>();
    store.PlayerData->pid = 7001;
    store.PlayerData->level = 10;
    store.Pid = 7001;
    store.ActorId = 10000;
    store.JobType = JOB_TYPE::FIGHTER;
    ActorStats& s = store.PlayerStats;
    s.SetStat(STAT_TYPE::HP_MAX, 200000);
    s.SetStat(STAT_TYPE::MP_MAX, 500);
    s.SetStat(STAT_TYPE::ATK, 900);
    s.SetStat(STAT_TYPE::DEF, 100);
    s.SetStat(STAT_TYPE::ACCURACY, 20000);
    s.SetStat(STAT_TYPE::CRI_RATE, 2000);
    s.SetStat(STAT_TYPE::CRI_DAMAGE, 5000);
    s.SetStat(STAT_TYPE::ATK_SPEED, 10000);
    s.SetStat(STAT_TYPE::MOVE_SPEED, 40000);
    store.SetBattleInfo(BATTLE_TYPE::STAGE, 0);
}

} // namespace bench
