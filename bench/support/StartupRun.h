// StartupRun: what the start-up benchmarks share: the development server of the run with its CPU use, the sample
// content packed for it with built-in resources that fetch it, and a device's first start (consent, download, a
// guest and its character, into the lobby) on the test driver.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>
#include "tests/support/BundleResources.h"

#include "bench/support/ServerCpu.h"

#include "engine/storage/DataFolders.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiProbe.h"
#include "engine/web/Reachability.h"
#include "net/NetManager.h"
#include "online/OnlineManager.h"
#include "screens/lobby/UiLobbyWindow.h"
#include "shell/scene/SceneController.h"
#include "shell/scene/TitleSceneManager.h"
#include "shell/startup/GameStartup.h"
#include "ui/framework/MainUiController.h"
#include "ui/util/UiUtil.h"
#include "world/driver/GM.h"
#include "world/driver/GameManager.h"

namespace bench {

namespace startup {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline const fs::path kSource = CLIENT_SOURCE_DIR;
inline const fs::path kBinary = CLIENT_BINARY_DIR;
inline const std::string kTitle = "TitleSceneManager/TitleScene/";
inline const std::string kTerms = "StaticCanvas/UiServicePopupWindow/rootLayout/";
inline const std::string kCreate = kTitle + "UiTitleCreateCharacterPopupwindow/rootLayout/";

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string Quote(const fs::path& p) {
    std::string quoted(1, '\'');
    quoted.append(p.string()).push_back('\'');
    return quoted;
}

/// The middle value of `v` (0 when empty).
inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

/// The development server of this run, stopped (with its run folder) at the end.
struct Server {
    fs::path runDir;
    int connector = 0;
    int http = 0;
    bool Start(const fs::path& folder, const fs::path& cdn) {
        runDir = folder;
        const std::string command = "node " + Quote(kSource / "devserver/start") + " --run-dir " + Quote(runDir) +
                                    " --cdn-root " + Quote(cdn) + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return false;
        char line[512];
        while (fgets(line, sizeof line, pipe)) {
            const std::string l(line);
            if (l.rfind("connector=", 0) == 0) connector = std::atoi(l.c_str() + 10);
            if (l.rfind("http=", 0) == 0) http = std::atoi(l.c_str() + 5);
        }
        return pclose(pipe) == 0 && connector > 0 && http > 0;
    }
    /// CPU seconds the server's processes used so far.
    double CpuSeconds() const { return bench::ProcessesCpuSeconds(runDir / "pids"); }
    ~Server() {
        if (runDir.empty()) return;
        const std::string command = "node " + Quote(kSource / "devserver/stop") + " --run-dir " + Quote(runDir);
        [[maybe_unused]] const int rc = std::system(command.c_str());
    }
};

/// Packs the sample content into `tmp/cdn` for `server` and writes `tmp/res`: the built-in resources as shipped,
/// set to fetch their bundles from the server. "" or what failed.
inline std::string PackFor(const Server& server, const fs::path& tmp) {
    const std::string pack = (kBinary / "pack").string() + " --cdn " + Quote(tmp / "cdn") + " --content " +
                             Quote(kSource / "content") + " --tables " + Quote(kSource / "content/tables") +
                             " --game-server 127.0.0.1:" + std::to_string(server.connector) + " > " +
                             Quote(tmp / "pack.out") + " 2>&1";
    if (std::system(pack.c_str()) != 0) return "pack failed:\n" + ReadFile(tmp / "pack.out");
    test_support::WriteBundleResources(tmp / "res", server.http);
    return {};
}

/// The client's start-up definition on `resources`, with the development keys and `documents` for overrides.
inline GameStartupDef Definition(const fs::path& resources, const fs::path& documents) {
    GameStartupDef def{resources};
    def.net.keyFile = kSource / "content/keys/development.json";
    def.net.documentsFolder = documents;
    return def;
}

inline TitleSceneManager* Title() { return SceneController::GetTitleSceneManager(); }
inline bool TitleIn(TitleSceneManager::STATE_TYPE state) { return Title() && Title()->CurrentState() == state; }
inline bool LoggedIn() { return !OnlineManager::IsNull() && OnlineManager::Instance().IsLogin(); }
/// The lobby open on its stage tab with the idle field built.
inline bool LobbyShown() {
    MainUiController* root = UiUtil::GetMainUiController();
    UiLobbyWindow* lobby = root ? root->UiLobbyWindow() : nullptr;
    return lobby && lobby->IsOpen(false) && !GameManager::IsNull() && GameManager::Instance().GetWorld() &&
           !GM::IsLockedWorld();
}

/// One start of the game on the test driver, on the device's data folder.
class DriverRun {
public:
    DriverRun(const fs::path& data, const fs::path& resources, const fs::path& documents) {
        driver = std::make_unique<engine::testing::TestDriver>();
        probe = std::make_unique<engine::testing::UiProbe>(*driver);
        engine::DataFolders::SetBase(data);
        engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        WireGame(driver->App(), Definition(resources, documents));
        SceneController::LoadScene(SceneController::SCENE_TYPE::IntroScene);
    }
    ~DriverRun() {
        if (!NetManager::IsNull()) NetManager::Instance().RemoveNetClient();
        SceneController::Reset();
        probe.reset();
        driver.reset();
    }
    /// Frames that each advance the game by the real time since the last one (so the game's time-outs and the
    /// server's answers keep their real order), until `done`, within `limit`.
    bool Until(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
        const auto end = Clock::now() + limit;
        auto last = Clock::now();
        while (Clock::now() < end) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const auto now = Clock::now();
            driver->Frame(std::chrono::duration<double>(now - last).count());
            last = now;
        }
        return done();
    }
    bool Tap(const std::string& path) { return probe->Tap(path); }
    bool Shown(const std::string& path) { return probe->IsShown(path); }

private:
    std::unique_ptr<engine::testing::TestDriver> driver;
    std::unique_ptr<engine::testing::UiProbe> probe;
};

/// The device's first start: consent, download, a guest account and its character, then the lobby. "" or what
/// failed.
inline std::string FirstStart(const fs::path& data, const fs::path& resources, const fs::path& documents) {
    using STATE = TitleSceneManager::STATE_TYPE;
    DriverRun first(data, resources, documents);
    if (!first.Until([&] { return first.Shown(kTerms + "_toggleTermsOfUse"); })) return "no terms popup";
    first.Tap(kTerms + "_togglePrivacy");
    first.Tap(kTerms + "_toggleTermsOfUse");
    if (!first.Until([] { return TitleIn(STATE::BIND_PLATFORM) && Title()->IsLoginPanelShown(); })) return "no login panel";
    first.Tap(kTitle + "_rectLogin/buttonGuestLogin");
    if (!first.Until([&] { return first.Shown(kCreate + "buttonCreateCharacter"); })) return "no creation popup";
    first.Tap(kCreate + "buttonCreateCharacter");
    if (!first.Until([] { return LoggedIn() && TitleIn(STATE::COMPLETE); })) return "no login";
    first.Tap(kTitle + "_touchPress");
    if (!first.Until([] { return LobbyShown(); })) return "no lobby on the first start";
    return {};
}

/// A new temporary folder `tmp` (named after `prefix`) with the development server started on it and the content
/// packed for it, and a device that has started once (logged in, its character made). "" or what failed.
inline std::string PrepareReturningDevice(const std::string& prefix, fs::path& tmp, Server& server) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "_XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return "no temporary folder";
    tmp = pattern;
    fs::create_directories(tmp / "cdn");
    fs::create_directories(tmp / "documents");
    if (!server.Start(tmp / "server", tmp / "cdn")) return "the development server did not start";
    const std::string packed = PackFor(server, tmp);
    if (!packed.empty()) return packed;
    return FirstStart(tmp / "data", tmp / "res", tmp / "documents");
}

} // namespace startup

} // namespace bench
