// The lobby on each of its tabs (town, explore, stage, character, chat), drawn offscreen at 1080 x 1920 unless asked
// otherwise with the content's atlases and the world of the tab behind the screens: one frame of each (a world tick
// where the tab runs a world, the frame's update and layout, and the draw) as mean, median and p99 milliseconds,
// beside the 16 ms median / 25 ms p99 a 60 fps screen needs and beside the 500-widget window drawn at the same time.
// Each tab's last frame is printed as a pixel hash, so a change meant to be faster shows whether it drew the same.
//
// Usage: bench_lobby_tabs [frames per tab (300)] [width height (1080 1920)] [folder for each tab's last frame as PNG]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/ClockManagers.h"
#include "bench/support/FrameTimes.h"
#include "bench/support/LoadAverage.h"
#include "bench/support/StageBattleRun.h"
#include "core/save/ES3Util.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/render/CameraWorldDraw.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/ScreenSize.h"
#include "player/UserManager.h"
#include "records/NetPlayerData.h"
#include "screens/lobby/UiLobbyWindow.h"
#include "shell/scene/SceneController.h"
#include "shell/startup/GameStartup.h"
#include "tests/support/ContentAtlases.h"
#include "tests/support/MainSceneLoad.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiComponentKinds.h"
#include "world/driver/EntityWorld.h"
#include "world/driver/GM.h"
#include "world/ecs/DelayActionManager.h"
#include "world/view/WorldDrawLayers.h"
#include "core/atlas/AtlasManager.h"
#include "core/coroutine/CoroutineManager.h"
#include "core/platform/OrientationManager.h"
#include "core/resources/DataLoadManager.h"
#include "net/NetManager.h"
#include "screens/lobby/UiHeaderStack.h"
#include "ui/framework/UiEventManager.h"
#include "net/requests/NetRequestWatch.h"
#include "player/chat/ChattingManager.h"
#include "player/notify/NotificationManager.h"
#include "screens/tutorial/TutorialManager.h"
#include "tests/support/Managers.h"
#include "ui/framework/UIManager.h"
#include "core/pools/GameObjectPoolManager.h"
#include "core/resources/AssetBundleManager.h"

namespace {

struct Tab {
    UiLobbyTabType type;
    const char* name;
};

constexpr Tab kTabs[] = {{UiLobbyTabType::TOWN, "town"},
                         {UiLobbyTabType::EXPLORE, "explore"},
                         {UiLobbyTabType::STAGE, "stage"},
                         {UiLobbyTabType::CHARACTER, "character"},
                         {UiLobbyTabType::CHAT, "chat"}};

/// The world of the tab, when it runs one, moves on a tick; then the frame. The render and animation clocks move
/// by the frame's length, as the game's frames move them.
void Step(engine::testing::TestDriver& driver) {
    bench::AdvanceStageClocks(1.0 / 30.0);
    if (EntityWorld* world = GM::GetWorld(); world && !GM::IsLockedWorld()) {
        DelayActionManager::Instance().Execute();
        world->Update();
    }
    driver.Frame(1.0 / 30.0);
    if (engine::NullAudioBackend* audio = engine::Audio::Null()) audio->ClearCalls();
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(30, std::atoi(argv[1])) : 300;
    const int width = argc > 3 ? std::max(64, std::atoi(argv[2])) : 1080;
    const int height = argc > 3 ? std::max(64, std::atoi(argv[3])) : 1920;
    const std::string pictures = argc > 4 ? argv[4] : "";
    engine::Log::SetConsoleLevel(engine::LogType::Exception);
    engine::testing::TestDriver driver;
    engine::ScreenSize::Set(width, height);
    bench::SetUpStageBattleRun(driver, "bench_lobby_tabs");
    // What the lobby finds besides the world's managers, made as the game's wiring makes them.
    test_support::MakeManagers<CoroutineManager, AtlasManager, OrientationManager, UIManager, TutorialManager,
                               NotificationManager, NetManager, NetRequestWatch,
                               ChattingManager, UiEventManager, UiHeaderStack>();
    bench::MakeClockManagers();
    // The lobby tests' fixture: the screens' notices and kinds, the content's atlases, a player past the terms
    // and every tutorial.
    InstallScreenNotices();
    RegisterScreenKinds();
    RegisterUiComponentKinds();
    engine::MemorySpriteSource sprites;
    ui_test::InstallContentAtlases(&sprites);
    ES3Util::SaveConfig<int32_t>("agree", 1);
    NetPlayerData& player = *UserManager::Instance().PlayerData;
    player.name = "모험가";
    player.tutorial_step_0 = player.tutorial_step_1 = -1;
    // The player's look, as a load rebuilds it, so the character tab draws its dressed preview.
    UserManager::Instance().ApplyEquipData();

    engine::RendererOptions options;
    options.sprites = &sprites;
    auto renderer = engine::SdlRenderer::OpenOffscreen(width, height, options);
    if (!renderer) {
        std::fprintf(stderr, "lobby_tabs: no offscreen renderer\n");
        return 1;
    }
    renderer->SetWorldDrawSource([&](engine::SceneRuntime& scenes, engine::DrawList& list) {
        engine::AddCameraWorldDraw(scenes, WorldDrawLayers(), width, height, list);
    });
    driver.App().SetRenderer(renderer.get());

    // The main scene, entered from the title as in the game; it opens the lobby on its stage tab.
    MainUiController* root = ui_test::LoadMainSceneFromTitle(driver);
    UiLobbyWindow* lobby = root ? root->UiLobbyWindow() : nullptr;
    if (!lobby) {
        std::fprintf(stderr, "lobby_tabs: no lobby\n");
        return 1;
    }
    driver.RunUntil([] { return GM::GetWorld() != nullptr && !GM::IsLockedWorld(); }, 600);

    bench::WindowPeer peer(width, height);
    if (!peer.Ok()) {
        std::fprintf(stderr, "lobby_tabs: no offscreen renderer for the window\n");
        return 1;
    }
    std::printf("lobby_tabs: %dx%d offscreen, %d frames a tab, load average %s\n", width, height, frames,
                bench::LoadAverage().c_str());
    std::vector<double> all;
    for (const Tab& tab : kTabs) {
        root->OpenLobbyUi(tab.type);
        // Settled: the tab's world built, its windows laid out, their textures and text runs made.
        driver.RunUntil([] { return !GM::IsLockedWorld(); }, 600);
        for (int i = 0; i < 120; ++i) Step(driver);
        peer.Sample(frames / 10);
        std::vector<double> ms(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i) {
            const auto start = bench::FrameClock::now();
            Step(driver);
            ms[static_cast<size_t>(i)] = bench::MillisecondsSince(start);
        }
        peer.Sample(frames / 10);
        all.insert(all.end(), ms.begin(), ms.end());
        const bench::FrameFigures f = bench::Summarise(ms);
        std::printf("lobby_tabs: %s tab (%s world, %zu draw commands) frame median %.3f ms, p99 %.3f ms, mean %.3f ms",
                    tab.name, GM::GetWorld() ? "with a" : "no", renderer->LastCommandCount(), f.medianMs, f.p99Ms,
                    f.meanMs);
        bench::PrintBesideGoalAndPeer(f, peer.MedianMs());
        std::printf(" | pixels %016llx\n", static_cast<unsigned long long>(bench::PixelHash(*renderer)));
        if (!pictures.empty()) renderer->SavePng(pictures + "/lobby_" + tab.name + ".png");
    }
    const bench::FrameFigures f = bench::Summarise(all);
    std::printf("lobby_tabs: every tab frame median %.3f ms, p99 %.3f ms, mean %.3f ms", f.medianMs, f.p99Ms, f.meanMs);
    bench::PrintBesideGoalAndPeer(f, peer.MedianMs());
    std::printf(" | load average %s\n", bench::LoadAverage().c_str());
    driver.App().SetRenderer(nullptr);
    SceneController::Reset();
    return 0;
}
