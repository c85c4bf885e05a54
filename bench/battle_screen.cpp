// The battle screen with 50 monsters fighting the client, each under its plate, with damage numbers flying: one
// frame of it (a world tick, the screen's update, layout and the routines of the numbers, and an offscreen draw of
// the world and the window at 540 x 960) timed beside the same frame undrawn and the world tick alone, as mean and
// p99 milliseconds and their ratios.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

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

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kMonsters = 50;
constexpr int kWidth = 540, kHeight = 960;

void Tick(EntityWorld& world) {
    DelayActionManager::Instance().Execute();
    world.Update();
}

struct Figures {
    double meanMs = 0, p99Ms = 0;
};

Figures Summarise(std::vector<double>& ms) {
    Figures f;
    for (double v : ms) f.meanMs += v;
    f.meanMs /= static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    f.p99Ms = ms[static_cast<size_t>(static_cast<double>(ms.size()) * 0.99)];
    return f;
}

double Since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(60, std::atoi(argv[1])) : 600;
    engine::Log::SetConsoleLevel(engine::LogType::Warning);
    engine::testing::TestDriver driver;
    engine::ScreenSize::Set(kWidth, kHeight);
    bench::SetUpStageBattleRun(driver, "bench_battle_screen");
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

    auto renderer = engine::SdlRenderer::OpenOffscreen(kWidth, kHeight, engine::RendererOptions{});
    if (!renderer) {
        std::fprintf(stderr, "battle_screen: no offscreen renderer\n");
        return 1;
    }
    // Drawn as the client draws: the world through the stage camera, the plates through the main UI's HUD canvas,
    // which looks through the same camera.
    renderer->SetWorldDrawSource([&](engine::SceneRuntime& scenes, engine::DrawList& list) {
        engine::AddCameraWorldDraw(scenes, WorldDrawLayers(), kWidth, kHeight, list);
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
    std::vector<double> screen(static_cast<size_t>(frames));
    size_t numbers = 0;
    for (int i = 0; i < frames; ++i) {
        const auto start = Clock::now();
        Tick(*world);
        driver.Frame(1.0 / 30.0);
        screen[static_cast<size_t>(i)] = Since(start);
        numbers += window->DamageGroupCount();
        between();
    }
    const size_t plates = window->HudCount();
    driver.App().SetRenderer(nullptr);
    // The same frames without the draw: what the screen's own update, layout and routines cost.
    std::vector<double> undrawn(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const auto start = Clock::now();
        Tick(*world);
        driver.Frame(1.0 / 30.0);
        undrawn[static_cast<size_t>(i)] = Since(start);
        between();
    }
    std::vector<double> tick(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const auto start = Clock::now();
        Tick(*world);
        tick[static_cast<size_t>(i)] = Since(start);
        between();
    }
    const Figures s = Summarise(screen), u = Summarise(undrawn), t = Summarise(tick);
    std::printf("battle_screen: %d monsters, %zu plates, %.1f damage groups in flight on average | battle screen frame "
                "mean %.3f ms, p99 %.3f ms (undrawn %.3f ms, p99 %.3f ms) | world tick alone mean %.3f ms, p99 %.3f ms "
                "| ratio %.1fx (undrawn %.1fx) | frame budget at 30 fps 33.3 ms\n",
                kMonsters, plates, static_cast<double>(numbers) / frames, s.meanMs, s.p99Ms, u.meanMs, u.p99Ms,
                t.meanMs, t.p99Ms, t.meanMs > 0 ? s.meanMs / t.meanMs : 0.0, t.meanMs > 0 ? u.meanMs / t.meanMs : 0.0);
    window->Quit();
    return 0;
}
