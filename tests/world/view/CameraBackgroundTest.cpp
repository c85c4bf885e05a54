// Cameras, backgrounds and tiles: the focus object follows the target's pivot x only, screen modes by orientation for
// the stage and the town, the town's boundaries, parallax layers that wrap by their length, the sample backgrounds
// from their pool, and the tile row kept around the client.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "core/pools/GameObjectPoolManager.h"
#include "engine/camera/CameraFollow2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ScreenSize.h"
#include "tests/support/CostumeWorldSupport.h"
#include "tests/support/LogCapture.h"
#include "world/driver/WorldContexts.h"
#include "world/entity/ClientComponent.h"
#include "world/view/CameraTargetComponent.h"
#include "world/view/ParallaxBg.h"
#include "world/view/StageBgSystem.h"
#include "world/view/StageCameraSystem.h"
#include "world/view/StageTileSystem.h"
#include "world/view/TownBgSystem.h"
#include "world/view/TownCameraSystem.h"

namespace {

// Runs the camera, background and tile systems over a 1920 by 1080 screen and checks the positions
// they produce in world units. SetUp waits until the pool routine has made the tile pool, as
// backgrounds and tiles are taken from pools. Target makes an entity that the cameras can follow,
// and a ClientComponent on it makes it the one the background scrolls by. Systems are created
// inside each test and act on Tick, while the parallax tests call a layer's update directly. Where
// the screen is turned upright, a further Tick is needed before the camera shows it.
class CameraBackground : public costume_world::CostumeWorldTest {
protected:
    void SetUp() override {
        CostumeWorldTest::SetUp();
        engine::ScreenSize::Set(1920, 1080);
        auto& pools = GameObjectPoolManager::Instance();
        pools.StartRoutine(pools.CreateDynamicPool());
        driver.RunUntil([&] { return pools.Pool(GameObjectPoolIds::Tile) != nullptr; }, 60);
    }
    Entity* Target(float pivotX, float y) {
        Entity* e = contexts->GetEntities().CreateEntity();
        engine::SceneObject* object = engine::SceneObject::Create("target");
        auto* render = e->AddComponent<RenderComponent>();
        render->SetThisTransform(&object->GetTransform());
        render->SetPivotPosition({pivotX, y, 0});
        // The position is put half a unit above the pivot, so the two can be told apart by their
        // height.
        render->SetPosition(engine::Vector3{pivotX, y + 0.5f, 0});
        // Added last, so the render component already has its transform and pivot when the entity
        // becomes a target.
        e->AddComponent<CameraTargetComponent>();
        return e;
    }
    void Tick() { contexts->GetSystems().Update(); }
};

TEST_F(CameraBackground, TheStageCameraFollowsThePivotXAndKeepsItsHeight) {
    auto& cameras = contexts->GetSystems().CreateSystem<StageCameraSystem>();
    engine::CameraFollow2D* camera = cameras.Camera();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(cameras.FocusObject(), nullptr);
    EXPECT_EQ(cameras.FocusObject()->Name(), "_cameraFocusInstance");
    Tick();
    EXPECT_FLOAT_EQ(camera->HalfHeight(), 6);
    EXPECT_FLOAT_EQ(camera->Position().x, 0) << "no target: the size is set but the camera does not move";

    Entity* e = Target(10, 3);
    Tick();
    // The half height times the screen's aspect: 6 * 1920 / 1080 = 10.67. The offsets are
    // fractions of these half sizes, which puts the camera at 10 + 0.4 * 10.67 = 14.27.
    const float halfWidth = 6 * 1920.0f / 1080.0f;
    EXPECT_FLOAT_EQ(camera->Position().x, 10 + 0.4f * halfWidth);
    // The height is 0.4 * 6 = 2.4 and does not contain the target's own y of 3.
    EXPECT_FLOAT_EQ(camera->Position().y, 0.4f * 6) << "a jump does not move the view";

    engine::ScreenSize::Set(1080, 1920);
    Tick();
    // An upright screen has its own set of values: a taller view, a larger offset ahead and no
    // offset in height.
    EXPECT_FLOAT_EQ(camera->HalfHeight(), 11);
    EXPECT_FLOAT_EQ(camera->OffsetX(), 0.6f);
    EXPECT_FLOAT_EQ(camera->OffsetY(), 0);

    e->RemoveComponent<CameraTargetComponent>();
    // Removing the component takes the target off the camera at once; no tick is run in between.
    EXPECT_TRUE(camera->CameraTargets().empty());
}

TEST_F(CameraBackground, TheTownCameraCentresTheCharacterWithinTheStreetEnds) {
    auto& cameras = contexts->GetSystems().CreateSystem<TownCameraSystem>();
    engine::CameraFollow2D* camera = cameras.Camera();
    const float halfWidth = 6 * 1920.0f / 1080.0f;
    Target(50, 0);
    Tick();
    // The view reaches from 39.33 to 60.67, inside the street, so the boundaries leave the camera
    // on the target.
    EXPECT_FLOAT_EQ(camera->Position().x, 50);
    EXPECT_FLOAT_EQ(camera->OffsetY(), 0.4f);
    Target(-5, 0); // the newest target is followed
    Tick();
    // Centred on -5 the view would begin at -15.67. The boundary moves the camera to -5 + 10.67 =
    // 5.67, where the view begins just at the street's end.
    EXPECT_FLOAT_EQ(camera->Position().x, -5 + halfWidth) << "the left end stays at the screen's edge";

    engine::ScreenSize::Set(1080, 1920);
    Tick();
    EXPECT_FLOAT_EQ(camera->OffsetX(), 0);
    EXPECT_FLOAT_EQ(camera->OffsetY(), 0);
    cameras.Clear();
    // Clear must switch the boundaries off, or the camera would stay confined to the street after
    // the town is gone.
    EXPECT_FALSE(camera->GetBoundaries().enabled);
}

TEST_F(CameraBackground, ALayerMovesAtItsSpeedAndWrapsByItsLength) {
    engine::SceneObject* object = engine::SceneObject::Create("layer");
    auto* sprite = object->AddComponent<engine::SpriteRenderer>();
    // The size has to be set before the Parallax is added, because the layer has its length from
    // the sprite by the time AddComponent returns.
    sprite->size = {20, 1};
    auto* layer = object->AddComponent<Parallax>();
    layer->_parallaxSpeed = 0.5f;
    EXPECT_FLOAT_EQ(layer->_length, 20);
    layer->UpdateParallax({41, 0});
    // The start of 0 plus 41 * 0.5. The target is then 41 - 20.5 = 20.5 ahead of the layer's
    // scroll, more than the length of 20, so the start moves on by 20.
    EXPECT_FLOAT_EQ(object->GetTransform().Position().x, 20.5f);
    EXPECT_FLOAT_EQ(layer->_startPosition, 20);
    layer->UpdateParallax({41, 0});
    // The wrap comes after the position is set, so the new start shows only now: 20 + 20.5. The
    // 20.5 lies within one length of that start, and it does not move again.
    EXPECT_FLOAT_EQ(object->GetTransform().Position().x, 40.5f);
    layer->UpdateParallax({-41, 0});
    // Now the value is -41 + 20.5 = -20.5, below 20 - 20, so the start goes back by 20. It stops
    // at 0 even though -20.5 is also more than a length below that.
    EXPECT_FLOAT_EQ(layer->_startPosition, 0) << "one length back per update";
}

/// Something done to a layer that stood still behind a still target, and where the layer's world x must then be
/// after one more update with the same target.
struct StillLayerChange {
    const char* name;
    std::function<void(engine::SceneObject& parent, engine::SceneObject& object, Parallax& layer)> change;
    float x;
};

TEST_F(CameraBackground, AStillLayerFollowsWhatMovedItOrItsFields) {
    // The undisturbed layer stands at 10 * 0.5 = 5. Moving or scaling the parent, or moving the
    // layer, must end at the same world x, as the update sets it anew. A speed of 0.25 gives 2.5,
    // and a start of 1 gives 1 + 5 = 6.
    const StillLayerChange changes[] = {
        {"nothing", [](engine::SceneObject&, engine::SceneObject&, Parallax&) {}, 5},
        {"parent_moved", [](engine::SceneObject& p, engine::SceneObject&, Parallax&) {
             p.GetTransform().SetLocalPosition({7, 4.5f, 0});
         }, 5},
        {"parent_scaled", [](engine::SceneObject& p, engine::SceneObject&, Parallax&) {
             p.GetTransform().SetLocalScale({2, 1, 1});
         }, 5},
        {"layer_moved", [](engine::SceneObject&, engine::SceneObject& o, Parallax&) {
             o.GetTransform().SetLocalPosition({100, 0, 0});
         }, 5},
        {"speed_changed", [](engine::SceneObject&, engine::SceneObject&, Parallax& l) { l._parallaxSpeed = 0.25f; },
         2.5f},
        {"start_changed", [](engine::SceneObject&, engine::SceneObject&, Parallax& l) { l._startPosition = 1; }, 6},
    };
    for (const StillLayerChange& c : changes) {
        SCOPED_TRACE(c.name);
        engine::SceneObject* parent = engine::SceneObject::Create("bg");
        parent->GetTransform().SetLocalPosition({0, 4.5f, 0});
        engine::SceneObject* object = engine::SceneObject::Create("layer", parent);
        object->AddComponent<engine::SpriteRenderer>()->size = {20, 1};
        auto* layer = object->AddComponent<Parallax>();
        layer->_parallaxSpeed = 0.5f;
        // The same target several times over leaves the layer with nothing to do. An update that
        // skipped its work only because the target had not moved would miss the changes made next.
        for (int i = 0; i < 3; ++i) layer->UpdateParallax({10, 0});
        ASSERT_FLOAT_EQ(object->GetTransform().Position().x, 5);
        c.change(*parent, *object, *layer);
        layer->UpdateParallax({10, 0});
        EXPECT_FLOAT_EQ(object->GetTransform().Position().x, c.x);
        // The height comes from the parent's 4.5; none of the changes alters it, not even the one
        // that sets the layer's local position.
        EXPECT_FLOAT_EQ(object->GetTransform().Position().y, 4.5f) << "the height it had";
    }
}

TEST_F(CameraBackground, BackgroundsStandAboveTheGroundAndTheTownsIsAlwaysTown) {
    auto& stage = contexts->GetSystems().CreateSystem<StageBgSystem>();
    stage.CreateBg("bg_field_1");
    ASSERT_NE(stage.BackgroundTransform(), nullptr);
    EXPECT_EQ(stage.BackgroundTransform()->Owner().Name(), "bg_field_1");
    EXPECT_FLOAT_EQ(stage.BackgroundTransform()->Position().y, 4.5f);
    ParallaxBg* bg = stage.Background();
    ASSERT_NE(bg, nullptr);
    // The template's five layers, each with the texture pack made for it, scrolling as authored.
    for (int t = 0; t < static_cast<int>(ParallaxBg::BG_TYPE::MAX); ++t) {
        const auto type = static_cast<ParallaxBg::BG_TYPE>(t);
        ASSERT_NE(bg->FindParallax(type), nullptr) << t;
        const auto* sprite = bg->FindParallax(type)->Owner().GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr) << t;
        EXPECT_NE(sprite->texture, nullptr) << t;
        EXPECT_EQ(sprite->SortingLayer(), "Bg") << t;
        // The length of each layer is its sprite's width, and it bounds how far the client can go
        // before the layer wraps.
        EXPECT_FLOAT_EQ(bg->FindParallax(type)->_length, 24) << t;
    }
    EXPECT_FLOAT_EQ(bg->FindParallax(ParallaxBg::BG_TYPE::NEAR)->_parallaxSpeed, 0.4f);

    Entity* client = Target(12, 0);
    client->AddComponent<ClientComponent>();
    Tick();
    // At 12 the client is still within one length of 24, so no start has moved and the position is
    // just the client's x times the speed. TERRAIN has speed 0 and stays with the ground.
    EXPECT_FLOAT_EQ(bg->FindParallax(ParallaxBg::BG_TYPE::FAR)->Owner().GetTransform().Position().x, 12 * 0.9f);
    EXPECT_FLOAT_EQ(bg->FindParallax(ParallaxBg::BG_TYPE::TERRAIN)->Owner().GetTransform().Position().x, 0);

    // A second set of contexts keeps the town's systems apart from the stage systems made above.
    WorldContexts town;
    town.GetSystems().CreateSystem<TownCameraSystem>();
    auto& townBg = town.GetSystems().CreateSystem<TownBgSystem>();
    // The town ignores the name it is given and takes its own template.
    townBg.CreateBg("bg_anything");
    EXPECT_EQ(townBg.BackgroundTransform()->Owner().Name(), "Town");
}

TEST_F(CameraBackground, ABackgroundWithoutATemplateLeavesTheWorldWithoutOne) {
    LogCapture logs;
    auto& stage = contexts->GetSystems().CreateSystem<StageBgSystem>();
    // The missing template is logged by name, and the system stays usable with no background: both
    // the update and Clear below have to cope with that.
    stage.CreateBg("bg_nowhere");
    EXPECT_EQ(stage.BackgroundTransform(), nullptr);
    EXPECT_EQ(stage.Background(), nullptr);
    EXPECT_TRUE(logs.Contains("bg_nowhere"));
    Entity* client = Target(12, 0);
    client->AddComponent<ClientComponent>();
    Tick(); // nothing to scroll, nothing ends
    stage.Clear();
}

/// The client's x, the tiles the row then holds, and its two ends.
struct TileStep {
    int32_t x;
    std::vector<int32_t> tiles;
    int32_t min, max;
};

TEST_F(CameraBackground, TheTileRowChangesAtMostOneTileAtEachEnd) {
    // Here a is the client's x divided by 1920 in whole numbers: 5760 gives 3. Each update makes
    // or drops at most one tile at each end, so a long jump leaves gaps. In the second step tile 1
    // is also below 4, but only tile 0 goes.
    const TileStep steps[] = {
        {5760, {0, 1, 2, 6}, 0, 6},       // a = 3: tile 0 stays, tile 6 is made, 3 to 5 stay missing
        {13440, {1, 2, 6, 10}, 1, 10},    // a = 7: tile 0 goes (0 < 4), tile 10 is made
        {-1919, {-1, 1, 2, 6}, -1, 9},    // a = 0 (toward zero): tile -1 is made (1 >= 0), tile 10 goes (10 > 5)
    };
    Entity* client = contexts->GetEntities().CreateEntity();
    client->AddComponent<TransformComponent>()->Initialize({0, 0});
    auto& tiles = contexts->GetSystems().CreateSystem<StageTileSystem>();
    // The first three tiles are there before any client exists.
    ASSERT_EQ(tiles.Tiles().size(), 3u) << "tiles 0 to 2 at the start";
    ASSERT_NE(tiles.Tiles().at(2).Get(), nullptr) << "the sample tile comes from its pool";
    // A tile is 1920 position units or 19.2 world units wide, so tile 2 stands at 38.4.
    EXPECT_FLOAT_EQ(tiles.Tiles().at(2)->Position().x, 2 * 19.2f);
    bool joined = false;
    for (const TileStep& step : steps) {
        client->GetComponent<TransformComponent>()->Initialize({step.x, 0});
        // exchange returns the old value, so the component is added in the first round only, and
        // after the entity has been moved to 5760.
        if (!std::exchange(joined, true)) client->AddComponent<ClientComponent>();
        Tick();
        std::vector<int32_t> held;
        for (const auto& [index, tile] : tiles.Tiles()) held.push_back(index);
        EXPECT_EQ(held, step.tiles) << step.x;
        EXPECT_EQ(tiles.MinIndex(), step.min) << step.x;
        // The ends are bounds and need not be tiles in the row: in the last step tile 10 goes and
        // the upper end drops to 9, though tile 9 was not made.
        EXPECT_EQ(tiles.MaxIndex(), step.max) << step.x;
    }
    tiles.Clear();
    EXPECT_TRUE(tiles.Tiles().empty());
}

} // namespace
