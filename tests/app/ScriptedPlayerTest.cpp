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

// A step over a text instead of a widget: the rules of stepping, not hit testing. Empty is "not up"; an act
// fails while `failing` is set.
struct Screens {
    // The test rewrites these strings between ticks. A step reads its string on each look, so a
    // change is seen at the next tick that looks.
    std::string first;
    std::string second;
    bool failing = false;
};

// The returned steps keep references to both arguments, so the tests declare `shown` and `acted`
// before the player and those outlive it.
std::vector<ScriptedPlayer::Step> TwoSteps(Screens& shown, std::vector<std::string>& acted) {
    // The inner lambdas bind to the string inside `Screens`, not to this helper's parameter, so
    // they stay valid after the helper returns; `name` is a copied pointer to a literal.
    auto step = [&](const char* name, std::string& what) {
        return ScriptedPlayer::Step{name, [&what](UiProbe&) { return what; },
                                    [&acted, &shown, name](UiProbe&, const std::string& on) {
                                        // Logged before the result is given, so a failed attempt
                                        // counts too; the first step acting on "a" leaves
                                        // "first:a".
                                        acted.push_back(std::string(name) + ":" + on);
                                        return !shown.failing;
                                    }};
    };
    return {step("first", shown.first), step("second", shown.second)};
}

TEST(ScriptedPlayer, AStepActsOnceWhatItShowsHasStoodForTheDwellAndAgainOnlyAfterItCameBackOrChanged) {
    engine::testing::TestDriver driver;
    Screens shown;
    std::vector<std::string> acted;
    ScriptedPlayer player(driver.App(), TwoSteps(shown, acted), 1.0);
    player.Tick(0.0);
    EXPECT_TRUE(acted.empty()) << "nothing is up";
    shown.first = "speech 1";
    // The text is first seen here, which starts the dwell: 1.5 is only half a second in, and 2.0
    // is the first tick a full second later.
    player.Tick(1.0);
    player.Tick(1.5);
    EXPECT_TRUE(acted.empty()) << "up for half the dwell";
    player.Tick(2.0);
    player.Tick(5.0);
    EXPECT_EQ(acted, (std::vector<std::string>{"first:speech 1"})) << "still up after acting: no second tap";
    shown.first.clear();
    // This tick has to see the empty text. Without it the same words would look as if they had
    // stood there all along, and no second act would follow.
    player.Tick(6.0);
    shown.first = "speech 1";
    player.Tick(6.5);
    player.Tick(7.0);
    EXPECT_EQ(acted.size(), 1u) << "back, but not for the dwell yet";
    // Seen again at 6.5, so the dwell of 1.0 ends at 7.5.
    player.Tick(7.5);
    EXPECT_EQ(acted.back(), "first:speech 1") << "gone and back: acts again";
    shown.first = "speech 2";
    // Here the text is replaced with no empty tick between. The change alone restarts the dwell at
    // 8.0, and the act comes at 9.0.
    player.Tick(8.0);
    EXPECT_EQ(acted.size(), 2u) << "the next speech in the same place waits for its own dwell";
    player.Tick(9.0);
    EXPECT_EQ(acted, (std::vector<std::string>{"first:speech 1", "first:speech 1", "first:speech 2"}));
}

TEST(ScriptedPlayer, OneStepActsPerCheckInTheOrderOfTheRoad) {
    engine::testing::TestDriver driver;
    Screens shown{"a", "b"};
    std::vector<std::string> acted;
    // With a dwell of zero a step may act on the very tick that first sees it, so only the
    // one-act-per-tick rule holds the second step back.
    ScriptedPlayer player(driver.App(), TwoSteps(shown, acted), 0.0);
    player.Tick(0.0);
    EXPECT_EQ(acted, (std::vector<std::string>{"first:a"}));
    // The first step is still up but has already acted on "a", so it no longer blocks the one
    // after it.
    player.Tick(0.1);
    EXPECT_EQ(acted, (std::vector<std::string>{"first:a", "second:b"}));
    EXPECT_EQ(player.Done(), (std::vector<std::string>{"first", "second"}));
}

TEST(ScriptedPlayer, AnActThatFailsIsTriedAgainAfterEachDwellAFewTimesThenLeftAlone) {
    engine::testing::TestDriver driver;
    Screens shown{"a", ""};
    shown.failing = true;
    std::vector<std::string> acted;
    ScriptedPlayer player(driver.App(), TwoSteps(shown, acted), 1.0);
    // First seen at 0, so the tries fall at 1, 2, 3 and 4; the ticks from 5 to 10 add nothing to
    // the log.
    for (int second = 0; second <= 10; ++second) player.Tick(second);
    EXPECT_EQ(acted.size(), 4u) << "tried at 1, 2, 3 and 4 seconds, then given up";
    EXPECT_TRUE(player.Done().empty()) << "a failed act is not done";
    // New text clears the count of failures as well as the dwell: "b" is seen at 11 and acted on
    // at 12.
    shown.first = "b";
    shown.failing = false;
    player.Tick(11.0);
    player.Tick(12.0);
    EXPECT_EQ(acted.back(), "first:b") << "what it shows changed: a new try";
    EXPECT_EQ(player.Done(), (std::vector<std::string>{"first"}));
}

TEST(ScriptedPlayer, OnAFirstRunTheRoadAcceptsTheTermsAndTheDownloadAndReachesTheConnectStep) {
    // The process id keeps runs going on at the same time out of each other's folders.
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
    // The save file is removed after the data folder is set, so the path belongs to this test; a
    // file that is already absent is no error.
    std::filesystem::remove(ES3Util::ConfigFile());

    ScriptedPlayer player(driver.App(), ScriptedPlayer::Road(), 0.2);
    SceneController::LoadScene(SceneController::SCENE_TYPE::TitleScene);
    const bool connected = driver.RunUntil([&] {
        // The downloads take real time while the driver steps its own clock, so each round gives
        // the HTTP side a moment to move on.
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        // The player's dwell of 0.2 is measured on the driver's clock, not on the wall clock.
        player.Tick(driver.Clock().NowSeconds());
        // There may be no title manager while the scene is still loading, hence the null check
        // before its state is read.
        TitleSceneManager* title = SceneController::GetTitleSceneManager();
        return title && title->CurrentState() == TitleSceneManager::STATE_TYPE::CONNECT;
    }, 5000);
    EXPECT_TRUE(connected);
    EXPECT_EQ(player.Done(), (std::vector<std::string>{"accepts the terms", "agrees to the download"}));
    // Exactly one request per bundle: none was skipped, and none was fetched twice.
    for (const auto& b : content.Bundles()) EXPECT_EQ(server.CountRequests("/CDN/" + b.name), 1u) << b.name;
    std::filesystem::remove_all(root);
}

} // namespace
