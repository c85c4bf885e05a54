// Shared fixture of the slot, widget and shared-popup tests: the sample tables, the content's atlases (placeholder
// art, as pack makes it), the UI template pool, a player, and a loaded main scene with its UI root.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/pools/GameObjectPoolManager.h"
#include "core/resources/DataLoadManager.h"
#include "core/resources/ResourceManager.h"
#include "core/save/ES3Util.h"
#include "engine/assets/Asset.h"
#include "engine/render/SpriteSource.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/templates/WindowTemplate.h"
#include "engine/testing/TempDataFolder.h"
#include "net/NetManager.h"
#include "net/requests/NetRequestWatch.h"
#include "records/NetPlayerData.h"
#include "player/UserManager.h"
#include "shell/scene/GameScenes.h"
#include "shell/scene/SceneController.h"
#include "shell/startup/GameStartup.h"
#include "tests/support/ContentAtlases.h"
#include "tests/support/MainSceneLoad.h"
#include "tests/support/Managers.h"
#include "tests/support/UiTestSupport.h"
#include "ui/framework/MainUiController.h"
#include "ui/util/UiUtil.h"
#include "world/driver/GameManager.h"

namespace ui_test {

void LoadSampleTables();
/// Makes what the screens find, in the order the game's wiring makes them (the notifications read the loaded
/// tables, so the tables come first): the routines, the clock, the sound, the atlases, the orientation, the UI
/// event bus and header stack, battle passes, the world's event and delay managers, the costume caches, the
/// tutorial and the notifications.
void MakeScreenManagers();

class SharedUiTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        LoadSampleTables();
        RegisterUiComponentKinds();
        InstallContentAtlases();
        test_support::MakeManagers<DataLoadManager, GameObjectPoolManager>();
        auto& pools = GameObjectPoolManager::Instance();
        pools.StartRoutine(pools.CreateDynamicPool());
        driver.RunUntil([&] { return pools.Pool(GameObjectPoolIds::Ui) != nullptr; }, 60);
        // A player who agreed to the terms long ago, so the store opens no terms popup over the screens.
        data.emplace("shared_ui");
        ES3Util::SaveConfig<int32_t>("agree", 1);
        auto player = std::make_unique<NetPlayerData>();
        player->name = "모험가";
        player->level = 1;
        // Past every tutorial, so no tutorial overlay covers the screens under test.
        player->tutorial_step_0 = player->tutorial_step_1 = -1;
        UserManager::CreateInstance();
        UserManager::Instance().PlayerData = std::move(player);
        // What the screens find, in the order the game's wiring makes them; the notifications read the loaded
        // tables. The world driver is made by the fixture that defines it, else with the main scene.
        MakeScreenManagers();
    }
    void TearDown() override {
        SceneController::Reset();
        UiTest::TearDown();
        data.reset();
    }

    NetPlayerData& Player() { return *UserManager::Instance().PlayerData; }

    std::optional<engine::testing::TempDataFolder> data;

    /// Loads the main scene, whose manager object carries the UI root with its canvas layers.
    MainUiController& LoadMainScene() {
        // The stage tab drives the idle field: a fixture that needs its own driver has made it by now. The default
        // driver's connection asks the server client each frame.
        if (GameManager::IsNull()) {
            test_support::MakeManagers<NetManager, NetRequestWatch>();
            GameManager::Create({});
        }
        MainUiController* root = LoadMainSceneFromTitle(driver);
        EXPECT_NE(root, nullptr);
        return *root;
    }

    /// Builds a content template by name at the scene root (a widget's own template).
    engine::SceneObject* Build(const std::string& name) {
        UIManager::TemplatePtr tmpl = Registry().LoadWindowUI(name);
        if (!tmpl) return nullptr;
        return engine::InstantiateTemplate(*tmpl, nullptr);
    }
};

} // namespace ui_test
