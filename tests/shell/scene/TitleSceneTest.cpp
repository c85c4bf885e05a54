// The title scene's screen: built from its layout, the manager's state shown by its objects, the login panel, the
// start tap, the progress label and the account reset, all driven through taps as a player would.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/environment/SystemEnvironment.h"
#include "core/resources/ResourceManager.h"
#include "core/save/CredentialStore.h"
#include "core/save/ES3Util.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/Preferences.h"
#include "engine/testing/TempDataFolder.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiProbe.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "net/NetManager.h"
#include "online/OnlineManager.h"
#include "shell/platform/PlatformManager.h"
#include "shell/scene/GameScenes.h"
#include "shell/scene/SceneController.h"
#include "core/coroutine/CoroutineManager.h"
#include "shell/scene/TitleSceneManager.h"
#include "shell/scene/TitleUiController.h"
#include "shell/startup/GameStartup.h"
#include "tests/support/SampleContent.h"
#include "tests/support/RawPeer.h"
#include "tests/support/SampleGame.h"
#include "ui/framework/UiMessagePopupWindow.h"

namespace {

namespace fs = std::filesystem;
using STATE = TitleSceneManager::STATE_TYPE;

// Both prefixes end in a slash so that a child's name can be appended directly. A lookup of the
// screen object itself has to cut that last character off.
const std::string kScreen = "TitleSceneManager/TitleScene/";
const std::string kMessage = "StaticCanvas/UiMessagePopupWindow/rootLayout/";

// Fixture for the title on a temporary data folder, with logged errors collected in a list. Tests
// load the scene through LoadTitle, act through the probe's taps or the manager's own methods, and
// mostly drive a frame before checking, because the login panel follows the state in a per-frame
// hook.
class TitleSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The temporary folder comes first, so that the agreement saved below and whatever the
        // wired game stores land in it.
        data.emplace("title_scene");
        base = data->Path();
        // The terms are agreed, so nothing covers the title in these cases.
        ES3Util::SaveConfig<int32_t>("agree", 1);
        // The handler captures this fixture, so its id is kept and TearDown removes it before the
        // fixture goes away. The text arrives as a view and is copied into the list.
        logId = engine::Log::AddHandler([this](std::string_view text, std::string_view, engine::LogType type) {
            if (type == engine::LogType::Error) errors.emplace_back(text);
        });
        WireGame(driver.App(), test_support::SampleGame());
    }
    // The folder is released last, after the controller is reset and the log handler is gone.
    void TearDown() override {
        SceneController::Reset();
        engine::Log::RemoveHandler(logId);
        data.reset();
    }

    TitleSceneManager* LoadTitle() {
        SceneController::LoadScene(SceneController::SCENE_TYPE::TitleScene);
        // The title's own steps are tested here; its connect task (the online facade's road, tested against the
        // development server) would find no content server and cover the screen with its failure message.
        CoroutineManager::Instance().Stop(TitleSceneManager::ConnectTaskName);
        // The connect task is stopped before this first frame, so it gets no frame of its own and
        // the state stays at CONNECT.
        driver.Frame();
        return SceneController::GetTitleSceneManager();
    }
    /// Connects the game-server client to the loopback `port` outside the login chain; whether it connected.
    bool ConnectTo(int port) {
        // Empty means no answer yet, which differs from an answer of false. Either answer ends the
        // loop, and running out of tries counts as not connected.
        std::optional<bool> connected;
        NetManager::Instance().ConnectToServer("127.0.0.1", port, [&connected](bool ok) { connected = ok; });
        // The connection uses a real loopback socket, so simulated frames alone are not enough:
        // each turn also sleeps 2 ms, which allows at least one second over 500 turns.
        for (int i = 0; i < 500 && !connected; ++i) {
            driver.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return connected.value_or(false);
    }
    // Gives the message box only while it is open, and null when none was made or it is closed, so
    // tests can use null to mean that no message is shown.
    UiMessagePopupWindow* OpenMessage() {
        if (!UiMessagePopupWindow::IsInstance()) return nullptr;
        UiMessagePopupWindow* box = UiMessagePopupWindow::Instance();
        return box && box->IsOpen(false) ? box : nullptr;
    }

    // The probe is built from the driver, so the driver must be declared before it. Members are
    // destroyed in reverse order, which also ends the probe first.
    engine::testing::TestDriver driver;
    engine::testing::UiProbe probe{driver};
    fs::path base;
    std::optional<engine::testing::TempDataFolder> data;
    std::vector<std::string> errors;
    int logId = 0;
};

TEST_F(TitleSceneTest, BuildsItsCanvasAndScreenAndShowsOnlyTheVersionLine) {
    TitleSceneManager* title = LoadTitle();
    ASSERT_NE(title, nullptr);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    engine::SceneObject& root = title->Owner();
    // The controller comes first on the manager's object, so the manager finds it when it is created.
    auto* controller = root.GetComponent<TitleUiController>();
    ASSERT_NE(controller, nullptr);
    // Both positions start one past the last component, so a controller that is not found fails
    // the comparison below.
    size_t controllerAt = root.ComponentCount(), managerAt = root.ComponentCount();
    for (size_t i = 0; i < root.ComponentCount(); ++i) {
        if (root.ComponentAt(i) == controller) controllerAt = i;
        if (root.ComponentAt(i) == title) managerAt = i;
    }
    EXPECT_LT(controllerAt, managerAt);
    ASSERT_NE(controller->TitleCanvas(), nullptr);
    // Without its trailing slash the prefix names the screen object itself, which must be the one
    // that carries the canvas.
    EXPECT_EQ(&controller->TitleCanvas()->Owner(), probe.Find(kScreen.substr(0, kScreen.size() - 1)));
    EXPECT_NE(controller->TitleCanvas()->Owner().GetComponent<engine::Canvas>(), nullptr);
    EXPECT_NE(controller->TitleCanvas()->Owner().GetComponent<engine::GraphicRaycaster>(), nullptr);

    // The content's settings run without bundles: straight to the tables, no bar, no panel, no start prompt.
    EXPECT_EQ(title->CurrentState(), STATE::CONNECT);
    const SystemEnvironment* environment = title->GetSystemEnvironment();
    ASSERT_NE(environment, nullptr);
    EXPECT_EQ(probe.ReadLabel(kScreen + "_textVersion"), environment->GetEnvironmentText());
    // A search backwards from position 0 can match only at the very start, so this tests for the
    // prefix.
    EXPECT_EQ(title->VersionText().rfind("Version : ", 0), 0u) << title->VersionText();
    EXPECT_TRUE(probe.IsShown(kScreen + "_textVersion"));
    EXPECT_FALSE(title->IsSliderShown());
    EXPECT_FALSE(probe.IsShown(kScreen + "_sliderLoading"));
    EXPECT_FALSE(probe.IsShown(kScreen + "_rectLogin"));
    EXPECT_FALSE(probe.IsShown(kScreen + "_touchPress"));
}

TEST_F(TitleSceneTest, WithoutItsLayoutTheStateMachineStillRuns) {
    // The resource folder holds the environment settings and nothing else. The environment
    // therefore loads as usual, while the layout is missing and must be reported as an error.
    const fs::path resources = base / "resources";
    fs::create_directories(resources / "ScriptableObject");
    fs::copy_file(fs::path(CLIENT_SOURCE_DIR) / "content/ScriptableObject/SystemEnvironment.json",
                  resources / "ScriptableObject/SystemEnvironment.json");
    test_support::ReplaceLoader(resources);
    TitleSceneManager* title = LoadTitle();
    ASSERT_NE(title, nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("TitleScene"), std::string::npos) << errors.front();
    EXPECT_EQ(title->CurrentState(), STATE::CONNECT);
    // These calls would each change something on the screen. With no screen built they must still
    // move the state, while the text reads as empty and the start prompt as not shown even in
    // COMPLETE.
    title->BindPlatform();
    title->OnDownloadProgress(0.5f);
    title->Complete();
    driver.Frame();
    EXPECT_EQ(title->CurrentState(), STATE::COMPLETE);
    EXPECT_EQ(title->DownloadText(), "");
    EXPECT_FALSE(title->IsTouchPressShown());
}

TEST_F(TitleSceneTest, TheLoginPanelIsUpExactlyWhileWaitingForALoginChoice) {
    TitleSceneManager* title = LoadTitle();
    ASSERT_NE(title, nullptr);
    // A server that takes the connection and never answers a request: the guest's "enter" stays in flight.
    test_support::RawPeer server(test_support::PeerMode::HANDSHAKE_ZERO_BEAT);
    // The connection is what lets the guest's request go out and stay pending. Without one the
    // client refuses it at once and a failure message covers the panel.
    ASSERT_TRUE(ConnectTo(server.Port()));
    title->BindPlatform();
    EXPECT_FALSE(title->IsLoginPanelShown()) << "the per-frame hook shows it";
    driver.Frame();
    EXPECT_TRUE(title->IsLoginPanelShown());
    EXPECT_TRUE(probe.IsShown(kScreen + "_rectLogin"));

    // Guest login sends "enter" and waits for its reply in the same state.
    ASSERT_TRUE(probe.Tap(kScreen + "_rectLogin/buttonGuestLogin")) << probe.LastError();
    driver.Frames(3);
    EXPECT_EQ(title->CurrentState(), STATE::BIND_PLATFORM);
    EXPECT_TRUE(title->IsLoginPanelShown());
    EXPECT_EQ(OpenMessage(), nullptr) << "an enter still waiting for its reply is no failure";
    // The game-service button starts the platform's sign-in.
    ASSERT_TRUE(probe.Tap(kScreen + "_rectLogin/buttonGoogleLogin")) << probe.LastError();
    EXPECT_TRUE(PlatformManager::Instance().IsWaiting());

    // One row of the table below: a call on the manager, the state it must lead to, and which of
    // the panel and the start prompt is then up. The lambdas capture nothing, so they convert to
    // plain function pointers.
    struct Step {
        const char* name;
        void (*call)(TitleSceneManager&);
        STATE state;
        bool panel, touch;
    };
    // The panel is up when the table starts, so Enter has to take it down and BindPlatform has to
    // bring it back. Only BIND_PLATFORM expects the panel and only COMPLETE expects the start
    // prompt.
    const Step steps[] = {
        {"Enter", [](TitleSceneManager& t) { t.Enter(42, "pw"); }, STATE::ENTER, false, false},
        {"BindPlatform", [](TitleSceneManager& t) { t.BindPlatform(); }, STATE::BIND_PLATFORM, true, false},
        {"LoadPlayer", [](TitleSceneManager& t) { t.LoadPlayer(); }, STATE::LOAD_PLAYER, false, false},
        {"Complete", [](TitleSceneManager& t) { t.Complete(); }, STATE::COMPLETE, false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.call(*title);
        // One frame lets the per-frame hook bring the screen in line with the new state.
        driver.Frame();
        EXPECT_EQ(title->CurrentState(), step.state);
        EXPECT_EQ(title->IsLoginPanelShown(), step.panel);
        EXPECT_EQ(title->IsTouchPressShown(), step.touch);
        EXPECT_FALSE(title->IsSliderShown());
    }
}

TEST_F(TitleSceneTest, ALoginFailureShowsItsMessageOverThePanelAndItsRetryRunsTheChainAgain) {
    TitleSceneManager* title = LoadTitle();
    ASSERT_NE(title, nullptr);
    // ConnectTo is deliberately left out here, so the tap below meets a client with no connection.
    title->BindPlatform();
    driver.Frame();
    // No connection: the guest's "enter" is refused by the client itself, which is a failed login.
    ASSERT_TRUE(probe.Tap(kScreen + "_rectLogin/buttonGuestLogin")) << probe.LastError();
    driver.Frames(3);
    UiMessagePopupWindow* box = OpenMessage();
    ASSERT_NE(box, nullptr) << "no failure shown";
    EXPECT_EQ(box->TextMessage()->Text(), OnlineManager::LoginFailedMessage);
    EXPECT_EQ(box->TextTitle()->Text(), OnlineManager::ErrorTitle);
    EXPECT_EQ(box->TextButtonOk()->Text(), TitleSceneManager::RetryCaption);
    EXPECT_FALSE(box->ObjectTwoButton()->ActiveSelf()) << "one button: nothing to do but retry";

    // The retry acts inside the tap: the state is back at CONNECT and the task is running before
    // another frame passes. The panel needs the next frame to go down.
    ASSERT_TRUE(probe.Tap(kMessage + "buttons/objectOneButton/buttonOne")) << probe.LastError();
    EXPECT_EQ(title->CurrentState(), STATE::CONNECT);
    // LoadTitle stopped an earlier task of the same name, so finding the name is not enough and
    // the entry must also be playing. Entries in the list may be null.
    bool connecting = false;
    for (const auto& item : CoroutineManager::Instance().Items())
        if (item && item->MethodName == TitleSceneManager::ConnectTaskName && item->IsPlay()) connecting = true;
    EXPECT_TRUE(connecting) << "the connect task runs again from the server-state document";
    driver.Frame();
    EXPECT_FALSE(title->IsLoginPanelShown()) << "the panel is down while the chain runs";
}

TEST_F(TitleSceneTest, CompleteHidesTheProgressBarAndShowsTheStartPrompt) {
    TitleSceneManager* title = LoadTitle();
    ASSERT_NE(title, nullptr);
    // Progress is reported up to the whole first, so the bar has been in use by the time Complete
    // is called.
    title->OnDownloadProgress(1.0f);
    title->Complete();
    driver.Frame();
    EXPECT_FALSE(title->IsSliderShown());
    EXPECT_TRUE(probe.IsShown(kScreen + "_touchPress"));
    EXPECT_FALSE(probe.ReadLabel(kScreen + "_touchPress/textTouchPress").empty());
}

TEST_F(TitleSceneTest, ATapBeforeTheFacadeReportsALoginLoadsNothing) {
    TitleSceneManager* title = LoadTitle();
    ASSERT_NE(title, nullptr);
    title->Complete();
    driver.Frame();
    // Two taps show that the first one does not arm the second. Three frames after each leave room
    // for an asynchronous load, which would complete at the end of the next frame.
    for (int tap = 0; tap < 2; ++tap) {
        ASSERT_TRUE(probe.Tap(kScreen + "_touchPress")) << probe.LastError();
        driver.Frames(3);
    }
    EXPECT_EQ(driver.App().Scenes().ActiveScene().Name(), "TitleScene");
    // The same manager pointer shows that the title was not loaded again either.
    EXPECT_EQ(SceneController::GetTitleSceneManager(), title);
}

// A reported value with the label and bar it must produce. The value may lie outside 0 to 1 or be
// no number, but the expected bar always lies within that range.
struct ProgressCase {
    const char* name;
    float value;
    const char* label;
    float bar;
};

// Takes the title fixture as it is and adds the case as a parameter, so each value runs on a
// freshly loaded title.
class TitleProgressTest : public TitleSceneTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(TitleProgressTest, TheLabelShowsTheWholePercentageAndTheBarTheValue) {
    const ProgressCase& c = GetParam();
    TitleSceneManager* title = LoadTitle();
    ASSERT_NE(title, nullptr);
    // No frame is driven before the checks, so the call itself has to update both label and bar.
    title->OnDownloadProgress(c.value);
    EXPECT_EQ(title->DownloadText(), c.label);
    EXPECT_EQ(probe.ReadLabel(kScreen + "_sliderLoading/_textDownload"), c.label);
    EXPECT_FLOAT_EQ(title->SliderValue(), c.bar);
}

// The percentage is cut, not rounded: 0.999 gives 99.9 and shows 99%, so 100% appears only at the
// whole. Values outside the range are held to it, 1.7 becoming 1.0 and -0.3 becoming 0.0. A NaN
// compares false with every bound and would slip through a plain range check, so it has its own
// case and counts as nothing. The last argument names each test after its case, so those names
// must stay unique.
INSTANTIATE_TEST_SUITE_P(
    Values, TitleProgressTest,
    ::testing::Values(ProgressCase{"Whole", 1.0f, "100%", 1.0f}, ProgressCase{"JustBelowWhole", 0.999f, "99%", 0.999f},
                      ProgressCase{"Half", 0.5f, "50%", 0.5f}, ProgressCase{"Nothing", 0.0f, "0%", 0.0f},
                      ProgressCase{"AboveWhole", 1.7f, "100%", 1.0f}, ProgressCase{"Negative", -0.3f, "0%", 0.0f},
                      ProgressCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), "0%", 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// The seeded data falls in two groups. The configuration file, the stored password and the bundle
// list must go, while the editor file, the subfolder and the preferences must stay.
TEST_F(TitleSceneTest, ResetAsksFirstThenDeletesTheLocalAccountAndQuits) {
    TitleSceneManager* title = LoadTitle();
    ASSERT_NE(title, nullptr);
    const fs::path persistent = engine::DataFolders::Persistent();
    ES3Util::SaveConfig<int64_t>("uid", 77);
    ASSERT_TRUE(CredentialStore::Write("account_pw", "secret"));
    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // on disk before any button is tapped.
    std::ofstream(persistent / "AssetBundleData.txt") << "AssetBundleData/1\n";
    std::ofstream(persistent / "LocalEditorInfo.json") << "{}";
    fs::create_directories(persistent / "kept");
    std::ofstream(persistent / "kept/inner.txt") << "inner";
    engine::Preferences::SetInt("BGM_Volume", 1);
    // Saving puts the preferences file on disk, without which the later check that it survived
    // would have nothing to find.
    ASSERT_TRUE(engine::Preferences::Save());

    ASSERT_TRUE(probe.Tap(kScreen + "buttonResetAccount")) << probe.LastError();
    UiMessagePopupWindow* box = OpenMessage();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->TextMessage()->Text(), TitleSceneManager::ResetWarningText);
    EXPECT_EQ(box->TextTitle()->Text(), TitleSceneManager::ResetTitle);
    EXPECT_TRUE(box->ObjectTwoButton()->ActiveSelf());
    // Cancelling leaves everything in place.
    ASSERT_TRUE(probe.Tap(kMessage + "buttons/objectTwoButton/buttonTwo")) << probe.LastError();
    EXPECT_TRUE(fs::exists(ES3Util::ConfigFile()));
    EXPECT_EQ(CredentialStore::Read("account_pw"), "secret");
    EXPECT_FALSE(driver.App().QuitRequested());

    // Cancelling closed the question, so it has to be asked again before it can be confirmed.
    ASSERT_TRUE(probe.Tap(kScreen + "buttonResetAccount")) << probe.LastError();
    ASSERT_NE(OpenMessage(), nullptr);
    ASSERT_TRUE(probe.Tap(kMessage + "buttons/objectOneButton/buttonOne")) << probe.LastError();
    // The files are gone as soon as the confirming tap returns, with no frame in between. A
    // credential that is no longer stored reads as an empty string.
    EXPECT_FALSE(fs::exists(ES3Util::ConfigFile()));
    EXPECT_FALSE(fs::exists(persistent / "AssetBundleData.txt"));
    EXPECT_EQ(CredentialStore::Read("account_pw"), "");
    EXPECT_TRUE(fs::exists(persistent / "LocalEditorInfo.json"));
    EXPECT_TRUE(fs::exists(persistent / "kept/inner.txt")) << "subfolders are not touched";
    EXPECT_TRUE(fs::exists(engine::Preferences::File())) << "stored preferences are not touched";
    // Confirming opens a second message, so the box is fetched again. It has one button, and the
    // quit is requested only once that is tapped, not by the deletion itself.
    box = OpenMessage();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->TextMessage()->Text(), TitleSceneManager::ResetQuitText);
    EXPECT_FALSE(box->ObjectTwoButton()->ActiveSelf());
    EXPECT_FALSE(driver.App().QuitRequested());
    ASSERT_TRUE(probe.Tap(kMessage + "buttons/objectOneButton/buttonOne")) << probe.LastError();
    EXPECT_TRUE(driver.App().QuitRequested());
}

} // namespace
