// A skeleton drawn on a canvas: its origin on the rectangle's pivot and its size from the rectangle's height, the
// canvas groups' alpha, a hidden mesh, no pointer catch, and the world's drawing leaving it out.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/SkeletonRenderer.h"
#include "engine/render/WorldDraw.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/SkeletonGraphic.h"
#include "tests/support/MannequinFixture.h"
#include "tests/support/UiFixture.h"

using namespace engine;
using uitest::MakeRect;

namespace {

struct Bounds {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
};

/// The screen box of one quad (four vertices from `first`) of a mesh command.
Bounds QuadBounds(const DrawMesh& mesh, size_t first) {
    Bounds b;
    for (size_t i = first; i < first + 4 && i < mesh.vertices.size(); ++i) {
        b.left = std::min(b.left, mesh.vertices[i].position.x);
        b.right = std::max(b.right, mesh.vertices[i].position.x);
        b.top = std::min(b.top, mesh.vertices[i].position.y);
        b.bottom = std::max(b.bottom, mesh.vertices[i].position.y);
    }
    return b;
}

class SkeletonGraphicTest : public uitest::UiTest {
protected:
    /// The mannequin on a 200 x 400 rectangle whose pivot, at the middle of its bottom edge, sits 540 from the
    /// left and 100 from the bottom of the screen.
    SkeletonGraphic* Mannequin(float unitsShown) {
        RectTransform* rect = MakeRect("Preview", canvas, {0, 0}, {0, 0}, {0.5f, 0}, {540, 100}, {200, 400});
        renderer = rect->Owner().AddComponent<SkeletonRenderer>();
        renderer->SetSkeletonData(fixtures::Mannequin());
        renderer->Initialize(true);
        auto* graphic = rect->Owner().AddComponent<SkeletonGraphic>();
        graphic->SetUnitsShown(unitsShown);
        return graphic;
    }
    std::vector<const DrawCommand*> Meshes() {
        driver.Frame();
        list = BuildDrawList(driver.App().Scenes(), 1080, 1920);
        std::vector<const DrawCommand*> meshes;
        for (const DrawCommand& c : list.commands)
            if (c.kind == DrawCommandKind::MESH) meshes.push_back(&c);
        return meshes;
    }

    SkeletonRenderer* renderer = nullptr;
    DrawList list;
};

struct PlacementCase {
    const char* name;
    float unitsShown;
    Bounds body;
};

class SkeletonGraphicPlacement : public SkeletonGraphicTest, public ::testing::WithParamInterface<PlacementCase> {};

// The mannequin's body is 0.4 units wide and 0.6 high, its bottom edge one unit above the origin; the origin is at
// (540, 1820) in the draw list's rows.
const PlacementCase kPlacements[] = {
    {"two_units_in_the_height", 2, {500, 1500, 580, 1620}},
    {"four_units_in_the_height", 4, {520, 1660, 560, 1720}},
};

TEST_P(SkeletonGraphicPlacement, TheOriginSitsOnThePivotAndTheHeightSetsTheSize) {
    Mannequin(GetParam().unitsShown);
    const auto meshes = Meshes();
    ASSERT_EQ(meshes.size(), 1u);
    const Bounds body = QuadBounds(*meshes[0]->mesh, 0);
    EXPECT_NEAR(body.left, GetParam().body.left, 0.01f);
    EXPECT_NEAR(body.right, GetParam().body.right, 0.01f);
    EXPECT_NEAR(body.top, GetParam().body.top, 0.01f);
    EXPECT_NEAR(body.bottom, GetParam().body.bottom, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SkeletonGraphicPlacement, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkeletonGraphicTest, TheCanvasDrawsItAndTheWorldLeavesItOut) {
    SkeletonGraphic* graphic = Mannequin(2);
    // A skeleton of the world beside it, which the world's drawing does show.
    auto* actor = SceneObject::Create("actor")->AddComponent<SkeletonRenderer>();
    actor->SetSkeletonData(fixtures::Mannequin());
    actor->Initialize(true);
    ASSERT_EQ(Meshes().size(), 1u);
    DrawList world;
    AddWorldDraw(driver.App().Scenes(), {{0, 1}, 2}, {}, 1080, 1920, world);
    ASSERT_EQ(world.Size(), 1u) << "the actor alone";
    EXPECT_EQ(world.commands[0].mesh->vertices.size(), Meshes()[0]->mesh->vertices.size());
    EXPECT_NE(world.commands[0].mesh->vertices[0].position.x, Meshes()[0]->mesh->vertices[0].position.x);

    EXPECT_FALSE(graphic->Raycast({540, 300}, nullptr)) << "the slots under a character stay tappable";

    canvas->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    const auto faded = Meshes();
    ASSERT_EQ(faded.size(), 1u);
    for (const DrawMesh::Vertex& v : faded[0]->mesh->vertices) EXPECT_LE(v.color.a, 0.5f);

    renderer->SetMeshVisible(false);
    EXPECT_TRUE(Meshes().empty()) << "a hidden mesh is not drawn";
}

} // namespace
