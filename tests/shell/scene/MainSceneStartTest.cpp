// The main scene's start task: the player's town is the town table's first row, and a main scene started first
// (without the title) restores the last player from the local cache.
#include "data/tables/StageTables.h"
#include "tests/support/PlayerFixture.h"

#include "data/tables/TableManager.h"
#include "shell/scene/SceneController.h"
#include "tests/support/SampleGame.h"

namespace {

class MainSceneStart : public PlayerFixture {
protected:
    void TearDown() override {
        SceneController::Reset();
        PlayerFixture::TearDown();
    }
};

TEST_F(MainSceneStart, StartedFirstItSetsTheTownAndRestoresTheLastPlayerFromTheCache) {
    UserManager& store = ApplyFixture();
    store.SetLastPid(7001);
    store.SavePlayerCache();
    store.ClearPlayerState();
    ASSERT_EQ(store.PlayerData, nullptr);
    WireGame(driver.App(), test_support::SampleGame());
    TableManager::Instance().Initialize();
    SceneController::LoadScene(SceneController::SCENE_TYPE::MainScene);
    driver.Frames(3);
    ASSERT_EQ(SceneController::CurrentSceneType(), SceneController::SCENE_TYPE::MainScene);
    EXPECT_EQ(UserManager::Instance().PlayerTownId, TableManager::Instance().TownTableData()->Infos.front().idx);
    ASSERT_NE(UserManager::Instance().PlayerData, nullptr) << "the cached player is back";
    EXPECT_EQ(UserManager::Instance().PlayerData->name, "테스터<b>");
}

} // namespace
