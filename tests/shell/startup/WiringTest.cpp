// The game's wiring makes every manager the run finds, before anything asks for one; the managers whose creation
// reads the loaded tables, the environment or the player's consent are made by the title on its way to the server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/singleton/SingletonRoot.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/TempDataFolder.h"
#include "engine/testing/TestDriver.h"
#include "player/UserManager.h"
#include "shell/scene/SceneController.h"
#include "shell/scene/TitleSceneManager.h"
#include "shell/startup/GameStartup.h"
#include "tests/support/SampleGame.h"

namespace {

/// Of `names`, those with no manager object under the manager root (each is named after its class).
std::vector<std::string> Unmade(engine::testing::TestDriver& driver, const std::vector<std::string>& names) {
    std::vector<std::string> unmade;
    for (const std::string& name : names)
        if (!driver.Find(std::string(SingletonRoot::SingletonRootName) + "/" + name)) unmade.push_back(name);
    return unmade;
}

TEST(GameWiring, MakesEveryManagerTheRunFindsAndTheTitleMakesThePlayersOnes) {
    engine::testing::TestDriver driver;
    engine::testing::TempDataFolder data("game_wiring");
    WireGame(driver.App(), test_support::SampleGame());

    const std::vector<std::string> wired{
        "ResourceManager",     "AssetBundleManager", "TableManager",         "LogManager",
        "CoroutineManager",    "TimeManager",        "NetManager",           "NetRequestWatch",
        "DataLoadManager",     "SoundManager",      "AtlasManager",
        "OrientationManager",  "OrientationChangeHandler", "UIManager",      "UiEventManager",
        "UiHeaderStack",       "AssetBundleDownload", "PlatformManager",     "OnlineManager",
        "BattlePassManager",  "GameEventManager",     "DelayActionManager",
        "VisualCostumeManager", "GameManager",       "GameRandomManager",    "TutorialManager",
    };
    EXPECT_EQ(Unmade(driver, wired), std::vector<std::string>{});
    // Their creation asks for consent on the title's popups or reads the tables or the environment, which are not
    // loaded yet.
    const std::vector<std::string> later{"UserManager", "NotificationManager", "ChattingManager", "QuestManager"};
    EXPECT_EQ(Unmade(driver, later), later);

    UserManager::SaveAgree(1);
    SceneController::LoadScene(SceneController::SCENE_TYPE::TitleScene);
    ASSERT_TRUE(driver.RunUntil([] {
        const TitleSceneManager* title = SceneController::GetTitleSceneManager();
        return title && title->CurrentState() >= TitleSceneManager::STATE_TYPE::CONNECT;
    }, 60));
    EXPECT_EQ(Unmade(driver, {"NotificationManager", "ChattingManager"}), std::vector<std::string>{});
}

} // namespace
