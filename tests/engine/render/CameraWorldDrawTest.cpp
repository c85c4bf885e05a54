// The world drawn through the scene's camera: nothing without a camera, the camera's position at the screen's
// centre and its half-height filling half the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/assets/Texture2D.h"
#include "engine/camera/CameraFollow2D.h"
#include "engine/render/CameraWorldDraw.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/DrawList.h"

using namespace engine;

namespace {

/// A one-unit square sprite centred on (x, y).
void Square(float x, float y) {
    SceneObject* object = SceneObject::Create("square");
    object->GetTransform().SetPosition({x, y, 0});
    auto* sprite = object->AddComponent<SpriteRenderer>();
    sprite->texture = std::make_shared<Texture2D>(2, 2);
}

TEST(CameraWorldDraw, WithoutACameraNothingIsDrawn) {
    engine::testing::TestDriver driver;
    Square(0, 0);
    DrawList list;
    AddCameraWorldDraw(SceneRuntime::Current(), {}, 200, 100, list);
    EXPECT_EQ(list.Size(), 0u);
    EXPECT_FALSE(SceneCameraView(SceneRuntime::Current()));
}

TEST(CameraWorldDraw, TheCameraPositionIsTheScreenCentre) {
    engine::testing::TestDriver driver;
    Square(10, 4);
    auto* camera = SceneObject::Create("camera")->AddComponent<CameraFollow2D>();
    camera->Owner().GetTransform().SetPosition({10, 4, 0});
    camera->UpdateSize(2); // four units high on a 100-pixel screen: 25 pixels a unit
    DrawList list;
    AddCameraWorldDraw(SceneRuntime::Current(), {}, 200, 100, list);
    ASSERT_EQ(list.Size(), 1u);
    const DrawMesh& mesh = *list.commands[0].mesh;
    ASSERT_EQ(mesh.vertices.size(), 4u);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& v : mesh.vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    EXPECT_FLOAT_EQ(minX, 87.5f);
    EXPECT_FLOAT_EQ(maxX, 112.5f);
    EXPECT_FLOAT_EQ(minY, 37.5f);
    EXPECT_FLOAT_EQ(maxY, 62.5f);

    camera->Owner().SetActive(false);
    list.Clear();
    AddCameraWorldDraw(SceneRuntime::Current(), {}, 200, 100, list);
    EXPECT_EQ(list.Size(), 0u) << "an inactive camera shows nothing";
}

} // namespace
