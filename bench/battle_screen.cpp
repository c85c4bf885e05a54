// The battle screen with 50 monsters fighting the client, each under its plate, with damage numbers flying: one
// frame of it (a world tick, the screen's update, layout and the routines of the numbers, and an offscreen draw of
// the world and the window, 1080 x 1920 unless asked otherwise) timed beside the same frame undrawn and the world tick
// alone, as mean, median and p99 milliseconds and their ratios, with the 16 ms median / 25 ms p99 a 60 fps screen
// needs and the 500-widget window drawn at the same time; the last drawn frame as a pixel hash.
//
// Usage: bench_battle_screen [frames (600)] [width height (1080 1920)]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/support/FrameTimes.h"
#include "bench/support/LoadAverage.h"
#include "bench/support/StageBattleRun.h"
#include "core/pools/GameObjectPoolIds.h"
#include "core/pools/GameObjectPoolManager.h"
#include "core/resources/AssetBundleManager.h"
#include "core/resources/ResourceManager.h"
#include "data/stats/ActorStats.h"
#include "data/tables/TableManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/CameraWorldDraw.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/ScreenSize.h"
#include "player/UserManager.h"
#include "records/NetPlayerData.h"
#include "screens/battle/UiBattleWindow.h"
#include "shell/startup/GameStartup.h"
#include "ui/framework/MainUiController.h"
#include "ui/util/UiUtil.h"
#include "world/actors/PlayerContext.h"
#include "world/battle/GameUtil.h"
#include "world/view/WorldDrawLayers.h"
#include "world/battle/HpComponent.h"
#include "world/battle/MonsterContext.h"
#include "world/driver/EntityWorld.h"
#include "world/driver/GM.h"
#include "world/driver/GameManager.h"
#include "world/driver/WorldConnection.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entity.h"
#include "world/ecs/Systems.h"
#include "world/entity/TransformComponent.h"
#include "world/math/RandomSource.h"
#include "world/stage/StageMonsterSystem.h"
#include "world/stage/StageTimeLimitSystem.h"
#include "core/atlas/AtlasManager.h"
#include "core/coroutine/CoroutineManager.h"
#include "core/platform/OrientationManager.h"
#include "player/notify/NotificationManager.h"
#include "screens/tutorial/TutorialManager.h"
#include "tests/support/Managers.h"
#include "ui/framework/UIManager.h"

namespace {

constexpr int kMonsters = 50;

/// A world tick after the render and animation clocks moved by its length, as a frame moves them in play.
void Tick(EntityWorld& world) {
    bench::AdvanceStageClocks(1.0 / 30.0);
    DelayActionManager::Instance().Execute();
    world.Update();
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(60, std::atoi(argv[1])) : 600;
    const int width = argc > 3 ? std::max(64, std::atoi(argv[2])) : 1080;
    const int height = argc > 3 ? std::max(64, std::atoi(argv[3])) : 1920;
    engine::Log::SetConsoleLevel(engine::LogType::Warning);
    engine::testing::TestDriver driver;
    engine::ScreenSize::Set(width, height);
    bench::SetUpStageBattleRun(driver, "bench_battle_screen");
    // What the battle screen finds besides the world's managers.
    test_support::MakeManagers<CoroutineManager, AtlasManager, OrientationManager, UIManager, TutorialManager,
                               NotificationManager>();
    UserManager::Instance().LastPid = 7001;

    RegisterScreenKinds();
    engine::SceneObject* rootObject = engine::SceneObject::Create("MainUi");
    MainUiController* root = rootObject->AddComponent<MainUiController>();
    UiUtil::SetMainUiControllerSource([root] { return root; });
    UiBattleWindow* window = root->UiBattleWindow();
    if (!window) {
        std::fprintf(stderr, "battle_screen: no battle window\n");
        return 1;
    }
    window->Open();
    driver.RunUntil([] { return GM::GetWorld() != nullptr && !GM::IsLockedWorld(); }, 600);
    EntityWorld* world = GM::GetWorld();
    if (!world) {
        std::fprintf(stderr, "battle_screen: no battle world\n");
        return 1;
    }
    // A steady fight: no spawner, no clock, nobody falls; the plates come with the monsters.
    EcsContexts& contexts = *world->Contexts();
    contexts.GetSystems().DestroySystem<StageMonsterSystem>();
    contexts.GetSystems().DestroySystem<StageTimeLimitSystem>();
    Entity* client = contexts.Player().GetClient();
    client->GetComponent<HpComponent>()->SetInvincible(true);
    for (int i = 0; i < kMonsters; ++i) {
        Entity* monster = contexts.Monster().CreateMonster(1001 + i % 10, 1, GameUtil::EmptyGuid);
        if (!monster) continue;
        monster->GetComponent<TransformComponent>()->SetPosition(500 + 24 * (i % 25), 0);
        monster->GetComponent<HpComponent>()->SetInvincible(true);
    }

    auto renderer = engine::SdlRenderer::OpenOffscreen(width, height, engine::RendererOptions{});
    if (!renderer) {
        std::fprintf(stderr, "battle_screen: no offscreen renderer\n");
        return 1;
    }
    // Drawn as the client draws: the world through the stage camera, the plates through the main UI's HUD canvas,
    // which looks through the same camera.
    renderer->SetWorldDrawSource([&](engine::SceneRuntime& scenes, engine::DrawList& list) {
        engine::AddCameraWorldDraw(scenes, WorldDrawLayers(), width, height, list);
    });
    driver.App().SetRenderer(renderer.get());
    const auto between = [&] {
        if (engine::NullAudioBackend* audio = engine::Audio::Null()) audio->ClearCalls();
    };

    // Warm up until the fight is under way and numbers fly.
    for (int i = 0; i < 300; ++i) {
        Tick(*world);
        driver.Frame(1.0 / 30.0);
        between();
    }
    bench::WindowPeer peer(width, height);
    peer.Sample(frames / 10);
    std::vector<double> screen(static_cast<size_t>(frames));
    size_t numbers = 0;
    for (int i = 0; i < frames; ++i) {
        const auto start = bench::FrameClock::now();
        Tick(*world);
        driver.Frame(1.0 / 30.0);
        screen[static_cast<size_t>(i)] = bench::MillisecondsSince(start);
        numbers += window->DamageGroupCount();
        between();
    }
    peer.Sample(frames / 10);
    const uint64_t pixels = bench::PixelHash(*renderer);
    const size_t plates = window->HudCount();
    driver.App().SetRenderer(nullptr);
    // The same frames without the draw: what the screen's own update, layout and routines cost.
    std::vector<double> undrawn(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const auto start = bench::FrameClock::now();
        Tick(*world);
        driver.Frame(1.0 / 30.0);
        undrawn[static_cast<size_t>(i)] = bench::MillisecondsSince(start);
        between();
    }
    std::vector<double> tick(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const auto start = bench::FrameClock::now();
        Tick(*world);
        tick[static_cast<size_t>(i)] = bench::MillisecondsSince(start);
        between();
    }
    const bench::FrameFigures s = bench::Summarise(screen), u = bench::Summarise(undrawn), t = bench::Summarise(tick);
    std::printf("battle_screen: %d monsters, %zu plates, %.1f damage groups in flight on average, %dx%d offscreen | "
                "battle screen frame median %.3f ms, p99 %.3f ms, mean %.3f ms (undrawn median %.3f ms, p99 %.3f ms) | "
                "world tick alone median %.3f ms, p99 %.3f ms | ratio %.1fx (undrawn %.1fx)",
                kMonsters, plates, static_cast<double>(numbers) / frames, width, height, s.medianMs, s.p99Ms,
                s.meanMs, u.medianMs, u.p99Ms, t.medianMs, t.p99Ms, t.medianMs > 0 ? s.medianMs / t.medianMs : 0.0,
                t.medianMs > 0 ? u.medianMs / t.medianMs : 0.0);
    bench::PrintBesideGoalAndPeer(s, peer.MedianMs());
    std::printf(" | pixels %016llx | load average %s\n", static_cast<unsigned long long>(pixels),
                bench::LoadAverage().c_str());
    window->Quit();
    return 0;
}
