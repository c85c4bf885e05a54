// End to end: the real pack builds a CDN folder, the development CDN serves it, and the real client's title scene
// downloads, patches and loads everything up to the login step: once as the client program, once in this process
// with the terms consent and the download prompt answered by taps.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>
#include "tests/support/BundleResources.h"

#include "core/resources/AssetBundleManager.h"
#include "core/resources/ResourceManager.h"
#include "data/tables/TableManager.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiProbe.h"
#include "engine/web/Reachability.h"
#include "player/UserManager.h"
#include "shell/bundle/AssetBundlePatcher.h"
#include "shell/scene/GameScenes.h"
#include "shell/scene/SceneController.h"
#include "shell/scene/TitleSceneManager.h"
#include "shell/startup/GameStartup.h"
#include "tests/support/ChildProcess.h"
#include "ui/framework/UiMessagePopupWindow.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using test_support::Child;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const fs::path kAssetSource = CLIENT_SOURCE_DIR;
const fs::path kAssetBinary = CLIENT_BINARY_DIR;
constexpr const char* kConnectLine = "title state CONNECT: 86 of 86 tables loaded whole; ";

class AssetDelivery : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "asset_e2e_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        tmp = pattern;
    }
    void TearDown() override {
        server.reset();
        std::error_code ec;
        fs::remove_all(tmp, ec);
    }

    void Pack(const fs::path& tables) {
        Child pack({(kAssetBinary / "pack").string(), "--cdn", (tmp / "cdn").string(), "--tables", tables.string(),
                    "--content", (kAssetSource / "content").string()},
                   tmp, tmp / "pack.out");
        ASSERT_TRUE(pack.Started());
        ASSERT_EQ(pack.Wait(60s), 0) << pack.Output();
    }

    /// Starts the CDN on a port of its own choosing and returns that port.
    int StartCdn() {
        server = std::make_unique<Child>(
            std::vector<std::string>{"node", (kAssetSource / "devserver/http/server.js").string(), "--root",
                                     (tmp / "cdn").string(), "--report-log", (tmp / "report.log").string(),
                                     "--access-log", (tmp / "access.log").string()},
            tmp, tmp / "server.out");
        if (!server->WaitForOutput("\n", 20s)) return 0;
        const std::string out = server->Output();
        const auto at = out.find("http=");
        return at == std::string::npos ? 0 : std::atoi(out.c_str() + at + 5);
    }

    /// The client's resources: every content folder but the tables (they must come out of the downloaded
    /// bundle) and the settings, which point at the CDN with bundles on.
    void WriteResources(int port) {
        test_support::WriteBundleResources(tmp / "res", port);
    }

    /// Stores the player's consent to the terms the way the terms popup does, so the title goes on downloading.
    void SeedConsent() {
        engine::testing::TestDriver run; // the consent is written through the stores of a run
        engine::DataFolders::SetBase(tmp / "data");
        UserManager::SaveAgree(1);
    }

    /// Runs the client until the title has reached the login step; returns its log.
    std::string RunClientToLogin() {
        const fs::path output = tmp / ("client" + std::to_string(++clientRuns) + ".out");
        Child client({(kAssetBinary / "client").string(), "--headless", "--frames", "3000", "--data-dir",
                      (tmp / "data").string(), "--resources", (tmp / "res").string()},
                     tmp, output);
        EXPECT_TRUE(client.Started());
        const bool reached = client.WaitForOutput(kConnectLine, 90s);
        // The title waits at the login step from here on; nothing more to see.
        const std::optional<int> ended = client.Wait(0ms);
        client.Kill();
        EXPECT_TRUE(reached) << client.Output();
        EXPECT_FALSE(ended.has_value()) << "the client ended before the login step (" << ended.value_or(-1) << ")\n"
                                        << client.Output();
        return client.Output();
    }

    size_t Count(const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

    fs::path tmp;
    std::unique_ptr<Child> server;
    int clientRuns = 0;
};

TEST_F(AssetDelivery, FirstInstallDownloadsAndLoadsEverythingAndARestartOnlyChecksTheManifest) {
    Pack(kAssetSource / "content/tables");
    const int port = StartCdn();
    ASSERT_GT(port, 0) << server->Output();
    WriteResources(port);
    SeedConsent();
    const fs::path persistent = tmp / "data/persistent";

    // First start: the archive and the manifest; the bundle comes out of the archive.
    {
        SCOPED_TRACE("first install");
        const std::string log = RunClientToLogin();
        EXPECT_NE(log.find("scene loaded: TitleScene"), std::string::npos);
        EXPECT_EQ(log.find("missing"), std::string::npos) << log;
        const std::string access = ReadFile(tmp / "access.log");
        EXPECT_EQ(Count(access, "200 /CDN/AssetBundleData.zip"), 1u) << access;
        EXPECT_EQ(Count(access, "200 /CDN/AssetBundleData.txt"), 1u) << access;
        EXPECT_EQ(Count(access, "404 "), 0u) << access;
        EXPECT_TRUE(ReadFile(persistent / "tablescriptableobject.6.0.bundle") ==
                    ReadFile(tmp / "cdn/CDN/tablescriptableobject.6.0.bundle"))
            << "the installed bundle differs from the server's";
        EXPECT_EQ(ReadFile(persistent / "AssetBundleData.txt"), ReadFile(tmp / "cdn/CDN/AssetBundleData.txt"));
    }

    // The next start with nothing changed: only the manifest is fetched, the archive is not taken again and no
    // download prompt stands in the way of the login step.
    {
        SCOPED_TRACE("second start");
        const std::string log = RunClientToLogin();
        EXPECT_EQ(log.find("missing"), std::string::npos) << log;
        const std::string access = ReadFile(tmp / "access.log");
        EXPECT_EQ(Count(access, "200 /CDN/AssetBundleData.zip"), 1u) << access;
        EXPECT_EQ(Count(access, "200 /CDN/AssetBundleData.txt"), 2u) << access;
        EXPECT_EQ(Count(access, "tablescriptableobject"), 0u) << access;
    }
}

/// The title scene in this process on the test driver, against the same CDN; the player's answers are taps.
class TitleOverCdn : public AssetDelivery {
protected:
    using STATE = TitleSceneManager::STATE_TYPE;

    void TearDown() override {
        SceneController::Reset();
        AssetDelivery::TearDown();
    }

    TitleSceneManager* Title() { return SceneController::GetTitleSceneManager(); }
    UiMessagePopupWindow* OpenMessage() {
        if (!UiMessagePopupWindow::IsInstance()) return nullptr;
        UiMessagePopupWindow* box = UiMessagePopupWindow::Instance();
        return box && box->IsOpen(false) ? box : nullptr;
    }
    /// Frames with a little real time each, so the HTTP transfers progress; records every state the title takes.
    bool Run(const std::function<bool()>& done, int maxFrames = 20000) {
        return driver.RunUntil([&] {
            std::this_thread::sleep_for(300us);
            if (TitleSceneManager* t = Title())
                if (states.empty() || states.back() != t->CurrentState()) states.push_back(t->CurrentState());
            return done();
        }, maxFrames);
    }

    engine::testing::TestDriver driver;
    engine::testing::UiProbe probe{driver};
    std::vector<STATE> states;
};

TEST_F(TitleOverCdn, ConsentAndPromptTappedThenEveryBundleIsFetchedLoadedAndTheTitleConnects) {
    Pack(kAssetSource / "content/tables");
    // Without the first-install archive every bundle is a patch, and the player is asked before it is fetched.
    fs::path manifest;
    for (const auto& entry : fs::recursive_directory_iterator(tmp / "cdn")) {
        if (entry.path().filename() == "AssetBundleData.zip") fs::remove(entry.path());
        if (entry.path().filename() == "AssetBundleData.txt") manifest = entry.path();
    }
    ASSERT_FALSE(manifest.empty());
    const int port = StartCdn();
    ASSERT_GT(port, 0) << server->Output();
    WriteResources(port);
    engine::DataFolders::SetBase(tmp / "data");
    engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    WireGame(driver.App(), GameStartupDef{tmp / "res"});
    SceneController::LoadScene(SceneController::SCENE_TYPE::TitleScene);

    // A fresh device: the terms popup stands over the title until both terms are tapped.
    const std::string terms = "StaticCanvas/UiServicePopupWindow/rootLayout/";
    ASSERT_TRUE(Run([&] { return probe.IsShown(terms + "_toggleTermsOfUse"); }, 30));
    ASSERT_TRUE(probe.Tap(terms + "_togglePrivacy")) << probe.LastError();
    ASSERT_TRUE(probe.Tap(terms + "_toggleTermsOfUse")) << probe.LastError();
    EXPECT_EQ(UserManager::LoadAgree(), 1);

    ASSERT_TRUE(Run([&] { return OpenMessage() != nullptr; })) << ReadFile(tmp / "access.log");
    const std::string button = "StaticCanvas/UiMessagePopupWindow/rootLayout/buttons/objectOneButton/buttonOne";
    EXPECT_EQ(probe.ReadLabel(button), "예");
    EXPECT_EQ(probe.ReadLabel("StaticCanvas/UiMessagePopupWindow/rootLayout/buttons/objectTwoButton/buttonTwo"), "아니오");
    ASSERT_TRUE(probe.Tap(button)) << probe.LastError();

    ASSERT_TRUE(Run([&] { return Title() && Title()->CurrentState() == STATE::CONNECT; }))
        << ReadFile(tmp / "access.log");
    EXPECT_EQ(states, (std::vector<STATE>{STATE::NONE, STATE::DOWNLOAD, STATE::LOADING, STATE::CONNECT}));
    EXPECT_EQ(OpenMessage(), nullptr) << "no failure message";
    // Every bundle of the manifest is on the device as the server has it, and every table came out of them.
    std::istringstream lines(ReadFile(manifest));
    std::string line;
    std::getline(lines, line);
    size_t bundles = 0;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        const std::string name = line.substr(0, line.find('/'));
        ++bundles;
        EXPECT_TRUE(ReadFile(engine::DataFolders::Persistent() / name) == ReadFile(manifest.parent_path() / name))
            << name << " differs from the server's";
    }
    EXPECT_GT(bundles, 0u);
    EXPECT_TRUE(TableManager::Instance().MissingTables().empty());
    const std::string access = ReadFile(tmp / "access.log");
    EXPECT_EQ(Count(access, "AssetBundleData.zip"), 1u) << access;
    EXPECT_EQ(Count(access, "200 /CDN/AssetBundleData.txt"), 1u) << access;
    EXPECT_EQ(Count(access, "200 /CDN/tablescriptableobject"), 1u) << access;
}

} // namespace
