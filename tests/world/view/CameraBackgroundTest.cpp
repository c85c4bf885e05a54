// Cameras and backgrounds: the focus object follows the target's pivot x only, screen modes by orientation for the
// stage and the town, the town's boundaries, and parallax layers that wrap by their length.
#include <gtest/gtest.h>

#include "engine/camera/CameraFollow2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ScreenSize.h"
#include "tests/support/CostumeWorldSupport.h"
#include "world/actors/ClientComponent.h"
#include "world/view/BackgroundArt.h"
#include "world/view/CameraTargetComponent.h"
#include "world/view/ParallaxBg.h"
#include "world/view/StageBgSystem.h"
#include "world/view/StageCameraSystem.h"
#include "world/view/TownBgSystem.h"
#include "world/view/TownCameraSystem.h"

namespace {

class CameraBackground : public costume_world::CostumeWorldTest {
protected:
    void SetUp() override {
        CostumeWorldTest::SetUp();
        engine::ScreenSize::Set(1920, 1080);
    }
    Entity* Target(float pivotX, float y) {
        Entity* e = contexts->GetEntities().CreateEntity();
        engine::SceneObject* object = engine::SceneObject::Create("target");
        auto* render = e->AddComponent<RenderComponent>();
        render->SetThisTransform(&object->GetTransform());
        render->SetPivotPosition({pivotX, y, 0});
        render->SetPosition(engine::Vector3{pivotX, y + 0.5f, 0});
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
    const float halfWidth = 6 * 1920.0f / 1080.0f;
    EXPECT_FLOAT_EQ(camera->Position().x, 10 + 0.4f * halfWidth);
    EXPECT_FLOAT_EQ(camera->Position().y, 0.4f * 6) << "a jump does not move the view";

    engine::ScreenSize::Set(1080, 1920);
    Tick();
    EXPECT_FLOAT_EQ(camera->HalfHeight(), 11);
    EXPECT_FLOAT_EQ(camera->OffsetX(), 0.6f);
    EXPECT_FLOAT_EQ(camera->OffsetY(), 0);

    e->RemoveComponent<CameraTargetComponent>();
    EXPECT_TRUE(camera->CameraTargets().empty());
}

TEST_F(CameraBackground, TheTownCameraCentresTheCharacterWithinTheStreetEnds) {
    auto& cameras = contexts->GetSystems().CreateSystem<TownCameraSystem>();
    engine::CameraFollow2D* camera = cameras.Camera();
    const float halfWidth = 6 * 1920.0f / 1080.0f;
    Target(50, 0);
    Tick();
    EXPECT_FLOAT_EQ(camera->Position().x, 50);
    EXPECT_FLOAT_EQ(camera->OffsetY(), 0.4f);
    Target(-5, 0); // the newest target is followed
    Tick();
    EXPECT_FLOAT_EQ(camera->Position().x, -5 + halfWidth) << "the left end stays at the screen's edge";

    engine::ScreenSize::Set(1080, 1920);
    Tick();
    EXPECT_FLOAT_EQ(camera->OffsetX(), 0);
    EXPECT_FLOAT_EQ(camera->OffsetY(), 0);
    cameras.Clear();
    EXPECT_FALSE(camera->GetBoundaries().enabled);
}

TEST_F(CameraBackground, ALayerMovesAtItsSpeedAndWrapsByItsLength) {
    engine::SceneObject* object = engine::SceneObject::Create("layer");
    auto* sprite = object->AddComponent<engine::SpriteRenderer>();
    sprite->size = {20, 1};
    auto* layer = object->AddComponent<Parallax>();
    layer->_parallaxSpeed = 0.5f;
    EXPECT_FLOAT_EQ(layer->_length, 20);
    layer->UpdateParallax({41, 0});
    EXPECT_FLOAT_EQ(object->GetTransform().Position().x, 20.5f);
    EXPECT_FLOAT_EQ(layer->_startPosition, 20);
    layer->UpdateParallax({41, 0});
    EXPECT_FLOAT_EQ(object->GetTransform().Position().x, 40.5f);
    layer->UpdateParallax({-41, 0});
    EXPECT_FLOAT_EQ(layer->_startPosition, 0) << "one length back per update";
}

TEST_F(CameraBackground, BackgroundsStandAboveTheGroundAndTheTownsIsAlwaysTown) {
    auto& stage = contexts->GetSystems().CreateSystem<StageBgSystem>();
    stage.CreateBg("bg_forest");
    ASSERT_NE(stage.BackgroundTransform(), nullptr);
    EXPECT_EQ(stage.BackgroundTransform()->Owner().Name(), "bg_forest");
    EXPECT_FLOAT_EQ(stage.BackgroundTransform()->Position().y, 4.5f);
    ParallaxBg* bg = stage.Background();
    ASSERT_NE(bg, nullptr);
    for (auto type : {ParallaxBg::BG_TYPE::FAR, ParallaxBg::BG_TYPE::TERRAIN}) EXPECT_NE(bg->FindParallax(type), nullptr);

    Entity* client = Target(12, 0);
    client->AddComponent<ClientComponent>();
    Tick();
    EXPECT_FLOAT_EQ(bg->FindParallax(ParallaxBg::BG_TYPE::FAR)->Owner().GetTransform().Position().x, 12 * 0.9f);
    EXPECT_FLOAT_EQ(bg->FindParallax(ParallaxBg::BG_TYPE::TERRAIN)->Owner().GetTransform().Position().x, 0);

    EcsContexts town;
    town.GetSystems().CreateSystem<TownCameraSystem>();
    auto& townBg = town.GetSystems().CreateSystem<TownBgSystem>();
    townBg.CreateBg("bg_anything");
    EXPECT_EQ(townBg.BackgroundTransform()->Owner().Name(), "Town");
}

} // namespace
