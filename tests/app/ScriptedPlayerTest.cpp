// The scripted player of headless play: its stepping rules over a small screen, and the client's road from a
// first run (terms, then the download question) to the title's connect step over real loopback HTTP.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/client/ScriptedPlayer.h"
#include "core/save/ES3Util.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestDriver.h"
#include "engine/web/Reachability.h"
#include "shell/scene/SceneController.h"
#include "shell/scene/TitleSceneManager.h"
#include "shell/startup/GameStartup.h"
#include "tests/support/CdnContent.h"
#include "tests/support/CdnServer.h"

namespace {

using engine::testing::UiProbe;

// A step over a flag instead of a widget: the rules of stepping, not hit testing.
struct Flags {
    bool first = false;
    bool second = false;
};

std::vector<ScriptedPlayer::Step> TwoSteps(Flags& shown, std::vector<std::string>& acted) {
    auto step = [&](const char* name, bool& flag) {
        return ScriptedPlayer::Step{name, [&flag](const UiProbe&) { return flag; }, [&acted, name](UiProbe&) {
                                        acted.push_back(name);
                                        return true;
                                    }};
    };
    return {step("first", shown.first), step("second", shown.second)};
}

TEST(ScriptedPlayer, AStepActsOnceItsScreenHasStoodForTheDwellAndAgainOnlyAfterItCameBack) {
    engine::testing::TestDriver driver;
    Flags shown;
    std::vector<std::string> acted;
    ScriptedPlayer player(driver.App(), TwoSteps(shown, acted), 1.0);
    player.Tick(0.0);
    EXPECT_TRUE(acted.empty()) << "nothing is up";
    shown.first = true;
    player.Tick(1.0);
    player.Tick(1.5);
    EXPECT_TRUE(acted.empty()) << "up for half the dwell";
    player.Tick(2.0);
    player.Tick(5.0);
    EXPECT_EQ(acted, (std::vector<std::string>{"first"})) << "still up after acting: no second tap";
    shown.first = false;
    player.Tick(6.0);
    shown.first = true;
    player.Tick(6.5);
    player.Tick(7.0);
    EXPECT_EQ(acted.size(), 1u) << "back, but not for the dwell yet";
    player.Tick(7.5);
    EXPECT_EQ(acted, (std::vector<std::string>{"first", "first"})) << "gone and back: acts again";
}

TEST(ScriptedPlayer, OneStepActsPerCheckInTheOrderOfTheRoad) {
    engine::testing::TestDriver driver;
    Flags shown{true, true};
    std::vector<std::string> acted;
    ScriptedPlayer player(driver.App(), TwoSteps(shown, acted), 0.0);
    player.Tick(0.0);
    EXPECT_EQ(acted, (std::vector<std::string>{"first"}));
    player.Tick(0.1);
    EXPECT_EQ(acted, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(player.Done(), acted);
}

TEST(ScriptedPlayer, OnAFirstRunTheRoadAcceptsTheTermsAndTheDownloadAndReachesTheConnectStep) {
    const auto root = std::filesystem::temp_directory_path() / ("scripted-player-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    test_support::CdnServer server;
    test_support::CdnContent content(root / "work");
    engine::testing::TestDriver driver;
    engine::DataFolders::SetBase(root / "data");
    engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // No archive: every bundle is asked for, so the download question comes up.
    server.Put("/CDN/AssetBundleData.txt", content.Manifest(2));
    for (const auto& b : content.Bundles()) server.Put("/CDN/" + b.name, b.bytes);
    WireGame(driver.App(), GameStartupDef{content.Resources(server.BaseUrl())});
    std::filesystem::remove(ES3Util::ConfigFile());

    ScriptedPlayer player(driver.App(), ScriptedPlayer::Road(), 0.2);
    SceneController::LoadScene(SceneController::SCENE_TYPE::TitleScene);
    const bool connected = driver.RunUntil([&] {
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        player.Tick(driver.Clock().NowSeconds());
        TitleSceneManager* title = SceneController::GetTitleSceneManager();
        return title && title->CurrentState() == TitleSceneManager::STATE_TYPE::CONNECT;
    }, 5000);
    EXPECT_TRUE(connected);
    EXPECT_EQ(player.Done(), (std::vector<std::string>{"accepts the terms", "agrees to the download"}));
    for (const auto& b : content.Bundles()) EXPECT_EQ(server.CountRequests("/CDN/" + b.name), 1u) << b.name;
    std::filesystem::remove_all(root);
}

} // namespace
