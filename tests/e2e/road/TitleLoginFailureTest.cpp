// End to end: a new device's title against a game server that fails the connect or the login in each way a real one can (no
// server, a silent one, a handshake cut short, an "enter" never answered, one answered with a cut-off or a refused
// reply) shows the failure's message with its retry; the retry, once the server list names the development
// server, runs the chain again to the login panel, and a guest then logs in for real.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/testing/TestDriver.h"
#include "engine/testing/UiProbe.h"
#include "engine/ui/Label.h"
#include "net/requests/NetRequestWatch.h"
#include "online/OnlineManager.h"
#include "shell/scene/SceneController.h"
#include "shell/scene/TitleSceneManager.h"
#include "tests/e2e/road/RoadSetup.h"
#include "tests/support/RawPeer.h"
#include "ui/framework/UiMessagePopupWindow.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using namespace road;
using test_support::PeerMode;
using test_support::RawPeer;
using STATE = TitleSceneManager::STATE_TYPE;

const std::string kMessage = "StaticCanvas/UiMessagePopupWindow/rootLayout/";
const std::string kFailureCreate = kTitle + "UiTitleCreateCharacterPopupwindow/rootLayout/";

/// One way the first server fails: its peer (none: nothing listens on the port), and which message that is.
struct FailureCase {
    const char* name;
    bool listening;
    PeerMode mode;
    const char* answer;
    bool connectFails;  // the connect fails (else the guest's "enter" does)
};

class TitleLoginFailure : public RoadTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    void SetUp() override {
        framePause = 2ms;
        PrepareRoadAndPictures("title_failure_e2e", "title");
    }
    void TearDown() override {
        if (driver) engine::ScreenSize::Set(engine::kPortraitWidth, engine::kPortraitHeight);
        RoadTest::TearDown();
    }
    /// The server list the content server hands out names only `port` on this machine.
    void ListServer(int port) {
        const fs::path file = tmp / "cdn/ServerInfo/ServerState.json";
        nlohmann::json state = nlohmann::json::parse(ReadFile(file));
        for (const char* list : {"AosInfos", "IosInfos"}) state[list] = {{{"Host", "127.0.0.1"}, {"Port", port}}};
        std::ofstream(file) << state.dump(2);
    }
    void StartRun() {
        driver = std::make_unique<engine::testing::TestDriver>();
        probe = std::make_unique<engine::testing::UiProbe>(*driver);
        GameStartupDef def = RoadGameDefinition(tmp);
        // The bounds a player waits through, shortened: a handshake within 1 s, a reply within 3 s.
        def.net.handshakeTimeoutMSec = 1000;
        WireRoadGame(driver->App(), tmp, def);
        NetRequestWatch::CreateInstance(NetRequestWatchDef{.replyTimeOutSeconds = 3});
        UsePortrait();
        SceneController::LoadScene(SceneController::SCENE_TYPE::IntroScene);
    }
    TitleSceneManager* Title() { return SceneController::GetTitleSceneManager(); }
    bool LoginPanelUp() {
        return Title() && Title()->CurrentState() == STATE::BIND_PLATFORM && Title()->IsLoginPanelShown();
    }
    /// The message box's text while it is open, else "".
    std::string OpenMessage() {
        if (!UiMessagePopupWindow::IsInstance()) return {};
        UiMessagePopupWindow* box = UiMessagePopupWindow::Instance();
        return box && box->IsOpen(false) ? box->TextMessage()->Text() : std::string();
    }
};

TEST_P(TitleLoginFailure, ShowsTheFailureWithARetryThatRunsTheChainAgainstTheNextServer) {
    const FailureCase& c = GetParam();
    std::unique_ptr<RawPeer> peer;
    int port = 0;
    {
        RawPeer gone(PeerMode::SILENT);
        port = gone.Port();
    }
    if (c.listening) {
        peer = std::make_unique<RawPeer>(c.mode, c.answer);
        port = peer->Port();
    }
    ListServer(port);
    StartRun();
    // A new device: the terms first, then the download, then the connect.
    ASSERT_TRUE(Run([&] { return probe->IsShown(kTerms + "_toggleTermsOfUse"); }, 30s)) << "no terms popup";
    ASSERT_TRUE(probe->Tap(kTerms + "_togglePrivacy")) << probe->LastError();
    ASSERT_TRUE(probe->Tap(kTerms + "_toggleTermsOfUse")) << probe->LastError();
    if (!c.connectFails) {
        ASSERT_TRUE(Run([&] { return LoginPanelUp(); }, 30s)) << "no login panel";
        ASSERT_TRUE(probe->Tap(kTitle + "_rectLogin/buttonGuestLogin")) << probe->LastError();
    }
    const std::string expected =
        c.connectFails ? std::string(OnlineManager::ConnectFailedMessage) : std::string(OnlineManager::LoginFailedMessage);
    ASSERT_TRUE(Run([&] { return !OpenMessage().empty(); }, 30s)) << "no failure shown";
    EXPECT_EQ(OpenMessage(), expected);
    EXPECT_EQ(probe->ReadLabel(kMessage + "buttons/objectOneButton/buttonOne/textButtonOk"), TitleSceneManager::RetryCaption);
    EXPECT_FALSE(probe->IsShown(kMessage + "buttons/objectTwoButton"));
    if (std::string(c.name) == "EnterRefused" || std::string(c.name) == "Silent") {
        Run([] { return false; }, 300ms);
        Shot(std::string("login-failure-") + (c.connectFails ? "connect" : "login") + "-portrait");
        UseLandscape();
        Run([] { return false; }, 300ms);
        Shot(std::string("login-failure-") + (c.connectFails ? "connect" : "login") + "-landscape");
        UsePortrait();
    }

    // The server list now names the development server: the retry reaches it and the chain runs to the panel.
    ListServer(server->ConnectorPort());
    ASSERT_TRUE(probe->Tap(kMessage + "buttons/objectOneButton/buttonOne")) << probe->LastError();
    ASSERT_TRUE(Run([&] { return LoginPanelUp(); }, 30s)) << "the retry did not reach the login panel";
    EXPECT_TRUE(OpenMessage().empty());
    if (std::string(c.name) != "EnterRefused") return;
    // And the guest logs in for real.
    ASSERT_TRUE(probe->Tap(kTitle + "_rectLogin/buttonGuestLogin")) << probe->LastError();
    ASSERT_TRUE(Run([&] { return probe->IsShown(kFailureCreate + "buttonCreateCharacter"); }, 20s));
    ASSERT_TRUE(probe->Tap(kFailureCreate + "buttonCreateCharacter")) << probe->LastError();
    ASSERT_TRUE(Run([&] { return OnlineManager::Instance().IsLogin() && Title()->CurrentState() == STATE::COMPLETE; }, 20s));
    EXPECT_TRUE(OpenMessage().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Servers, TitleLoginFailure,
    ::testing::Values(FailureCase{"NoServer", false, PeerMode::SILENT, "", true},
                      FailureCase{"Silent", true, PeerMode::SILENT, "", true},
                      FailureCase{"HalfHandshake", true, PeerMode::HALF_HANDSHAKE, "", true},
                      FailureCase{"EnterNeverAnswered", true, PeerMode::HANDSHAKE_ZERO_BEAT, "", false},
                      FailureCase{"EnterCutOff", true, PeerMode::ANSWER_EVERY_REQUEST, R"({"resultCode":1,"uid":)", false},
                      FailureCase{"EnterRefused", true, PeerMode::ANSWER_EVERY_REQUEST, R"({"resultCode":3})", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
