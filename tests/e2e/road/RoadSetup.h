// What every road test prepares before the game starts: the sample content packed into the development server's
// content folder, and built-in resources that fetch their bundles from there.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "tests/support/BundleResources.h"

#include <stdlib.h>

#include "core/atlas/AtlasSpriteSource.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiProbe.h"
#include "engine/ui/ScreenSize.h"
#include "engine/web/Reachability.h"
#include "net/NetManager.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "shell/scene/SceneController.h"
#include "shell/scene/TitleSceneManager.h"
#include "screens/notices/UiWorldNotices.h"
#include "shell/startup/GameStartup.h"
#include "tests/e2e/net/DevServer.h"
#include "tests/e2e/net/PatientReplyWatch.h"
#include "world/driver/GameManager.h"

namespace road {

inline const std::filesystem::path kSource = CLIENT_SOURCE_DIR;
inline const std::filesystem::path kBinary = CLIENT_BINARY_DIR;
inline const std::string kTitle = "TitleSceneManager/TitleScene/";
inline const std::string kTerms = "StaticCanvas/UiServicePopupWindow/rootLayout/";

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The '/'-path of a scene object from its root, as the probe takes it.
inline std::string PathOf(const engine::SceneObject* object) {
    std::string path;
    for (const engine::SceneObject* o = object; o; o = o->Parent()) path = o->Name() + (path.empty() ? "" : "/") + path;
    return path;
}

/// Frames of 1/30 s until `done` holds or `limit` passes, with `pause` of real time after each so the
/// sockets progress; the world ticks once a frame. Whether `done` held at the end.
inline bool RunFrames(engine::testing::TestDriver& driver, const std::function<bool()>& done,
                      std::chrono::milliseconds limit, std::chrono::milliseconds pause) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        driver.Frame(1.0 / 30.0);
        std::this_thread::sleep_for(pause);
    }
    return done();
}

/// Packs the sample content into `tmp/cdn` (which the server serves) for the server's connector, and writes
/// `tmp/res`: the built-in resources as shipped, set to fetch bundles from the server. "" or what failed.
inline std::string PackAndWriteResources(const std::filesystem::path& tmp, const DevServer& server) {
    const std::string command = (kBinary / "pack").string() + " --cdn '" + (tmp / "cdn").string() + "' --content '" +
                                (kSource / "content").string() + "' --tables '" + (kSource / "content/tables").string() +
                                "' --game-server 127.0.0.1:" + std::to_string(server.ConnectorPort()) + " > '" +
                                (tmp / "pack.out").string() + "' 2>&1";
    if (std::system(command.c_str()) != 0) return "pack failed: " + ReadFile(tmp / "pack.out");
    test_support::WriteBundleResources(tmp / "res", server.HttpPort());
    return {};
}

/// A new temporary folder `tmp` (named after `prefix`), a development server serving its cdn/ folder, and the
/// content packed for it with resources that fetch it. "" or what failed.
inline std::string PrepareRoad(const std::string& prefix, std::filesystem::path& tmp, std::unique_ptr<DevServer>& server) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / (prefix + "_XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return "no temporary folder";
    tmp = pattern;
    fs::create_directories(tmp / "cdn");
    server = std::make_unique<DevServer>(2, (tmp / "cdn").string());
    if (!server->Error().empty()) return server->Error();
    return PackAndWriteResources(tmp, *server);
}

/// The client's start-up definition on the resources of `tmp/res` with the development keys (its documents folder
/// `tmp/documents` made).
inline GameStartupDef RoadGameDefinition(const std::filesystem::path& tmp) {
    GameStartupDef def{tmp / "res"};
    def.net.keyFile = kSource / "content/keys/development.json";
    def.net.documentsFolder = tmp / "documents";
    std::filesystem::create_directories(tmp / "documents");
    return def;
}

/// Wires the game into `app` as the client does, on the device folder `tmp/data` with `def` (by default
/// RoadGameDefinition(tmp)).
inline void WireRoadGame(engine::Application& app, const std::filesystem::path& tmp,
                         std::optional<GameStartupDef> def = std::nullopt) {
    engine::DataFolders::SetBase(tmp / "data");
    engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    WireGame(app, def ? *def : RoadGameDefinition(tmp));
    test_support::UsePatientReplyWatch();
}

/// What every road test holds: its temporary folder, the development server, the game's run (driver, probe,
/// renderer) and where its pictures go. Each test makes them in its own SetUp.
class RoadTest : public ::testing::Test {
protected:
    void TearDown() override {
        EndGame();
        server.reset();
        std::error_code ec;
        std::filesystem::remove_all(tmp, ec);
    }
    /// Ends the game's run, if one is going; the server and the folder stay.
    void EndGame() {
        if (!driver) return;
        if (!NetManager::IsNull()) NetManager::Instance().RemoveNetClient();
        renderer.reset();
        SceneController::Reset();
        probe.reset();
        driver.reset();
    }
    /// PrepareRoad into `tmp` and `server` (named after `prefix`), and the pictures' folder evidence/`pictures`.
    void PrepareRoadAndPictures(const std::string& prefix, const std::string& pictures) {
        const std::string prepared = PrepareRoad(prefix, tmp, server);
        ASSERT_TRUE(prepared.empty()) << prepared;
        evidence = kBinary / "evidence" / pictures;
        std::filesystem::create_directories(evidence);
    }
    /// A new development server with the sample content (its folder named after `prefix`) and the game wired
    /// against it at the intro scene: the world's notices reach the screens, and an offscreen renderer at portrait
    /// size draws the pictures, which go to evidence/`pictures`.
    void StartDrawnRoad(const std::string& prefix, const std::string& pictures) {
        PrepareRoadAndPictures(prefix, pictures);
        if (HasFatalFailure()) return;
        driver = std::make_unique<engine::testing::TestDriver>();
        probe = std::make_unique<engine::testing::UiProbe>(*driver);
        WireRoadGame(driver->App(), tmp);
        GameManager::Instance().InstallNotices(std::make_shared<UiWorldNotices>());
        renderer = MakeRenderer();
        SceneController::LoadScene(SceneController::SCENE_TYPE::IntroScene);
    }
    /// What a renderer of the road takes: the sprites of the atlases the game loaded, drawn as the client draws them.
    engine::RendererOptions DrawOptions() {
        if (!sprites) sprites = std::make_unique<AtlasSpriteSource>();
        engine::RendererOptions options;
        options.sprites = sprites.get();
        return options;
    }
    /// An offscreen renderer at portrait size with DrawOptions.
    std::unique_ptr<engine::Renderer> MakeRenderer() {
        return engine::CreateRenderer(engine::RenderMode::OFFSCREEN_PNG, engine::kPortraitWidth, engine::kPortraitHeight,
                                      DrawOptions());
    }
    /// Frames of 1/30 s with `framePause` of real time each, so sockets and transfers progress.
    bool Run(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
        return RunFrames(*driver, done, limit, framePause);
    }
    /// A new guest player through the title: the terms, the guest login, a new character, past every tutorial on
    /// this device, and the title's last tap into the main scene.
    void LogInNewGuest() {
        using STATE = TitleSceneManager::STATE_TYPE;
        const std::string create = kTitle + "UiTitleCreateCharacterPopupwindow/rootLayout/";
        const auto title = [] { return SceneController::GetTitleSceneManager(); };
        ASSERT_TRUE(Run([&] { return probe->IsShown(kTerms + "_toggleTermsOfUse"); }, std::chrono::seconds(30))) << "no terms popup";
        ASSERT_TRUE(probe->Tap(kTerms + "_togglePrivacy")) << probe->LastError();
        ASSERT_TRUE(probe->Tap(kTerms + "_toggleTermsOfUse")) << probe->LastError();
        ASSERT_TRUE(Run([&] { return title() && title()->CurrentState() == STATE::BIND_PLATFORM && title()->IsLoginPanelShown(); }));
        ASSERT_TRUE(probe->Tap(kTitle + "_rectLogin/buttonGuestLogin")) << probe->LastError();
        ASSERT_TRUE(Run([&] { return probe->IsShown(create + "buttonCreateCharacter"); }, std::chrono::seconds(20)));
        ASSERT_TRUE(probe->Tap(create + "buttonCreateCharacter")) << probe->LastError();
        ASSERT_TRUE(Run([&] { return OnlineManager::Instance().IsLogin() && title()->CurrentState() == STATE::COMPLETE; },
                        std::chrono::seconds(20)));
        // Past every tutorial on this device, so the first one's overlay does not cover the lobby.
        UserManager::Instance().PlayerData->tutorial_step_0 = UserManager::Instance().PlayerData->tutorial_step_1 = -1;
        ASSERT_TRUE(probe->Tap(kTitle + "_touchPress")) << probe->LastError();
    }
    /// Draws offscreen at `width` x `height` from now on, the screen that size.
    void UseScreen(int width, int height) {
        renderer.reset();
        std::unique_ptr<engine::SdlRenderer> sdl = engine::SdlRenderer::OpenOffscreen(width, height, DrawOptions());
        ASSERT_NE(sdl, nullptr);
        renderer = std::move(sdl);
        engine::ScreenSize::Set(width, height);
    }
    void UsePortrait() { UseScreen(engine::kPortraitWidth, engine::kPortraitHeight); }
    void UseLandscape() { UseScreen(engine::kPortraitHeight, engine::kPortraitWidth); }
    void Shot(const std::string& name) {
        ASSERT_NE(renderer, nullptr);
        renderer->Render(engine::SceneRuntime::Current());
        EXPECT_TRUE(renderer->SavePng((evidence / (name + ".png")).string()));
    }

    std::filesystem::path tmp;
    std::filesystem::path evidence;
    std::unique_ptr<DevServer> server;
    std::unique_ptr<engine::testing::TestDriver> driver;
    std::unique_ptr<engine::testing::UiProbe> probe;
    /// What the renderer draws images from; it outlives the renderer.
    std::unique_ptr<AtlasSpriteSource> sprites;
    std::unique_ptr<engine::Renderer> renderer;
    std::chrono::milliseconds framePause{1};
};

} // namespace road
