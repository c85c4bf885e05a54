// Start-up to the lobby: a device that has logged in before starts the game (the client's own wiring on the test
// driver, headless) against the local development server and enters the lobby on its stage tab with the idle
// field built, the "touch to start" tapped as soon as it shows. Prints that time beside its peer, the same start
// up to the logged-in title, and their ratio.
#include <unistd.h>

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

#include "engine/base/Log.h"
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

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const fs::path kSource = CLIENT_SOURCE_DIR;
const fs::path kBinary = CLIENT_BINARY_DIR;
const std::string kTitle = "TitleSceneManager/TitleScene/";
const std::string kTerms = "StaticCanvas/UiServicePopupWindow/rootLayout/";
const std::string kCreate = kTitle + "UiTitleCreateCharacterPopupwindow/rootLayout/";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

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
    ~Server() {
        if (runDir.empty()) return;
        const std::string command = "node " + Quote(kSource / "devserver/stop") + " --run-dir " + Quote(runDir);
        [[maybe_unused]] const int rc = std::system(command.c_str());
    }
};

/// One start of the game on the device's data folder.
class Run {
public:
    Run(const fs::path& data, const fs::path& resources, const fs::path& documents) {
        driver = std::make_unique<engine::testing::TestDriver>();
        probe = std::make_unique<engine::testing::UiProbe>(*driver);
        engine::DataFolders::SetBase(data);
        engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        GameStartupDef def{resources};
        def.net.keyFile = kSource / "content/keys/development.json";
        def.net.documentsFolder = documents;
        WireGame(driver->App(), def);
        SceneController::LoadScene(SceneController::SCENE_TYPE::IntroScene);
    }
    ~Run() {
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

    static TitleSceneManager* Title() { return SceneController::GetTitleSceneManager(); }
    static bool TitleIn(TitleSceneManager::STATE_TYPE state) { return Title() && Title()->CurrentState() == state; }
    static bool LoggedIn() { return !OnlineManager::IsNull() && OnlineManager::Instance().IsLogin(); }
    static bool LobbyShown() {
        MainUiController* root = UiUtil::GetMainUiController();
        UiLobbyWindow* lobby = root ? root->UiLobbyWindow() : nullptr;
        return lobby && lobby->IsOpen(false) && !GameManager::IsNull() && GameManager::Instance().GetWorld() &&
               !GM::IsLockedWorld();
    }

private:
    std::unique_ptr<engine::testing::TestDriver> driver;
    std::unique_ptr<engine::testing::UiProbe> probe;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

int Fail(const std::string& what) {
    std::fprintf(stderr, "bench_lobby_startup: %s\n", what.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 5;
    if (argc > 1) runs = std::max(1, std::atoi(argv[1]));
    engine::Log::SetConsoleLevel(engine::LogType::Warning);
    std::string pattern = (fs::temp_directory_path() / "lobby_startup_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return Fail("no temporary folder");
    const fs::path tmp = pattern;
    fs::create_directories(tmp / "cdn");
    fs::create_directories(tmp / "documents");
    {
        Server server;
        if (!server.Start(tmp / "server", tmp / "cdn")) return Fail("the development server did not start");
        const std::string pack = (kBinary / "pack").string() + " --cdn " + Quote(tmp / "cdn") + " --content " +
                                 Quote(kSource / "content") + " --tables " + Quote(kSource / "content/tables") +
                                 " --game-server 127.0.0.1:" + std::to_string(server.connector) + " > " +
                                 Quote(tmp / "pack.out") + " 2>&1";
        if (std::system(pack.c_str()) != 0) return Fail("pack failed:\n" + ReadFile(tmp / "pack.out"));
        const fs::path res = tmp / "res";
        fs::create_directories(res / "ScriptableObject");
        for (const auto& entry : fs::directory_iterator(kSource / "content")) {
            const std::string name = entry.path().filename().string();
            if (name == "tables" || name == "ScriptableObject") continue;
            fs::create_directory_symlink(entry.path(), res / name);
        }
        auto settings = nlohmann::json::parse(ReadFile(kSource / "content/ScriptableObject/SystemEnvironment.json"));
        settings["AssetPackage"] = "BundlesPack";
        settings["CDNServerURL"] = "http://127.0.0.1:" + std::to_string(server.http) + "/";
        std::ofstream(res / "ScriptableObject/SystemEnvironment.json") << settings.dump(2);

        using STATE = TitleSceneManager::STATE_TYPE;
        {
            // The device's first start: consent, download, a guest account and its character, then the lobby.
            Run first(tmp / "data", res, tmp / "documents");
            if (!first.Until([&] { return first.Shown(kTerms + "_toggleTermsOfUse"); })) return Fail("no terms popup");
            first.Tap(kTerms + "_togglePrivacy");
            first.Tap(kTerms + "_toggleTermsOfUse");
            if (!first.Until([] { return Run::TitleIn(STATE::BIND_PLATFORM) && Run::Title()->IsLoginPanelShown(); }))
                return Fail("no login panel");
            first.Tap(kTitle + "_rectLogin/buttonGuestLogin");
            if (!first.Until([&] { return first.Shown(kCreate + "buttonCreateCharacter"); })) return Fail("no creation popup");
            first.Tap(kCreate + "buttonCreateCharacter");
            if (!first.Until([] { return Run::LoggedIn() && Run::TitleIn(STATE::COMPLETE); })) return Fail("no login");
            first.Tap(kTitle + "_touchPress");
            if (!first.Until([] { return Run::LobbyShown(); })) return Fail("no lobby on the first start");
        }
        std::vector<double> title;
        std::vector<double> lobby;
        for (int i = 0; i < runs; ++i) {
            const auto start = Clock::now();
            Run run(tmp / "data", res, tmp / "documents");
            if (!run.Until([&] { return Run::LoggedIn() && Run::TitleIn(STATE::COMPLETE) && run.Shown(kTitle + "_touchPress"); }))
                return Fail("no logged-in title");
            const auto loggedIn = Clock::now();
            if (!run.Tap(kTitle + "_touchPress")) return Fail("the start could not be tapped");
            if (!run.Until([] { return Run::LobbyShown(); })) return Fail("no lobby");
            const auto shown = Clock::now();
            title.push_back(std::chrono::duration<double, std::milli>(loggedIn - start).count());
            lobby.push_back(std::chrono::duration<double, std::milli>(shown - start).count());
        }
        const double lobbyMs = Median(lobby);
        const double titleMs = Median(title);
        std::printf("start-up of a returning device, headless, against the local development server (%d runs, median)\n",
                    runs);
        std::printf("  start to the lobby shown (stage tab, idle field built): %8.1f ms  (target under 1000 ms)\n", lobbyMs);
        std::printf("  start to the logged-in title (peer):                     %8.1f ms\n", titleMs);
        std::printf("  lobby / logged-in title:                                 %8.2f\n", titleMs > 0 ? lobbyMs / titleMs : 0.0);
    }
    std::error_code ignored;
    fs::remove_all(tmp, ignored);
    return 0;
}
