// Scene transforms: Euler angles about z, x and y (a half turn about y mirrors), parents, and the way back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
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

/// A change to an ancestor made after a child was read under untransformed ancestors, and where the child's local
/// point (1, 2, 0) then stands.
struct AncestorChange {
    const char* name;
    std::function<void(SceneObject& grandparent, SceneObject& parent)> change;
    Vector3 world;
};

void PrintTo(const AncestorChange& c, std::ostream* os) { *os << c.name; }

const AncestorChange kAncestorChanges[] = {
    {"grandparent_moved", [](SceneObject& g, SceneObject&) { g.GetTransform().SetLocalPosition({10, 0, 0}); },
     {11, 2, 0}},
    {"parent_mirrored", [](SceneObject&, SceneObject& p) { p.GetTransform().SetLocalEulerAngles({0, 180, 0}); },
     {-1, 2, 0}},
    {"grandparent_scaled", [](SceneObject& g, SceneObject&) { g.GetTransform().SetLocalScale({2, 3, 1}); },
     {2, 6, 0}},
    {"parent_moved_under_a_new_root",
     [](SceneObject&, SceneObject& p) {
         SceneObject* root = SceneObject::Create("root");
         root->GetTransform().SetLocalPosition({0, 5, 0});
         p.SetParent(root, false);
     },
     {1, 7, 0}},
    {"parent_given_another_transform_then_moved",
     [](SceneObject&, SceneObject& p) {
         struct OtherTransform : Transform {};
         p.AddComponent<OtherTransform>()->SetLocalPosition({0, 0, 4});
     },
     {1, 2, 4}},
};

class TransformChain : public ::testing::TestWithParam<AncestorChange> {
protected:
    engine::testing::TestDriver driver;

    struct Chain {
        SceneObject* grandparent;
        SceneObject* parent;
        SceneObject* child;
    };
    /// grandparent -> parent -> child, none of them moved, turned or scaled.
    static Chain MakeChain() {
        SceneObject* grandparent = SceneObject::Create("grandparent");
        SceneObject* parent = SceneObject::Create("parent", grandparent);
        return {grandparent, parent, SceneObject::Create("child", parent)};
    }
};

TEST_P(TransformChain, AReadUnderStillAncestorsFollowsTheirLaterChange) {
    const auto [grandparent, parent, child] = MakeChain();
    Transform& t = child->GetTransform();
    // Read first, while nothing above the child is moved, turned or scaled.
    ASSERT_EQ(t.TransformPoint({1, 2, 0}), (Vector3{1, 2, 0}));
    ASSERT_EQ(t.InverseTransformPoint({1, 2, 0}), (Vector3{1, 2, 0}));
    ASSERT_EQ(t.LossyScale(), (Vector3{1, 1, 1}));
    GetParam().change(*grandparent, *parent);
    const Vector3 world = t.TransformPoint({1, 2, 0});
    EXPECT_NEAR(world.x, GetParam().world.x, 1e-5f);
    EXPECT_NEAR(world.y, GetParam().world.y, 1e-5f);
    EXPECT_NEAR(world.z, GetParam().world.z, 1e-5f);
    const Vector3 back = t.InverseTransformPoint(world);
    EXPECT_NEAR(back.x, 1, 1e-5f);
    EXPECT_NEAR(back.y, 2, 1e-5f);
    // A grandchild placed at that point stands there locally at (1, 2).
    SceneObject* grandchild = SceneObject::Create("grandchild", child);
    grandchild->GetTransform().SetPosition(world);
    EXPECT_NEAR(grandchild->GetTransform().LocalPosition().x, 1, 1e-5f);
    EXPECT_NEAR(grandchild->GetTransform().LocalPosition().y, 2, 1e-5f);
}

TEST_P(TransformChain, AMarkTakenBeforeAnAncestorsChangeNoLongerHolds) {
    SceneObject* grandparent = SceneObject::Create("grandparent");
    grandparent->GetTransform().SetLocalPosition({0, 4.5f, 0});
    SceneObject* parent = SceneObject::Create("parent", grandparent);
    SceneObject* child = SceneObject::Create("child", parent);
    Transform& t = child->GetTransform();
    const uint32_t mark = t.PlaceMark();
    const uint32_t otherReader = t.PlaceMark();
    (void)t.TransformPoint({1, 2, 0});
    ASSERT_TRUE(t.PlaceUnchangedSince(mark)) << "reading changes nothing";
    GetParam().change(*grandparent, *parent);
    // Someone reads the chain again before the mark is looked at: that must not make the old mark good again.
    (void)t.TransformPoint({1, 2, 0});
    EXPECT_FALSE(t.PlaceUnchangedSince(mark));
    EXPECT_FALSE(t.PlaceUnchangedSince(otherReader));
    EXPECT_TRUE(t.PlaceUnchangedSince(t.PlaceMark())) << "a mark taken after the change holds";
}

TEST_P(TransformChain, APlacementUnderStillAncestorsFollowsTheirLaterChange) {
    const auto [grandparent, parent, child] = MakeChain();
    Transform& t = child->GetTransform();
    // Placed and read while nothing above is moved, turned or scaled, as a moving object under its pool is.
    t.SetPosition({1, 2, 0});
    ASSERT_EQ(t.Position(), (Vector3{1, 2, 0}));
    ASSERT_EQ(t.LossyScale(), (Vector3{1, 1, 1}));
    GetParam().change(*grandparent, *parent);
    // The object kept its local place (1, 2), so it now stands where the change carries that point.
    const Vector3 world = GetParam().world;
    EXPECT_NEAR(t.Position().x, world.x, 1e-5f);
    EXPECT_NEAR(t.Position().y, world.y, 1e-5f);
    EXPECT_NEAR(t.Position().z, world.z, 1e-5f);
    // Placed somewhere else, it goes back through the changed chain.
    t.SetPosition({0, 0, 0});
    EXPECT_NEAR(t.Position().x, 0, 1e-5f);
    EXPECT_NEAR(t.Position().y, 0, 1e-5f);
    t.SetPosition(world);
    EXPECT_NEAR(t.LocalPosition().x, 1, 1e-5f);
    EXPECT_NEAR(t.LocalPosition().y, 2, 1e-5f);
    EXPECT_NEAR(t.LocalPosition().z, 0, 1e-5f);
}

TEST_P(TransformChain, AMarkOfAnObjectThatMovesItselfFailsWhenAnAncestorChanges) {
    const auto [grandparent, parent, child] = MakeChain();
    Transform& t = child->GetTransform();
    // The object's own step already moves points; nothing above it has been read before the mark.
    t.SetLocalPosition({3, 0, 0});
    const uint32_t mark = t.PlaceMark();
    GetParam().change(*grandparent, *parent);
    EXPECT_FALSE(t.PlaceUnchangedSince(mark));
}

INSTANTIATE_TEST_SUITE_P(Cases, TransformChain, ::testing::ValuesIn(kAncestorChanges),
                         [](const auto& info) { return std::string(info.param.name); });

/// A change to an object under a still parent, and whether a mark of the object taken before it still holds.
struct OwnChange {
    const char* name;
    std::function<void(SceneObject& object)> change;
    bool holds;
};

void PrintTo(const OwnChange& c, std::ostream* os) { *os << c.name; }

const OwnChange kOwnChanges[] = {
    {"moved", [](SceneObject& o) { o.GetTransform().SetLocalPosition({0, 1, 0}); }, false},
    {"turned", [](SceneObject& o) { o.GetTransform().SetLocalEulerAngles({0, 180, 0}); }, false},
    {"scaled", [](SceneObject& o) { o.GetTransform().SetLocalScale({2, 2, 1}); }, false},
    {"placed_in_the_world", [](SceneObject& o) { o.GetTransform().SetPosition({3, 0, 0}); }, false},
    {"taken_out_of_its_parent", [](SceneObject& o) { o.SetParent(nullptr, true); }, false},
    // The new transform starts with nothing known; once read, its first mark must not match the old one's.
    {"given_another_transform",
     [](SceneObject& o) {
         struct OtherTransform : Transform {};
         o.AddComponent<OtherTransform>();
         (void)o.GetTransform().PlaceMark();
     },
     false},
    {"its_child_moved", [](SceneObject& o) { SceneObject::Create("kid", &o)->GetTransform().SetLocalPosition({5, 0, 0}); },
     true},
    {"read_only", [](SceneObject& o) { (void)o.GetTransform().Position(); }, true},
};

class TransformOwnChange : public ::testing::TestWithParam<OwnChange> {
protected:
    engine::testing::TestDriver driver;
};

TEST_P(TransformOwnChange, AMarkHoldsUntilTheTransformItselfChanges) {
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* object = SceneObject::Create("object", parent);
    const uint32_t mark = object->GetTransform().PlaceMark();
    GetParam().change(*object);
    EXPECT_EQ(object->GetTransform().PlaceUnchangedSince(mark), GetParam().holds);
}

INSTANTIATE_TEST_SUITE_P(Cases, TransformOwnChange, ::testing::ValuesIn(kOwnChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TransformChainZeros, StillAncestorsGiveTheBitsTheWalkWouldGive) {
    engine::testing::TestDriver driver;
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* child = SceneObject::Create("child", parent);
    const Vector3 negativeZero{-0.0f, -0.0f, -0.0f};
    // Out: each +0 translation is added, so -0 comes out +0; back: a +0 is subtracted, so -0 stays.
    EXPECT_FALSE(std::signbit(child->GetTransform().TransformPoint(negativeZero).x));
    EXPECT_TRUE(std::signbit(child->GetTransform().InverseTransformPoint(negativeZero).x));
    // A -0 translation is a real step on the way back: -0 - (-0) is +0.
    parent->GetTransform().SetLocalPosition(negativeZero);
    child->GetTransform().SetPosition(negativeZero);
    EXPECT_FALSE(std::signbit(child->GetTransform().LocalPosition().x));
}

} // namespace

namespace {

/// Keeps the latest placement of one transform, as a pass that places it every tick does.
struct PlaceKeeper final : PlaceHold {
    Vector3 latest;
    bool holding = false;
    int letGo = 0;
    Vector3 LetGo() override {
        holding = false;
        ++letGo;
        return latest;
    }
    /// A placement: kept here while holding, else written and held again where the transform allows it.
    void Place(Transform& t, Vector3 p) {
        latest = p;
        if (!holding) holding = t.PlaceAndHold(p, *this);
    }
};

/// A read or change of a held object, of its parent or of its child, and what it must see: the latest placement.
struct HeldRead {
    const char* name;
    std::function<Vector3(SceneObject& parent, SceneObject& object, SceneObject& kid)> read;
    Vector3 expected;
};

void PrintTo(const HeldRead& c, std::ostream* os) { *os << c.name; }

const HeldRead kHeldReads[] = {
    {"position", [](SceneObject&, SceneObject& o, SceneObject&) { return o.GetTransform().Position(); }, {4, 5, 0}},
    {"local_position", [](SceneObject&, SceneObject& o, SceneObject&) { return o.GetTransform().LocalPosition(); },
     {4, 5, 0}},
    {"point", [](SceneObject&, SceneObject& o, SceneObject&) { return o.GetTransform().TransformPoint({1, 0, 0}); },
     {5, 5, 0}},
    {"point_back",
     [](SceneObject&, SceneObject& o, SceneObject&) { return o.GetTransform().InverseTransformPoint({5, 5, 0}); },
     {1, 0, 0}},
    // The child's chain was known before the placements: it must not answer from it.
    {"child_position", [](SceneObject&, SceneObject&, SceneObject& k) { return k.GetTransform().Position(); },
     {5, 5, 0}},
    {"child_point", [](SceneObject&, SceneObject&, SceneObject& k) { return k.GetTransform().TransformPoint({}); },
     {5, 5, 0}},
    {"marked",
     [](SceneObject&, SceneObject& o, SceneObject&) {
         const uint32_t mark = o.GetTransform().PlaceMark();
         return o.GetTransform().PlaceUnchangedSince(mark) ? o.GetTransform().Position() : Vector3{};
     },
     {4, 5, 0}},
    {"turned",
     [](SceneObject&, SceneObject& o, SceneObject&) {
         o.GetTransform().SetLocalEulerAngles({0, 0, 90});
         return o.GetTransform().Position();
     },
     {4, 5, 0}},
    {"scaled",
     [](SceneObject&, SceneObject& o, SceneObject&) {
         o.GetTransform().SetLocalScale({2, 2, 1});
         return o.GetTransform().Position();
     },
     {4, 5, 0}},
    {"placed_by_someone_else",
     [](SceneObject&, SceneObject& o, SceneObject&) {
         o.GetTransform().SetPosition({7, 0, 0});
         return o.GetTransform().Position();
     },
     {7, 0, 0}},
    {"taken_out_of_its_parent",
     [](SceneObject&, SceneObject& o, SceneObject&) {
         o.SetParent(nullptr, true);
         return o.GetTransform().LocalPosition();
     },
     {4, 5, 0}},
    // The placements were made under a still parent, so they keep their local place as the parent moves.
    {"parent_moved",
     [](SceneObject& p, SceneObject& o, SceneObject&) {
         p.GetTransform().SetLocalPosition({10, 0, 0});
         return o.GetTransform().Position();
     },
     {14, 5, 0}},
    {"given_another_transform",
     [](SceneObject&, SceneObject& o, SceneObject&) {
         struct OtherTransform : Transform {};
         o.AddComponent<OtherTransform>();
         return o.GetTransform().LocalPosition();
     },
     {4, 5, 0}},
};

class TransformHeld : public ::testing::TestWithParam<HeldRead> {
protected:
    engine::testing::TestDriver driver;
};

TEST_P(TransformHeld, EveryReadAndChangeSeesTheLatestHeldPlacementAndEndsTheHold) {
    SceneObject* parent = SceneObject::Create("pool");
    SceneObject* object = SceneObject::Create("object", parent);
    SceneObject* kid = SceneObject::Create("kid", object);
    kid->GetTransform().SetLocalPosition({1, 0, 0});
    ASSERT_EQ(kid->GetTransform().Position(), (Vector3{1, 0, 0}));
    (void)kid->GetTransform().PlaceMark();
    PlaceKeeper keeper;
    Transform& t = object->GetTransform();
    keeper.Place(t, {1, 2, 0});
    ASSERT_TRUE(keeper.holding) << "a plain transform under a still pool is held";
    keeper.Place(t, {3, 3, 0});
    keeper.Place(t, {4, 5, 0});
    ASSERT_EQ(keeper.letGo, 0);
    const Vector3 seen = GetParam().read(*parent, *object, *kid);
    EXPECT_NEAR(seen.x, GetParam().expected.x, 1e-5f);
    EXPECT_NEAR(seen.y, GetParam().expected.y, 1e-5f);
    EXPECT_NEAR(seen.z, GetParam().expected.z, 1e-5f);
    EXPECT_FALSE(keeper.holding);
    EXPECT_EQ(keeper.letGo, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, TransformHeld, ::testing::ValuesIn(kHeldReads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TransformHold, OnlyAPlainTransformUnderStillContainersIsHeld) {
    engine::testing::TestDriver driver;
    SceneObject* moved = SceneObject::Create("moved");
    moved->GetTransform().SetLocalPosition({10, 0, 0});
    SceneObject* under = SceneObject::Create("under", moved);
    PlaceKeeper keeper;
    // Under a parent that moves points, each placement goes back through the chain as it stands then.
    EXPECT_FALSE(under->GetTransform().PlaceAndHold({12, 0, 0}, keeper));
    EXPECT_EQ(under->GetTransform().LocalPosition(), (Vector3{2, 0, 0}));
    // A transform that hears its changes is told of each one.
    struct Hearing : Transform {
        int heard = 0;
        void OnTransformChanged() override { ++heard; }
    };
    SceneObject* laid = SceneObject::Create("laid");
    auto* hearing = laid->AddComponent<Hearing>();
    const int before = hearing->heard;
    EXPECT_FALSE(hearing->PlaceAndHold({1, 0, 0}, keeper));
    EXPECT_EQ(hearing->heard, before + 1);
    EXPECT_EQ(keeper.letGo, 0);
}

TEST(TransformHold, ADestroyedTransformTakesItsLastPlacementAndLetsGo) {
    engine::testing::TestDriver driver;
    SceneObject* pool = SceneObject::Create("pool");
    SceneObject* object = SceneObject::Create("object", pool);
    // Its destruction hook still sees where the object was last placed.
    struct Seer : Component {
        Vector3* seen;
        explicit Seer(Vector3* s) : seen(s) {}
        void OnDestroy() override { *seen = GetTransform().Position(); }
    };
    Vector3 seen{};
    object->AddComponent<Seer>(&seen);
    PlaceKeeper keeper;
    keeper.Place(object->GetTransform(), {1, 0, 0});
    keeper.Place(object->GetTransform(), {2, 0, 0});
    ASSERT_TRUE(keeper.holding);
    DestroyImmediate(pool);
    EXPECT_FALSE(keeper.holding) << "the keeper must not point at a freed transform";
    EXPECT_EQ(seen, (Vector3{2, 0, 0}));
}

} // namespace
