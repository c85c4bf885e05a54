// Scene transforms: Euler angles about z, x and y (a half turn about y mirrors), parents, and the way back.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/scene/SceneObject.h"
#include "engine/testing/TestDriver.h"

using namespace engine;

namespace {

struct PointCase {
    const char* name;
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
    Vector3 local;
    Vector3 world;
};

void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }

const PointCase kPoints[] = {
    {"still", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {2, 3, 0}, {2, 3, 0}},
    {"moved", {5, 1, 0}, {0, 0, 0}, {1, 1, 1}, {2, 3, 0}, {7, 4, 0}},
    {"quarter_turn_about_z", {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {2, 0, 0}, {0, 2, 0}},
    // A character facing left: its right hand shows on its left, height unchanged.
    {"half_turn_about_y_mirrors_x", {10, 0, 0}, {0, 180, 0}, {1, 1, 1}, {2, 3, 0}, {8, 3, 0}},
    {"half_turn_about_x_mirrors_y", {0, 0, 0}, {180, 0, 0}, {1, 1, 1}, {2, 3, 0}, {2, -3, 0}},
    // z turns first, then the mirror: a bone leaning forward leans forward on the facing side.
    {"z_then_y", {0, 0, 0}, {0, 180, 90}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
    {"scaled_then_mirrored", {0, 0, 0}, {0, 180, 0}, {2, 0.5f, 0}, {2, 4, 0}, {-4, 2, 0}},
};

class TransformPoints : public ::testing::TestWithParam<PointCase> {
protected:
    engine::testing::TestDriver driver;
};

TEST_P(TransformPoints, PlaceLocalPointsAndTakeThemBack) {
    const PointCase& c = GetParam();
    SceneObject* o = SceneObject::Create("o");
    Transform& t = o->GetTransform();
    t.SetLocalPosition(c.position);
    t.SetLocalEulerAngles(c.euler);
    t.SetLocalScale(c.scale);
    const Vector3 world = t.TransformPoint(c.local);
    EXPECT_NEAR(world.x, c.world.x, 1e-5f);
    EXPECT_NEAR(world.y, c.world.y, 1e-5f);
    EXPECT_NEAR(world.z, c.world.z, 1e-5f);
    if (c.scale.z != 0) {
        const Vector3 back = t.InverseTransformPoint(world);
        EXPECT_NEAR(back.x, c.local.x, 1e-5f);
        EXPECT_NEAR(back.y, c.local.y, 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TransformPoints, ::testing::ValuesIn(kPoints),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TransformParents, AMirroredParentMirrorsItsChildrensPoints) {
    engine::testing::TestDriver driver;
    SceneObject* parent = SceneObject::Create("parent");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalEulerAngles({0, 180, 0});
    SceneObject* child = SceneObject::Create("child", parent);
    child->GetTransform().SetLocalPosition({1, 0, 0});
    EXPECT_NEAR(child->GetTransform().Position().x, 9, 1e-5f);
    EXPECT_NEAR(child->GetTransform().TransformPoint({1, 2, 0}).x, 8, 1e-5f);
    EXPECT_NEAR(child->GetTransform().TransformPoint({1, 2, 0}).y, 2, 1e-5f);
}

} // namespace
