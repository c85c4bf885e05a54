// Test support of the world: probe systems that record what they hear, and a running world over fixture tables.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/tables/TableManager.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestDriver.h"
#include "records/NetPlayerData.h"
#include "records/NetProgressData.h"
#include "player/UserManager.h"
#include "tests/support/SampleContent.h"
#include "world/ecs/Entity.h"
#include "world/ecs/ReactiveSystem.h"

namespace world_test {

/// What probe systems heard, in order: "<name>+<guid>", "<name>-<guid>", "<name>:once", "<name>:tick".
struct Journal {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
};

/// A system of any slot and trigger list that writes what it hears into a journal; `onExecute` runs at its
/// once-per-tick step.
template <EntitySystemIds Id>
class ProbeSystem : public ReactiveSystem {
public:
    static inline Journal* journal = nullptr;
    static inline std::vector<EntityComponentIds> triggers;
    static inline std::function<void()> onExecute;
    /// Runs when an entity is leaving, before the system forgets it.
    static inline std::function<void(Entity&)> onRemove;
    static inline int initializeCount = 0;

    static void Reset(Journal* j, std::vector<EntityComponentIds> ids) {
        journal = j;
        triggers = std::move(ids);
        onExecute = nullptr;
        onRemove = nullptr;
        initializeCount = 0;
    }
    EntitySystemIds GetSystemId() const override { return Id; }
    std::span<const EntityComponentIds> GetTriggerComponentIds() const override { return triggers; }
    void Initialize(EcsContexts& contexts) override {
        ++initializeCount;
        ReactiveSystem::Initialize(contexts);
    }
    void OnAddEntity(Entity& entity) override {
        ReactiveSystem::OnAddEntity(entity);
        if (journal) journal->Add(Name() + "+" + std::to_string(entity.Guid()));
    }
    void OnRemoveEntity(Entity& entity) override {
        if (journal) journal->Add(Name() + "-" + std::to_string(entity.Guid()));
        if (onRemove) onRemove(entity);
        ReactiveSystem::OnRemoveEntity(entity);
    }
    void ExecuteOnce() override {
        if (journal) journal->Add(Name() + ":tick");
        if (onExecute) onExecute();
    }
    static std::string Name() { return "s" + std::to_string(static_cast<int32_t>(Id)); }
};

/// A running Application over the world fixture tables (tests/fixtures/world) with a player store whose
/// record is set directly: cleared stages 1 .. `cleared`, pid 7001, save count 55.
class WorldTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::UseBuiltInContent(std::filesystem::path(CLIENT_SOURCE_DIR) / "tests/fixtures/world");
        folder = std::filesystem::temp_directory_path() /
                 ("world_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        engine::DataFolders::SetBase(folder);
        TableManager::Instance().Initialize();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    UserManager& Store(int32_t cleared = 0, BATTLE_TYPE battle = BATTLE_TYPE::STAGE) {
        UserManager::CreateInstance();
        UserManager& store = UserManager::Instance();
        store.PlayerData = std::make_unique<NetPlayerData>();
        store.PlayerData->pid = 7001;
        store.PlayerData->save_count = 55;
        store.PlayerData->infinite_tower_step = 0;
        store.Pid = 7001;
        store.ActorId = 10000;
        store.StageClearDatas.clear();
        for (int32_t i = 1; i <= cleared; ++i) {
            auto clear = std::make_unique<NetStageClearData>();
            clear->attr_idx = i;
            store.StageClearDatas.push_back(std::move(clear));
        }
        store.SetBattleInfo(battle, 0);
        return store;
    }

    engine::testing::TestDriver driver;
    std::filesystem::path folder;
};

} // namespace world_test
