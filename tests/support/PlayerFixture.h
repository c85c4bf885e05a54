// A running store over the sample tables, with a temporary data folder and the fabricated full snapshot.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "data/tables/TableManager.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestDriver.h"
#include "records/NetFullPlayerData.h"
#include "player/UserManager.h"
#include "shell/startup/GameStartup.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SampleContent.h"
#include "core/atlas/AtlasManager.h"
#include "core/coroutine/CoroutineManager.h"
#include "core/time/TimeManager.h"
#include "player/battlepass/BattlePassManager.h"
#include "player/notify/NotificationManager.h"
#include "tests/support/Managers.h"
#include "ui/framework/UIManager.h"

class PlayerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::UseBuiltInContent(test_support::SampleContent());
        // Badges and toasts the rules raise go through the screens, as in the game.
        InstallScreenNotices();
        folder = std::filesystem::temp_directory_path() /
                 ("player_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        engine::DataFolders::SetBase(folder);
        TableManager::Instance().Initialize();
        // What the store's rules find; the notifications read the loaded tables. The store itself is made by the
        // case (ApplyFixture makes it), as its creation reads the data folder the case may prepare.
        test_support::MakeManagers<CoroutineManager, TimeManager, AtlasManager, UIManager, BattlePassManager,
                                   NotificationManager>();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    static nlohmann::ordered_json FixtureJson() {
        std::ifstream in(std::string(CLIENT_SOURCE_DIR) + "/tests/fixtures/player/full_snapshot.json");
        std::stringstream buffer;
        buffer << in.rdbuf();
        return nlohmann::ordered_json::parse(buffer.str());
    }
    UserManager& ApplyFixture(const nlohmann::ordered_json& json) {
        NetFullPlayerData snapshot;
        EXPECT_TRUE(DecodeFullPlayerData(NetReply::FromJson(json).Root(), snapshot));
        UserManager::CreateInstance();
        UserManager& store = UserManager::Instance();
        store.ApplySnapshot(std::move(snapshot));
        return store;
    }
    UserManager& ApplyFixture() { return ApplyFixture(FixtureJson()); }

    engine::testing::TestDriver driver;
    LogCapture log;
    std::filesystem::path folder;
};
