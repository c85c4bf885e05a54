// Pictures of the world drawn offscreen: a battle in progress (a dressed fighter striking at two monsters over a
// stage background) and the town (the dressed client among costumed NPCs, the camera on the client). Each frame's
// pixels are hashed against a stored value; the PNGs go to $CLIENT_PICTURES when it is set (see the README).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/pools/GameObjectPoolManager.h"
#include "engine/camera/CameraFollow2D.h"
#include "engine/render/WorldDraw.h"
#include "tests/support/CostumeWorldSupport.h"
#include "tests/support/RenderTestSupport.h"
#include "world/entity/ClientComponent.h"
#include "world/view/CameraTargetComponent.h"
#include "world/view/CostumeUtil.h"
#include "world/view/ParallaxBg.h"
#include "world/view/TownCameraSystem.h"
#include "world/view/ViewTemplateKinds.h"
#include "world/view/WorldDrawLayers.h"

namespace {

// Takes the bytes in order, so swapped pixels change the result as well. The product wraps at 64
// bits, which is well defined for unsigned values. The stored picture hashes depend on both
// constants: change one and they must all be taken again.
uint64_t Fnv(const std::vector<uint8_t>& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

// A test spawns a background, places characters by hand, dresses them, poses them again and hashes
// one drawn frame. Positions, clip times and the camera are fixed numbers, so that a run gives the
// same pixels each time.
class WorldPicture : public costume_world::CostumeWorldTest {
protected:
    /// The sample background `name` from the Bg pool (pack's template and layer textures), where the worlds put it.
    engine::SceneObject* Background(const std::string& name) {
        auto& pools = GameObjectPoolManager::Instance();
        pools.StartRoutine(pools.CreateDynamicPool());
        // The pools are created by a routine that runs over several frames. Spawning before the Bg
        // pool exists would find nothing to spawn from.
        driver.RunUntil([&] { return pools.Pool(GameObjectPoolIds::Bg) != nullptr; }, 60);
        RegisterViewTemplateKinds();
        engine::Transform* bg = pools.SpawnBgPrefab(name, {0, 4.5f, 0});
        // EXPECT rather than ASSERT, since gtest's ASSERT only works in functions returning void.
        // The null goes back to the caller, which asserts on it.
        EXPECT_NE(bg, nullptr) << name;
        return bg ? &bg->Owner() : nullptr;
    }
    /// A character on a fresh sample skeleton at world x, posed `seconds` into `clip`.
    Entity* Character(const std::string& skeleton, int32_t x, DIRECTION_TYPE facing, const std::string& clip,
                      float seconds, int order) {
        Entity* e = MakeCharacter(costume_world::SampleSkeleton(skeleton));
        auto* render = e->GetComponent<RenderComponent>();
        // The render side is placed by hand instead of by a tick: position in world units, pivot
        // in scene units, so x = 330 has its pivot at 3.3. The transform below gets the same x, so
        // that both sides agree.
        render->SetPosition(Vector2Int{x, 0});
        render->SetPivotPosition({static_cast<float>(x) * 0.01f, 0, 0});
        render->SetAngle(facing, 0);
        e->GetComponent<TransformComponent>()->Initialize({x, 0});
        SkeletonController& c = *e->GetComponent<SpineComponent>()->Skeleton();
        c.SetSorting("Actor", order);
        c.PlayAnimation(clip, true, 0);
        // One single step of `seconds` from the start of the clip fixes the pose.
        c.OnFrameMove(seconds, true);
        return e;
    }
    static void Pose(Entity& e) {
        SkeletonController& c = *e.GetComponent<SpineComponent>()->Skeleton();
        // A step of zero seconds applies the clip to the skeleton again without moving its time.
        // It is needed after a costume change, and the mesh is rebuilt last so that it shows both.
        c.OnFrameMove(0, true);
        c.UpdateMesh();
    }
    /// Draws one frame through `camera` and returns its pixel hash; writes the PNG when asked to.
    uint64_t Draw(const engine::WorldCamera& camera, const std::string& file) {
        auto renderer = render_test::Offscreen(640, 360);
        EXPECT_TRUE(renderer);
        // Without a renderer the hash is 0, which matches neither stored value.
        if (!renderer) return 0;
        const engine::WorldSortingLayers layers = WorldDrawLayers();
        // The callback holds the camera, the layers and the renderer by reference, so it may only
        // run while this call lasts.
        renderer->SetWorldDrawSource([&](engine::SceneRuntime& scenes, engine::DrawList& list) {
            engine::AddWorldDraw(scenes, camera, layers, renderer->Width(), renderer->Height(), list);
        });
        driver.App().SetRenderer(renderer.get());
        driver.Frame();
        // Detached before returning, because the renderer is destroyed at the end of this function
        // and the app would keep a dangling pointer.
        driver.App().SetRenderer(nullptr);
        if (const char* folder = std::getenv("CLIENT_PICTURES"); folder && *folder) {
            std::filesystem::create_directories(folder);
            EXPECT_TRUE(renderer->SavePng((std::filesystem::path(folder) / file).string()));
        }
        const std::vector<uint8_t> pixels = renderer->ReadPixels();
        // More than half of the 230400 pixels, that is over 115200, must differ from opaque black.
        // This tells an empty frame apart from one that merely changed.
        EXPECT_GT(render_test::Frame(*renderer).CountDiffering({0, 0, 640, 360}, {0, 0, 0, 255}), 640 * 360 / 2)
            << "the background fills the frame";
        return Fnv(pixels);
    }
};

TEST_F(WorldPicture, ABattleInProgress) {
    engine::SceneObject* bg = Background("bg_field_1");
    ASSERT_NE(bg, nullptr);
    ASSERT_NE(bg->GetComponent<ParallaxBg>(), nullptr);
    // No camera system runs in this test, so the parallax layers are set by hand for a camera at x
    // = 3.
    bg->GetComponent<ParallaxBg>()->UpdateParallax({3, 0});

    Entity* hero = Character("player_fighter", 200, DIRECTION_TYPE::RIGHT, "1hd_attack1", 0.25f, 10);
    CostumeLayerHandler h;
    CostumeUtil::SetCostumeLayerHandler(h, std::span<const NetBagData>{}, GENDER_TYPE::MALE, JOB_TYPE::FIGHTER);
    h.EquipCostume(COSTUME_LAYER_TYPE::EQUIPMENT, COSTUME_EQUIP_TYPE::CHEST, "armor_2");
    h.EquipCostume(COSTUME_LAYER_TYPE::EQUIPMENT, COSTUME_EQUIP_TYPE::HEAD, "helmet_2");
    h.EquipCostume(COSTUME_LAYER_TYPE::EQUIPMENT, COSTUME_EQUIP_TYPE::ONE_HAND, "sword_2");
    // Dressing comes after Character has posed the skeleton, hence the Pose that follows.
    Manager().ApplyClientCostume(Costume(*hero), h);
    Pose(*hero);
    Entity* near = Character("monster_01", 330, DIRECTION_TYPE::LEFT, "damage", 0.1f, 5);
    Entity* far = Character("monster_01", 470, DIRECTION_TYPE::LEFT, "run", 0.3f, 5);
    Pose(*near);
    Pose(*far);

    // The hero stands at 2.0 and the monsters at 3.3 and 4.7, so x = 3.4 puts the group near the
    // middle.
    const uint64_t hash = Draw({{3.4f, 1.6f}, 2.6f}, "battle.png");
    EXPECT_EQ(hash, 11365045154919438579ull) << "battle picture hash";
}

TEST_F(WorldPicture, TheTownWithADressedClient) {
    engine::SceneObject* town = Background("Town");
    ASSERT_NE(town, nullptr);
    // Created before the Update below, which is what makes it follow the client.
    auto& cameras = contexts->GetSystems().CreateSystem<TownCameraSystem>();

    Entity* me = Character("player_fighter", 5000, DIRECTION_TYPE::RIGHT, "1hd_idle_town", 0.2f, 10);
    me->AddComponent<ClientComponent>();
    me->AddComponent<CameraTargetComponent>();
    CostumeLayerHandler h;
    CostumeUtil::SetCostumeLayerHandler(h, std::span<const NetBagData>{}, GENDER_TYPE::FEMALE, JOB_TYPE::FIGHTER);
    h.EquipCostume(COSTUME_LAYER_TYPE::COSTUME, COSTUME_EQUIP_TYPE::CHEST, "c_outfit_3");
    h.EquipCostume(COSTUME_LAYER_TYPE::COSTUME, COSTUME_EQUIP_TYPE::HAIR, "c_hair_3");
    h.EquipCostume(COSTUME_LAYER_TYPE::COSTUME, COSTUME_EQUIP_TYPE::CAPE, "c_cape_3");
    Manager().ApplyClientCostume(Costume(*me), h);
    Pose(*me);
    for (int i = 0; i < 3; ++i) {
        // The three stand at 4500, 4950 and 5400, around the client at 5000, and start 0, 0.1 and
        // 0.2 s into the clip so that they do not share one pose.
        Entity* npc = Character("npc_human", 4500 + i * 450, DIRECTION_TYPE::LEFT, "1hd_idle_town", 0.1f * i, 997);
        Manager().ApplyNpcCostume(Costume(*npc), i + 1);
        Pose(*npc);
    }
    // The camera takes its place here: the client at 5000 gives x = 50. The parallax update must
    // come after it, since it reads the camera's position.
    contexts->GetSystems().Update();
    engine::CameraFollow2D* camera = cameras.Camera();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->Position().x, 50);
    town->GetComponent<ParallaxBg>()->UpdateParallax(camera->Position());

    // Only x comes from the camera system; the height and the last value are fixed here.
    const uint64_t hash = Draw({{camera->Position().x, 1.0f}, 2.4f}, "town.png");
    EXPECT_EQ(hash, 17424512664734401885ull) << "town picture hash";
}

} // namespace
