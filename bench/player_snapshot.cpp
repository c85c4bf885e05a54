// Applying a large full snapshot (1,000 bag entries) to the player data store and rebuilding its stats.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/resources/AssetBundleManager.h"
#include "core/resources/ResourceManager.h"
#include "data/tables/TableManager.h"
#include "engine/base/Log.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestDriver.h"
#include "records/NetFullPlayerData.h"
#include "player/UserManager.h"
#include "core/time/TimeManager.h"
#include "player/battlepass/BattlePassManager.h"
#include "tests/support/Managers.h"

namespace {

// Serial codes run from 1 to 1000 without repeats, and the two equip serials, 1 and 2, match the
// first two bag entries.
NetFullPlayerData MakeSnapshot() {
    NetFullPlayerData s;
    s.resultCode = 1;
    s.player.pid = 1;
    s.player.level = 10;
    s.player.job = 3;
    s.player.equip_serial_0 = 1;
    s.player.equip_serial_3 = 2;
    const int32_t ids[] = {101003, 101005, 101004, 101006, 101007, 101008};
    for (int32_t i = 0; i < 1000; ++i) {
        NetBagData b;
        b._type = NET_DATA_TYPE::BAG;
        b.serial_code = i + 1;
        b.type = static_cast<int32_t>(BAG_TYPE::EQUIPMENT);
        // The six ids repeat in turn, so i = 7 takes 101005 again; entries sharing an id still
        // differ in serial code.
        b.attr_idx = ids[i % 6];
        b.amount = 1;
        s.equipmentList.push_back(b);
    }
    NetSkillData hp;
    hp.attr_idx = 1000;
    hp.level = 1;
    s.skillList.push_back(hp);
    return s;
}

void BM_ApplyLargeSnapshot(benchmark::State& state) {
    engine::testing::TestDriver driver;
    engine::Log::SetConsoleEnabled(false);
    engine::DataFolders::SetBase(std::filesystem::temp_directory_path() / "bench_player_snapshot");
    ResourceManager::CreateInstance(ResourceManagerDef{std::string(CLIENT_SOURCE_DIR) + "/content"});
    AssetBundleManager::CreateInstance();
    AssetBundleManager::SetUseBundles(false);
    // The table source comes from ResourceManager, so that instance has to be created first.
    TableManager::CreateInstance(TableManagerDef{ResourceManager::TableSource()});
    TableManager::Instance().Initialize();
    // What applying a snapshot finds, made as the game's wiring makes them.
    test_support::MakeManagers<TimeManager, BattlePassManager, UserManager>();
    const NetFullPlayerData source = MakeSnapshot();
    // Setup above stays untimed. Passes share one UserManager, so those after the first apply the
    // snapshot over equal data.
    for (auto _ : state) {
        // The snapshot is handed over as an rvalue, so each pass needs a fresh copy; copying the
        // 1,000 entries is part of the measured time.
        NetFullPlayerData copy = source;
        UserManager::Instance().ApplySnapshot(std::move(copy));
        // Reading the result inside the loop times that read too, and DoNotOptimize keeps the
        // compiler from discarding its value.
        benchmark::DoNotOptimize(UserManager::Instance().BattlePoint());
    }
}
BENCHMARK(BM_ApplyLargeSnapshot)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
