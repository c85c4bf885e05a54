// A town with 100 other players: dressing one player uncached (parts built, textures packed into a new atlas) beside
// dressing from the cache, and the time to draw a frame of the 100 dressed characters over a town background
// (offscreen software rendering, 1280 x 720 unless asked otherwise) beside the 33.3 ms of one world tick, as mean,
// median and p99 milliseconds, with the 16 ms median / 25 ms p99 a 60 fps screen needs and the 500-widget window
// drawn at the same time; the last frame as a pixel hash. The screen goal's town is `20 300 1080 1920`.
//
// Usage: bench_town_costumes [players (100)] [frames (30)] [width height (1280 720)] [PNG of the last frame]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/FrameTimes.h"
#include "bench/support/LoadAverage.h"
#include "core/pools/GameObjectPoolManager.h"
#include "core/resources/AssetBundleManager.h"
#include "core/resources/ResourceManager.h"
#include "data/costume/CostumeLayerHandler.h"
#include "data/tables/TableManager.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/base/Log.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/WorldDraw.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestDriver.h"
#include "world/driver/GameManager.h"
#include "world/driver/WorldContexts.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/ecs/Systems.h"
#include "world/entity/TransformComponent.h"
#include "world/math/RandomSource.h"
#include "world/view/CostumeUtil.h"
#include "world/view/RenderComponent.h"
#include "world/view/SkeletonController.h"
#include "world/view/SpineComponent.h"
#include "world/view/ViewTemplateKinds.h"
#include "world/view/VisualCostumeComponent.h"
#include "world/view/VisualCostumeEquipSystem.h"
#include "world/view/VisualCostumeManager.h"
#include "world/view/WorldDrawLayers.h"
#include "core/resources/DataLoadManager.h"
#include "tests/support/Managers.h"
#include "world/ecs/GameEventManager.h"

namespace {

using Clock = std::chrono::steady_clock;
// Both the skeleton read below and the resource manager in main start from this folder, so
// characters and tables come from the same content.
const std::filesystem::path kContent = std::filesystem::path(CLIENT_SOURCE_DIR) / "content";

// Reads the skeleton as JSON text from a folder and file that share `name`. A parse that fails
// gives null, which main must check before it builds visitors.
engine::SkeletonDataPtr Skeleton(const std::string& name) {
    std::string text;
    engine::ReadWholeFile(kContent / "Prefab/Actor" / name / (name + ".skel"), text);
    auto data = engine::SkeletonData::FromJson(text, name);
    return data.Ok() ? data.Value() : nullptr;
}

/// Outfit n of a small wardrobe: the visitors wear different mixes of the sample looks.
CostumeLayerHandler Outfit(int n) {
    static const char* chests[] = {"armor_1", "armor_2", "armor_3", "c_outfit_1", "c_outfit_2"};
    static const char* heads[] = {"helmet_1", "helmet_2", "c_hat_1", "c_hat_2", ""};
    static const char* hairs[] = {"c_hair_1", "c_hair_2", "c_hair_3", "", "c_hair_4"};
    CostumeLayerHandler h;
    // No bag items are passed in, so the varied looks come from the three EquipCostume calls
    // below; odd n is male, even n female.
    CostumeUtil::SetCostumeLayerHandler(h, std::span<const NetBagData>{}, n % 2 ? GENDER_TYPE::MALE : GENDER_TYPE::FEMALE,
                                        JOB_TYPE::FIGHTER);
    // The chest changes with every n, the head every fifth and the hair every second. For n = 12
    // that is index 2, 2 and 1: armor_3, c_hat_1 and c_hair_2, on a female. Chest and head
    // together repeat after 25, but n and n + 25 differ in gender, so there are 50 different
    // outfits and 100 players wear each one twice.
    h.EquipCostume(COSTUME_LAYER_TYPE::EQUIPMENT, COSTUME_EQUIP_TYPE::CHEST, chests[n % 5]);
    h.EquipCostume(COSTUME_LAYER_TYPE::EQUIPMENT, COSTUME_EQUIP_TYPE::HEAD, heads[(n / 5) % 5]);
    h.EquipCostume(COSTUME_LAYER_TYPE::COSTUME, COSTUME_EQUIP_TYPE::HAIR, hairs[(n / 2) % 5]);
    return h;
}

// Makes one character as a pair: an entity for the world's side and a scene object for the drawn
// side, both placed from the same `x`. The skeleton data is loaded once by main and handed to each
// visitor.
Entity* Visitor(EcsContexts& contexts, const engine::SkeletonDataPtr& data, float x) {
    Entity* e = contexts.GetEntities().CreateEntity();
    // The entity's position is in whole hundredths of a scene unit, cut toward zero: x = -15
    // becomes -1500.
    e->AddComponent<TransformComponent>()->Initialize({static_cast<int32_t>(x * 100), 0});
    engine::SceneObject* object = engine::SceneObject::Create("visitor");
    object->GetTransform().SetPosition({x, 0, 0});
    auto* controller = object->AddComponent<SkeletonController>();
    controller->SetSkeletonData(data);
    controller->SetSorting("Actor", 10);
    auto* render = e->AddComponent<RenderComponent>();
    render->SetThisTransform(&object->GetTransform());
    render->SetRenderer(controller);
    // The render and spine components get the same controller, so what main poses through the
    // SpineComponent is the object that RenderComponent refers to.
    e->AddComponent<SpineComponent>()->SetSkeleton(controller);
    e->AddComponent<VisualCostumeComponent>();
    return e;
}

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

} // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is no number, so the lower bound of 1 also covers bad input and
    // keeps the divisions by `players` further down from dividing by zero.
    const int players = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 30;
    // Width and height count only as a pair: with `20 300 1080` the lone width is ignored and the
    // size stays 1280 x 720.
    const int width = argc > 4 ? std::max(64, std::atoi(argv[3])) : 1280;
    const int height = argc > 4 ? std::max(64, std::atoi(argv[4])) : 720;
    const std::string picture = argc > 5 ? argv[5] : "";
    engine::Log::SetConsoleLevel(engine::LogType::Exception);
    engine::testing::TestDriver driver;
    const auto folder = std::filesystem::temp_directory_path() / "bench_town_costumes";
    engine::DataFolders::SetBase(folder);
    ResourceManager::CreateInstance(ResourceManagerDef{kContent});
    AssetBundleManager::CreateInstance();
    AssetBundleManager::SetUseBundles(false);
    TableManager::CreateInstance(TableManagerDef{ResourceManager::TableSource()});
    TableManager::Instance().Initialize();
    GameManagerDef def;
    // A fixed seed, so the random source starts from the same state in each run.
    def.random = std::make_shared<SeededRandomSource>(1);
    test_support::MakeManagers<DataLoadManager, GameEventManager, DelayActionManager, GameObjectPoolManager>();
    GameManager::Create(std::move(def));
    DelayActionManager::Instance().Initialize();
    VisualCostumeManager::CreateInstance(VisualCostumeManagerDef{});
    WorldContexts contexts;
    contexts.GetSystems().CreateSystem<VisualCostumeEquipSystem>();
    const engine::SkeletonDataPtr data = Skeleton("player_fighter");
    if (!data) {
        std::printf("town_costumes: the sample player skeleton is missing\n");
        return 1;
    }
    VisualCostumeManager& manager = VisualCostumeManager::Instance();

    // Dressing: the first encounter of each player repacks; the second one reuses the cached skin.
    std::vector<Entity*> visitors;
    // Outfits are built before the clock starts, leaving their cost out of both dressing figures.
    std::vector<CostumeLayerHandler> outfits;
    for (int i = 0; i < players; ++i) {
        // Twenty columns 1.6 apart, from -15 to 15.4. Player 20 stands at -15 again, so 100
        // players stand five to a column.
        visitors.push_back(Visitor(contexts, data, static_cast<float>(i % 20) * 1.6f - 15.0f));
        outfits.push_back(Outfit(i));
    }
    const auto uncachedStart = Clock::now();
    for (int i = 0; i < players; ++i)
        manager.ApplyNetworkPlayerCostume(*visitors[i]->GetComponent<VisualCostumeComponent>(), outfits[i], i + 1);
    const double uncached = Micros(Clock::now() - uncachedStart) / players;
    // Read between the two passes, so the printed count leaves out anything the cached pass might
    // add.
    const int64_t repacks = manager.RepackCount();
    const auto cachedStart = Clock::now();
    // The same ids and outfits as in the first pass; changing either here would stop this from
    // measuring the cached path.
    for (int i = 0; i < players; ++i)
        manager.ApplyNetworkPlayerCostume(*visitors[i]->GetComponent<VisualCostumeComponent>(), outfits[i], i + 1);
    const double cached = Micros(Clock::now() - cachedStart) / players;
    // The floor of 0.001 us keeps the ratio finite when the cached time rounds to nothing.
    std::printf("town_costumes: %d players, %lld repacks | dressing uncached %.1f us per player | cached %.1f us per "
                "player | ratio %.1fx\n",
                players, static_cast<long long>(repacks), uncached, cached, uncached / std::max(cached, 1e-3));

    // Drawing: the meshes posed once, then frames of the whole street in view.
    for (Entity* e : visitors) {
        // Posing happens here, outside the timed loop, so this explicit mesh update is not part of
        // the drawing figures.
        SkeletonController& c = *e->GetComponent<SpineComponent>()->Skeleton();
        c.PlayAnimation("1hd_idle_town", true, 0);
        c.OnFrameMove(0, true);
        c.UpdateMesh();
    }
    // The town background from its pool, as the town world spawns it.
    auto& pools = GameObjectPoolManager::Instance();
    // The pools come from a routine that advances as the driver runs, so the background can be
    // spawned only after this wait has seen the Bg pool.
    pools.StartRoutine(pools.CreateDynamicPool());
    driver.RunUntil([&] { return pools.Pool(GameObjectPoolIds::Bg) != nullptr; }, 60);
    RegisterViewTemplateKinds();
    if (!pools.SpawnBgPrefab("Town", {0, 4.5f, 0})) {
        std::printf("town_costumes: no town background template\n");
        return 1;
    }
    engine::RendererOptions options;
    options.installTextMeasurer = false;
    auto renderer = engine::SdlRenderer::OpenOffscreen(width, height, options);
    if (!renderer) {
        std::printf("town_costumes: no offscreen renderer\n");
        return 1;
    }
    const engine::WorldSortingLayers layers = WorldDrawLayers();
    // The callback holds `layers` and `renderer` by reference, so both must outlive the last frame
    // drawn through it.
    renderer->SetWorldDrawSource([&](engine::SceneRuntime& scenes, engine::DrawList& list) {
        engine::AddWorldDraw(scenes, {{0, 3.0f}, 6.0f}, layers, renderer->Width(), renderer->Height(), list);
    });
    driver.App().SetRenderer(renderer.get());
    driver.Frame(); // textures uploaded
    bench::WindowPeer peer(width, height);
    // A tenth of the frame count is sampled on each side of the measured run, at least one draw:
    // 30 frames give 3 before and 3 after, and the peer's median is taken over all 6.
    peer.Sample(std::max(1, frames / 10));
    std::vector<double> ms(static_cast<size_t>(frames));
    for (int f = 0; f < frames; ++f) {
        // The renderer is attached to the app, so the time covers the driver's whole frame,
        // stepping as well as drawing.
        const auto start = Clock::now();
        driver.Frame();
        ms[static_cast<size_t>(f)] = Micros(Clock::now() - start) / 1000.0;
    }
    peer.Sample(std::max(1, frames / 10));
    // Sorts `ms` in place, so frame order is lost from here on. With 30 frames the median is index
    // 15 and p99 is index 29, the slowest frame; with 300 frames p99 is index 297, the third
    // slowest.
    const bench::FrameFigures figures = bench::Summarise(ms);
    std::printf("town_costumes: draw median %.2f ms, p99 %.2f ms, mean %.2f ms per frame (%d characters, %dx%d "
                "offscreen) | world tick 33.33 ms | ratio %.2f of a tick",
                figures.medianMs, figures.p99Ms, figures.meanMs, players, width, height, figures.medianMs / 33.333);
    // Continues the line begun above, which has no newline yet; the printf after this one ends it.
    bench::PrintBesideGoalAndPeer(figures, peer.MedianMs());
    // The peer draws with a renderer of its own, so its second sampling leaves the pixels hashed
    // here untouched.
    std::printf(" | pixels %016llx | load average %s\n", static_cast<unsigned long long>(bench::PixelHash(*renderer)),
                bench::LoadAverage().c_str());
    if (!picture.empty()) renderer->SavePng(picture);
    // `renderer` is declared after `driver` and so is destroyed first; detaching it keeps the app
    // from holding a pointer to a dead renderer while the driver shuts down.
    driver.App().SetRenderer(nullptr);
    std::error_code ec;
    // The error_code overload reports a failed removal instead of throwing, so leftover files
    // can't turn a finished run into a failure.
    std::filesystem::remove_all(folder, ec);
    return 0;
}
