// End to end: the game wired as the client wires it, on the test driver, against the development server and its
// content server on loopback: a new device walks intro → title → consent → download → guest login → character
// creation → main scene; a second run logs straight in; action records reach the server and survive a server
// that goes away and comes back.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "core/log/LogManager.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiProbe.h"
#include "net/NetManager.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "player/record/GameRecorder.h"
#include "player/record/RecordUtil.h"
#include "shell/scene/SceneController.h"
#include "shell/scene/TitleSceneManager.h"
#include "shell/startup/GameStartup.h"
#include "tests/e2e/net/DevServer.h"
#include "tests/e2e/road/RoadSetup.h"
#include "tests/support/LogCapture.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using namespace road;

// The slash at the end lets a node's name be appended directly, so the probe gets one full path to
// a node in the character-creation popup.
const std::string kLoginCreate = kTitle + "UiTitleCreateCharacterPopupwindow/rootLayout/";

/// One device (its data folder) and one server instance shared by the runs of a test.
class LoginRoad : public RoadTest {
protected:
    // An assertion that fails inside PrepareRoadAndPictures returns from that helper alone, so
    // HasFatalFailure is asked before the server is used. A port above zero then shows that the
    // server has one to reach.
    void SetUp() override {
        framePause = std::chrono::milliseconds(2);
        PrepareRoadAndPictures("road_e2e", "road");
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_GT(server->HttpPort(), 0);
    }
    /// A new run of the game on the device's data folder (the previous run ended first).
    void StartRun() {
        // The order matters: the old game ends before a new driver exists, the probe is built on
        // the driver, and the app is wired before the intro scene loads. Because tmp is the same
        // folder for the whole test, an account stored by one run is there for the next.
        EndGame();
        driver = std::make_unique<engine::testing::TestDriver>();
        probe = std::make_unique<engine::testing::UiProbe>(*driver);
        WireRoadGame(driver->App(), tmp);
        renderer = MakeRenderer();
        SceneController::LoadScene(SceneController::SCENE_TYPE::IntroScene);
    }
    TitleSceneManager* Title() { return SceneController::GetTitleSceneManager(); }
    // False while no title scene manager exists, so a wait can poll this across scene loads
    // without a null access.
    bool InState(TitleSceneManager::STATE_TYPE state) { return Title() && Title()->CurrentState() == state; }
    // IsNull is asked first, so a poll made before the manager exists answers false and does not
    // reach for the instance.
    bool LoggedIn() { return !OnlineManager::IsNull() && OnlineManager::Instance().IsLogin(); }
    bool InMainScene() { return SceneController::CurrentSceneType() == SceneController::SCENE_TYPE::MainScene; }
    UserManager& Store() { return UserManager::Instance(); }
    // Looks at the current player's records alone, and an empty queue counts as true. A refused
    // record leaves the queue as well, so true means the server has answered, not that it
    // accepted. Acceptance is shown by the save count after Reload.
    bool NoRecordKept() {
        for (const auto& kept : GameRecorder::PendingRecords())
            if (kept.Pid == Store().Pid) return false;
        return true;
    }
    /// Asks for a fresh snapshot and waits for it (the "reload").
    void Reload() {
        bool applied = false;
        // Read before the marker overwrites it, because the failure message needs the old count.
        const int64_t before = Store().LastRecordCount();
        Store().PlayerData->save_count = -1;  // a marker the snapshot replaces
        OnlineManager::Instance().OnDataRefresh();
        // The wait ends when the count is something other than the -1 written above, which a
        // snapshot has to bring. PlayerData is tested as well, so the wait cannot end without
        // player data.
        applied = Run([&] { return Store().PlayerData && Store().LastRecordCount() != -1; }, 20s);
        ASSERT_TRUE(applied) << "no snapshot after the refresh (save count was " << before << ")";
    }
    /// Points the client at the server's current connector through the developer override and reconnects.
    void ReconnectToCurrentServer() {
        // The stream is a temporary that closes at the end of this statement, so both lines, host
        // and then port, are on disk before SetOnlineState runs. The port is asked for at call
        // time, so the file names the one the server reports now, after a Resume too.
        std::ofstream(tmp / "documents/alternativeServer.txt") << "127.0.0.1\n" << server->ConnectorPort() << "\n";
        OnlineManager::Instance().SetOnlineState();
    }
};

// Three runs share one data folder: a first login, a login from the stored account, and the
// separate client program. The player id found in the first is what the other two are compared
// with.
TEST_F(LoginRoad, ANewDeviceCreatesItsPlayerAndEntersTheMainSceneAndTheNextRunLogsStraightIn) {
    using STATE = TitleSceneManager::STATE_TYPE;
    int64_t pid = 0;
    {
        SCOPED_TRACE("first run");
        StartRun();
        ASSERT_TRUE(Run([&] { return probe->IsShown(kTerms + "_toggleTermsOfUse"); }, 30s)) << "no terms popup";
        // The popup was awaited through the other toggle, and both consents are given before the
        // login state is awaited.
        ASSERT_TRUE(probe->Tap(kTerms + "_togglePrivacy")) << probe->LastError();
        ASSERT_TRUE(probe->Tap(kTerms + "_toggleTermsOfUse")) << probe->LastError();
        // No account yet: after the download the title waits for a login choice.
        ASSERT_TRUE(Run([&] { return InState(STATE::BIND_PLATFORM) && Title()->IsLoginPanelShown(); }))
            << "state " << (Title() ? static_cast<int>(Title()->CurrentState()) : -1);
        Shot("title-login");
        ASSERT_TRUE(probe->Tap(kTitle + "_rectLogin/buttonGuestLogin")) << probe->LastError();
        // A guest account without players: the character-creation popup.
        ASSERT_TRUE(Run([&] { return probe->IsShown(kLoginCreate + "buttonCreateCharacter"); }, 20s)) << "no creation popup";
        // The account already exists here although no player does: guest login stores the Uid, and
        // the player comes with the next tap.
        EXPECT_NE(Store().Uid, 0) << "the guest account is stored";
        ASSERT_TRUE(probe->Tap(kLoginCreate + "buttonCreateCharacter")) << probe->LastError();
        // The session's login and the title's own state are separate, so both are awaited before
        // the touch prompt and the login panel are checked.
        ASSERT_TRUE(Run([&] { return LoggedIn() && InState(STATE::COMPLETE); }, 20s)) << "not logged in";
        EXPECT_TRUE(Title()->IsTouchPressShown());
        EXPECT_FALSE(Title()->IsLoginPanelShown());
        ASSERT_NE(Store().PlayerData, nullptr);
        pid = Store().Pid;
        EXPECT_EQ(Store().PlayerData->pid, pid);
        EXPECT_EQ(Store().PlayerData->name, OnlineManager::NewPlayerName);
        // The second run expects the new player's id from this same call, since by then the
        // account has a player to name.
        EXPECT_EQ(UserManager::GetSavedLastPid(), 0) << "the enter reply of a new account names no player yet";
        Shot("title-complete");
        ASSERT_TRUE(probe->Tap(kTitle + "_touchPress")) << probe->LastError();
        ASSERT_TRUE(Run([&] { return InMainScene(); }, 30s)) << "no main scene";
        // Ten frames of a thirtieth of a second give the main scene a third of a second of game
        // time before the picture is taken.
        driver->Frames(10, 1.0 / 30.0);
        Shot("main-after-login");
    }
    {
        SCOPED_TRACE("second run");
        StartRun();
        // The stored account logs in without a login panel or a creation popup, and loads the same player.
        bool panelSeen = false;
        ASSERT_TRUE(Run([&] {
            // Remembers a panel seen at any poll, so one that opens and closes again before the
            // login completes still fails the check below.
            panelSeen = panelSeen || (Title() && Title()->IsLoginPanelShown());
            return LoggedIn() && InState(STATE::COMPLETE);
        })) << "not logged in";
        EXPECT_FALSE(panelSeen);
        EXPECT_EQ(Store().Pid, pid);
        EXPECT_EQ(UserManager::GetSavedLastPid(), pid);
        ASSERT_TRUE(probe->Tap(kTitle + "_touchPress")) << probe->LastError();
        ASSERT_TRUE(Run([&] { return InMainScene(); }, 30s));
    }
    {
        SCOPED_TRACE("the client program on the same device");
        // The game in this process has to let go of the data folder before another process works
        // on it.
        EndGame();
        // Headless with a frame drawn to a file: the title after the login, at 30 frames a second for 6 seconds.
        const fs::path shot = evidence / "client-title-logged-in.png";
        // Single quotes keep paths with spaces whole in the shell. The key file is set in the
        // environment of this one command, and both output streams go to client.out, where the log
        // lines are searched for below.
        const std::string command = "CLIENT_KEY_FILE='" + (kSource / "content/keys/development.json").string() + "' '" +
                                    (kBinary / "client").string() + "' --frames 180 --data-dir '" + (tmp / "data").string() +
                                    "' --resources '" + (tmp / "res").string() + "' --screenshot '" + shot.string() +
                                    "' > '" + (tmp / "client.out").string() + "' 2>&1";
        // Blocks until the client ends. The result is a wait status, so WIFEXITED must hold before
        // the exit code means anything; a client killed by a signal fails here, with its output as
        // the message.
        const int status = std::system(command.c_str());
        const std::string out = ReadFile(tmp / "client.out");
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
        EXPECT_NE(out.find("scene loaded: IntroScene"), std::string::npos) << out;
        // The id in the log line ties the client's login to the player made in the first run, so
        // logging in as some other player would fail.
        EXPECT_NE(out.find("online: logged in, player " + std::to_string(pid) + " loaded"), std::string::npos) << out;
        EXPECT_TRUE(fs::exists(shot));
    }
}

// One run that stays on the title after the login. The blocks build on each other: the save count
// goes from the start value to plus one, then plus four, and the last block must end at plus four
// again.
TEST_F(LoginRoad, RecordsReachTheServerAndNoneIsLostWhileTheServerIsAway) {
    using STATE = TitleSceneManager::STATE_TYPE;
    StartRun();
    ASSERT_TRUE(Run([&] { return probe->IsShown(kTerms + "_toggleTermsOfUse"); }, 30s));
    ASSERT_TRUE(probe->Tap(kTerms + "_togglePrivacy"));
    ASSERT_TRUE(probe->Tap(kTerms + "_toggleTermsOfUse"));
    ASSERT_TRUE(Run([&] { return InState(STATE::BIND_PLATFORM); }));
    ASSERT_TRUE(probe->Tap(kTitle + "_rectLogin/buttonGuestLogin"));
    ASSERT_TRUE(Run([&] { return probe->IsShown(kLoginCreate + "buttonCreateCharacter"); }, 20s));
    ASSERT_TRUE(probe->Tap(kLoginCreate + "buttonCreateCharacter"));
    ASSERT_TRUE(Run([&] { return LoggedIn() && InState(STATE::COMPLETE); }, 20s));
    // Later checks are relative to these two values, so they do not depend on what a new player
    // starts with.
    const int64_t startCount = Store().LastRecordCount();
    const int64_t startGold = Store().PlayerData->gold;

    {
        SCOPED_TRACE("a stage clear is accepted and a reload shows its rewards");
        ASSERT_TRUE(RecordUtil::SetClearStageRecord(1, 30, 0));
        ASSERT_TRUE(Run([&] { return NoRecordKept(); }, 20s)) << "the verdict never came";
        Reload();
        // Reload has replaced the local count by now, so this is the server's count: one record,
        // one step.
        EXPECT_EQ(Store().LastRecordCount(), startCount + 1);
        EXPECT_EQ(Store().GetLastClearStageIndex(), 1);
        EXPECT_EQ(Store().PlayerData->gold, startGold + 600);
    }
    {
        SCOPED_TRACE("records made while the server is away are resent in order after it is back");
        server->Halt();
        // The records below must be made without a connection, so the client has to have noticed
        // the loss first.
        ASSERT_TRUE(Run([&] { return NetManager::Instance().ConnectionState() == NetConnectionStep::Disconnected; }, 20s));
        ASSERT_TRUE(RecordUtil::SetClearStageRecord(2, 60, 0));
        // A level-up between two stage clears makes the resend carry different kinds of record in
        // the order they were made.
        RecordUtil::SetRewardLevelUpRecord(2);
        ASSERT_TRUE(RecordUtil::SetClearStageRecord(3, 90, 0));
        // Reads the journal for this player, whereas NoRecordKept looks at the recorder's pending
        // list. Both have to be empty at the end of this block.
        EXPECT_EQ(GameRecorder::LoadPendingRecords(Store().Pid).size(), 3u) << "kept in the record journal";
        ASSERT_TRUE(server->Resume()) << server->Error();
        ReconnectToCurrentServer();
        ASSERT_TRUE(Run([&] { return NoRecordKept(); }, 30s)) << "kept records were not all accepted";
        Reload();
        // One record from the block before and three from this one make four; a lost or doubled
        // record would give another number.
        EXPECT_EQ(Store().LastRecordCount(), startCount + 4);
        EXPECT_EQ(Store().GetLastClearStageIndex(), 3);
        EXPECT_EQ(Store().PlayerData->level, 2);
        EXPECT_TRUE(GameRecorder::LoadPendingRecords(Store().Pid).empty());
    }
    {
        SCOPED_TRACE("a record with a wrong save count gets the server's verdict");
        LogCapture logs;
        // The local count becomes the start value plus nine while the server stays at plus four,
        // so the next record cannot match.
        Store().PlayerData->save_count += 5;
        RecordUtil::SetRewardLevelUpRecord(3);
        ASSERT_TRUE(Run([&] { return NoRecordKept(); }, 20s));
        // Expected, not asserted, so the log check and the reconnect still run if the connection
        // stays open.
        EXPECT_TRUE(Run([&] { return NetManager::Instance().ConnectionState() == NetConnectionStep::Disconnected; }, 10s))
            << "the refusal closes the connection";
        EXPECT_TRUE(logs.Contains("recordResult : ERR_SAVE_COUNT_ERROR//")) << "no refusal logged";
        ReconnectToCurrentServer();
        // The count has to fall from plus nine back to plus four, which shows that the server's
        // value replaced the shifted one and that the refused record was not counted.
        ASSERT_TRUE(Run([&] { return NetManager::Instance().ConnectionState() == NetConnectionStep::ConnectedToConnector &&
                                     Store().LastRecordCount() == startCount + 4; }, 30s))
            << "the reconnect reloads the server's save count";
        // The refused level-up to 3 left no trace: the level is still the one from the resent
        // records.
        EXPECT_EQ(Store().PlayerData->level, 2);
    }
}

} // namespace
