// The debug report names the signed-in player: account id, nickname and, in the main scene, the current stage.
#include "tests/support/PlayerFixture.h"

#include <chrono>
#include <thread>

#include "core/log/LogManager.h"
#include "engine/web/WebRequest.h"
#include "shell/scene/SceneController.h"
#include "shell/startup/GameStartup.h"
#include "tests/support/ReportServer.h"

namespace {

// Takes a log through the whole path from SendWebLog to a local report server: the cached settings
// asset carries that server's address, so Report can read the posted record back as JSON.
class DebugReportIdentity : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // The shell's reporter names the player; the reporter alone (core) knows nobody.
        LogManager::CreateInstance(ShellLogDefinition());
        ResourceManager::Instance().Remove(ResourceManager::SettingsAssetName);
        // This settings asset must be cached before a test sends its first log, because its
        // DebugReportServerURL is what points the report at the test server.
        ResourceManager::Instance().Cached(
            ResourceManager::SettingsAssetName,
            std::make_shared<engine::Asset>("SystemEnvironment", engine::AssetKind::Template,
                                            R"({"ClientVersionInfo":"1.7.31.3","DebugReportServerURL":")" +
                                                server.Url() + "\"}",
                                            "identity"));
    }
    void TearDown() override {
        // The asset names a server that ends with this test, and the scene type is static, so both
        // would otherwise carry over into the next test.
        ResourceManager::Instance().Remove(ResourceManager::SettingsAssetName);
        SceneController::Reset();
        PlayerFixture::TearDown();
    }
    /// Sends one web log and returns its debug record.
    nlohmann::json Report(const std::string& text) {
        const size_t before = server.Posts().size();
        LogManager::Instance().SendWebLog(text);
        // Waits for the new post and for the end of all requests; the short sleep gives other
        // threads time to run between checks.
        EXPECT_TRUE(driver.RunUntil([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return server.Posts().size() > before && engine::WebRequest::ActiveCount() == 0;
        }, 3000));
        const auto posts = server.Posts();
        // A failed wait does not end this function, so without the check an older post could be
        // parsed as the new one. The nullptr becomes a JSON null, which the tests assert on before
        // reading fields.
        if (posts.size() <= before) return nullptr;
        return nlohmann::json::parse(posts.back().at(4).second);
    }

    // As a member it is built before SetUp, which needs its address, and destroyed after TearDown.
    test_support::ReportServer server;
};

// The same player reports from both scenes, so only the scene can change the stage. The numeric
// Uid arrives as text, and the nickname keeps its angle brackets.
TEST_F(DebugReportIdentity, NamesThePlayerAndTheStageOnlyInTheMainScene) {
    UserManager& s = ApplyFixture();
    s.Uid = 9001;
    const struct {
        SceneController::SCENE_TYPE scene;
        const char* text;
        nlohmann::json stage;
    } cases[] = {
        {SceneController::SCENE_TYPE::TitleScene, "identity in the title", nullptr},
        {SceneController::SCENE_TYPE::MainScene, "identity in the main scene", "3"}, // stages 1 and 2 cleared
    };
    for (const auto& c : cases) {
        SceneController::SetSceneType(c.scene);
        const nlohmann::json record = Report(c.text);
        ASSERT_FALSE(record.is_null()) << c.text;
        EXPECT_EQ(record["Uid"], "9001") << c.text;
        EXPECT_EQ(record["Nickname"], "테스터<b>") << c.text;
        EXPECT_EQ(record["CurrentStage"], c.stage) << c.text;
    }
}

TEST_F(DebugReportIdentity, WithoutAPlayerRecordTheReportIsAnonymous) {
    UserManager::CreateInstance();
    UserManager::Instance().ClearPlayerState();
    // A loaded player would have a stage in the main scene, so the null stage below comes from the
    // missing player record.
    SceneController::SetSceneType(SceneController::SCENE_TYPE::MainScene);
    const nlohmann::json record = Report("identity without a player");
    ASSERT_FALSE(record.is_null());
    EXPECT_EQ(record["Uid"], "0");
    EXPECT_EQ(record["Nickname"], "");
    EXPECT_TRUE(record["CurrentStage"].is_null());
}

} // namespace
