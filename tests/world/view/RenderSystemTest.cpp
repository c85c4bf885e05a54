// Render placement: the tick pass and the interpolated pass, offsets, facings, first placement, static objects,
// and the placed transform read back by gameplay (bone points of a mirrored character).
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Skeleton.h"
#include "tests/support/BattleWorldSupport.h"
#include "world/view/RenderSystem.h"
#include "world/view/UnitConversion.h"

namespace {

using battle_world::ActorDef;

// Checks where the render system puts an actor's scene object, by changing the actor's
// TransformComponent, running one of two passes and reading the object back. Tick runs the world's
// tick, which places what has moved; FrameAt runs the render system by itself with interpolation
// on, which carries interpolating entities between ticks. The render clock is set by hand, so the
// share of a tick gone by is exact. Positions go in as world units and come out as scene units, a
// hundred to one: x = 300 reads as 3.0. Many tests tick once first, because a first placement has
// rules of its own.
class RenderTest : public battle_world::BattleWorldTest {
protected:
    void SetUp() override {
        BattleWorldTest::SetUp();
        render = &System<RenderSystem>();
    }
    // Gives an actor whose first placement is already done, so that a later move is treated as an
    // ordinary one. The interpolation flag is set before the tick, and x is in world units.
    Entity* Placed(int32_t x, bool interpolate) {
        Entity* e = MakeActor({.x = x, .states = false});
        e->GetComponent<TransformComponent>()->SetIsInterpolate(interpolate);
        Tick(); // the first placement
        return e;
    }
    /// The world's pass of a frame without a tick, `seconds` after the clock's start.
    void FrameAt(double seconds) {
        // Set takes a time since the clock's start, not a step: calls with 0.016 and then 0.034
        // are 18 ms apart.
        renderClock->Set(seconds);
        // The flag picks the pass that Execute runs. It has to be off again afterwards, or the
        // next Tick would run the interpolated pass in place of the tick pass.
        render->SetInterpolate(true);
        static_cast<IEntitySystem&>(*render).Execute();
        render->SetInterpolate(false);
    }
    // Reads the scene object itself, not the component's copy of the position, so a placement that
    // stayed in the component would show up as a failure.
    static engine::Vector3 Scene(const Entity& e) {
        return e.GetComponent<RenderComponent>()->ThisTransform->Position();
    }
    // Borrowed from the world; SetUp fills it once the base fixture has built that world, before a
    // test makes its first actor.
    RenderSystem* render = nullptr;
};

TEST_F(RenderTest, AnInterpolatingEntityIsDrawnOneTickBehindAndCarriedForwardWithinOneTick) {
    Entity* e = Placed(0, true);
    e->GetComponent<TransformComponent>()->SetPosition(300, 0);
    Tick();
    EXPECT_FLOAT_EQ(Scene(*e).x, 0) << "the tick pass shows where it stood at the previous tick";
    FrameAt(0.016);
    // A tick lasts 33.3 ms, so 16 / 33.3 = 0.48, and 0.48 of the 3.0 scene units between the two
    // positions is 1.44.
    EXPECT_NEAR(Scene(*e).x, 1.44f, 1e-5f) << "16 ms of a 1/30 s tick: 0.48 of the way";
    EXPECT_NEAR(e->GetComponent<RenderComponent>()->PivotPosition.x, 1.44f, 1e-5f);
    // 34 ms is just over one tick. The share is held at 1, so the object stops at 3.0 and does not
    // run on ahead of the logic.
    FrameAt(0.034);
    EXPECT_FLOAT_EQ(Scene(*e).x, 3.0f) << "past one tick duration it stands at its current position";
    FrameAt(0.050);
    EXPECT_FLOAT_EQ(Scene(*e).x, 3.0f);
}

TEST_F(RenderTest, AnUnmovedInterpolatingEntityIsSkippedByTheTickPassAndShownWhereItIs) {
    Entity* e = Placed(0, true);
    auto* r = e->GetComponent<RenderComponent>();
    e->GetComponent<TransformComponent>()->SetPosition(300, 0);
    Tick();
    FrameAt(0.020);
    EXPECT_EQ(r->DeltaTime, 20);
    Tick(); // it did not move: nothing placed, the time keeps counting
    FrameAt(0.030);
    // The count runs from the tick that placed the move, at clock 0. Had the idle tick at 0.020
    // started it afresh, this would read 10 and the object would jump back towards its old
    // position.
    EXPECT_EQ(r->DeltaTime, 30);
    // 30 ms of 33.3 is 0.9 of the way: 0.9 * 3.0 = 2.7.
    EXPECT_NEAR(Scene(*e).x, 2.7f, 1e-5f);
    FrameAt(0.040);
    EXPECT_FLOAT_EQ(Scene(*e).x, 3.0f);
}

TEST_F(RenderTest, AnInterpolatingEntityListedSinceTheLastTickIsCarriedByTheFrames) {
    // Another actor's placement supplies the tick that goes by before the late one exists.
    Placed(0, false);
    Entity* late = MakeActor({.x = 300, .states = false});
    late->GetComponent<TransformComponent>()->SetIsInterpolate(true);
    FrameAt(0.016);
    EXPECT_FLOAT_EQ(Scene(*late).x, 3.0f) << "placed by the frame before any tick saw it";
    // The frame's pass counts as the first placement: the entity goes straight to x = 300, with no
    // previous position to start from, and is marked as initialised.
    EXPECT_TRUE(late->GetComponent<TransformComponent>()->IsInitialize());
}

TEST_F(RenderTest, OthersJumpFromTickToTickAndTheInterpolatedPassLeavesThemAlone) {
    Entity* e = Placed(0, false);
    e->GetComponent<TransformComponent>()->SetPosition(300, 0);
    FrameAt(0.016);
    // The move is already in the transform, but a frame without a tick does not show it for an
    // entity that does not interpolate.
    EXPECT_FLOAT_EQ(Scene(*e).x, 0);
    Tick();
    EXPECT_FLOAT_EQ(Scene(*e).x, 3.0f);
}

TEST_F(RenderTest, TheRenderOffsetRaisesTheObjectButNotThePivotAndIsLeftOutOfTheFirstPlacement) {
    Entity* e = MakeActor({.x = 100, .states = false});
    auto* transform = e->GetComponent<TransformComponent>();
    // The offset is in scene units, unlike the position: 0.5 here is a height of 50 world units.
    transform->SetRenderOffset({0, 0.5f, 0});
    Tick();
    EXPECT_FLOAT_EQ(Scene(*e).y, 0) << "the first placement shows it where it stands";
    EXPECT_FLOAT_EQ(Scene(*e).x, 1.0f);
    // The move gives the next tick something to place; this second placement is the one that takes
    // in the offset.
    transform->SetPosition(200, 0);
    Tick();
    EXPECT_FLOAT_EQ(Scene(*e).y, 0.5f);
    EXPECT_FLOAT_EQ(Scene(*e).x, 2.0f);
    const auto* r = e->GetComponent<RenderComponent>();
    EXPECT_FLOAT_EQ(r->PivotPosition.y, 0) << "the camera follows the pivot";
    // The component's Position includes the offset while PivotPosition leaves it out, so the two
    // differ by 0.5 in y.
    EXPECT_FLOAT_EQ(r->Position.y, 0.5f);
}

// Direction and angle go into the transform; euler is the rotation expected on the scene object,
// and readBack the direction the render component reports afterwards.
struct FacingCase {
    const char* name;
    bool isText;
    DIRECTION_TYPE direction;
    float angle;
    engine::Vector3 euler;
    DIRECTION_TYPE readBack;
};

class RenderFacing : public RenderTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(RenderFacing, FacingLeftIsAHalfTurnAboutTheVerticalAxisExceptForTexts) {
    const FacingCase& c = GetParam();
    Entity* e = MakeActor({.states = false});
    auto* r = e->GetComponent<RenderComponent>();
    r->SetIsText(c.isText);
    auto* transform = e->GetComponent<TransformComponent>();
    transform->SetDirection(c.direction);
    transform->SetAngle(c.angle);
    Tick();
    EXPECT_EQ(r->ThisTransform->LocalEulerAngles(), c.euler);
    EXPECT_EQ(r->Direction, c.readBack);
    EXPECT_FLOAT_EQ(r->Angle, c.angle);
    // The tick has used up the pending rotation, so the flag is down until the next change.
    EXPECT_FALSE(transform->IsRotate());
}

// A half turn shows a text's back, mirrored, so a text facing left keeps y = 0 and its component
// reports RIGHT. The angle of 15 goes to z unchanged in the three cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderFacing,
    ::testing::Values(FacingCase{"Right", false, DIRECTION_TYPE::RIGHT, 15, {0, 0, 15}, DIRECTION_TYPE::RIGHT},
                      FacingCase{"Left", false, DIRECTION_TYPE::LEFT, 15, {0, 180, 15}, DIRECTION_TYPE::LEFT},
                      FacingCase{"TextLeft", true, DIRECTION_TYPE::LEFT, 15, {0, 0, 15}, DIRECTION_TYPE::RIGHT}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, AStaticTransformIsPlacedOnceAndNeverAgain) {
    Entity* e = MakeActor({.x = 100, .states = false});
    e->GetComponent<TransformComponent>()->SetStatic(true);
    Tick();
    e->GetComponent<TransformComponent>()->SetPosition(500, 0);
    Tick();
    // 0.1 s is three ticks' worth, so an interpolated pass that took the static entity along would
    // have carried it all the way to 5.0.
    FrameAt(0.1);
    EXPECT_FLOAT_EQ(Scene(*e).x, 1.0f);
}

TEST_F(RenderTest, ScaleIsAppliedWithADepthOfZero) {
    Entity* e = MakeActor({.states = false});
    e->GetComponent<TransformComponent>()->SetScale({2, 0.5f});
    Tick();
    EXPECT_EQ(e->GetComponent<RenderComponent>()->ThisTransform->LocalScale(), (engine::Vector3{2, 0.5f, 0}));
    EXPECT_FALSE(e->GetComponent<TransformComponent>()->IsScale());
}

TEST_F(RenderTest, GameplayReadsTheBonePointThroughThePlacedAndMirroredObject) {
    Entity* right = Placed(1000, false);
    Entity* left = MakeActor({.x = 1000, .facing = DIRECTION_TYPE::LEFT, .states = false});
    Tick();
    const engine::Bone* fireRight = SkeletonOf(*right)->FindBone("fire");
    const engine::Bone* fireLeft = SkeletonOf(*left)->FindBone("fire");
    // The skeleton's 0.4 and 0.7 scene units are 40 and 70 world units. Facing right gives 1000 +
    // 40 = 1040; the half turn of the left one flips the sign of x, giving 1000 - 40 = 960 at the
    // same height.
    ASSERT_TRUE(fireRight && fireLeft);
    // The fire bone stands 0.4 ahead and 0.7 up in skeleton space.
    EXPECT_EQ(SkeletonController::GetBonePoint(*right, *fireRight), (Vector2Int{1040, 70}));
    EXPECT_EQ(SkeletonController::GetBonePoint(*left, *fireLeft), (Vector2Int{960, 70}));
    const engine::Vector2 scene = SkeletonController::GetBonePosition(*left, *fireLeft);
    EXPECT_NEAR(scene.x, 9.6f, 1e-5f);
    EXPECT_NEAR(scene.y, 0.7f, 1e-5f);
    // Where the last tick put it, not where the logic has it now.
    right->GetComponent<TransformComponent>()->SetPosition(2000, 0);
    EXPECT_EQ(SkeletonController::GetBonePoint(*right, *fireRight), (Vector2Int{1040, 70}));
    Tick();
    EXPECT_EQ(SkeletonController::GetBonePoint(*right, *fireRight), (Vector2Int{2040, 70}));
}

TEST_F(RenderTest, WithoutATransformOrARenderTheBonePointIsTheOrigin) {
    Entity* e = MakeActor({.states = false});
    const engine::Bone* fire = SkeletonOf(*e)->FindBone("fire");
    e->RemoveComponent<RenderComponent>();
    EXPECT_EQ(SkeletonController::GetBonePoint(*e, *fire), (Vector2Int{0, 0}));
}

TEST_F(RenderTest, EachEntityIsPlacedFromItsOwnTransformAsEntitiesLeaveAndJoinAnywhereInTheList) {
    std::vector<Entity*> actors;
    for (int i = 0; i < 4; ++i) actors.push_back(MakeActor({.x = 100 * i, .states = false}));
    Tick();
    // The objects are kept by pointer because they are read again after their render components
    // have gone.
    engine::Transform* first = actors[0]->GetComponent<RenderComponent>()->ThisTransform.Get();
    engine::Transform* second = actors[1]->GetComponent<RenderComponent>()->ThisTransform.Get();
    ASSERT_TRUE(first && second);
    // The second and then the first leave: those after them move up the list; one more joins behind them.
    actors[1]->RemoveComponent<RenderComponent>();
    // Removing an earlier entry after a later one shifts the rest twice, so data kept per list
    // position has to move along with its entity.
    actors[0]->RemoveComponent<RenderComponent>();
    Entity* late = MakeActor({.x = 900, .states = false});
    // Moves the transforms of those without a render too. If a row were still tied to the wrong
    // entity, the objects left behind would move and show it.
    const auto moveAll = [&](int32_t by) {
        for (Entity* e : actors) e->GetComponent<TransformComponent>()->SetPosition(X(*e) + by, 0);
        late->GetComponent<TransformComponent>()->SetPosition(X(*late) + by, 0);
    };
    moveAll(1000);
    Tick();
    // The third actor started at 200 and moved by 1000: 1200 world units are 12.0.
    EXPECT_FLOAT_EQ(Scene(*actors[2]).x, 12.0f);
    EXPECT_FLOAT_EQ(Scene(*actors[3]).x, 13.0f);
    EXPECT_FLOAT_EQ(Scene(*late).x, 19.0f);
    EXPECT_FLOAT_EQ(first->Position().x, 0.0f) << "left before it moved";
    EXPECT_FLOAT_EQ(second->Position().x, 1.0f);
    // The second comes back with a render over its old object, now last in the list.
    actors[1]->AddComponent<RenderComponent>()->SetThisTransform(second);
    moveAll(1000);
    Tick();
    // Its transform went on moving while it had no render: 100 + 1000 + 1000 = 2100, so the object
    // goes from 1.0 straight to 21.0.
    EXPECT_FLOAT_EQ(second->Position().x, 21.0f);
    EXPECT_FLOAT_EQ(Scene(*actors[3]).x, 23.0f);
    EXPECT_FLOAT_EQ(Scene(*late).x, 29.0f);
    EXPECT_FLOAT_EQ(first->Position().x, 0.0f);
}

TEST(UnitConversion, WorldUnitsAreHundredthsOfSceneUnitsRoundedHalfAwayFromZero) {
    EXPECT_EQ(Extensions::ToUnit({150, -250}), (engine::Vector3{1.5f, -2.5f, 0}));
    // -0.125 is -12.5 world units, a tie that goes away from zero to -13. The depth of 3 is
    // dropped.
    EXPECT_EQ(Extensions::ToPoint({2.5f, -0.125f, 3}), (Vector2Int{250, -13}));
    EXPECT_EQ(Extensions::ToPoint(Extensions::ToUnit({12345, -678})), (Vector2Int{12345, -678}));
}

TEST_F(RenderTest, TakingTheRenderAwayEnablesThePooledRendererAgain) {
    Entity* e = MakeActor({.states = false});
    auto* r = e->GetComponent<RenderComponent>();
    // Taken before the component goes, since the renderer belongs to the pooled object and
    // outlasts it. One left disabled would make the object's next user invisible.
    engine::Component* renderer = r->Renderer.Get();
    r->SetRenderEnable(false);
    EXPECT_FALSE(r->RenderEnable());
    e->RemoveComponent<RenderComponent>();
    EXPECT_TRUE(renderer->Enabled());
}

} // namespace

namespace {

TEST_F(RenderTest, APlacementKeptByTheComponentReachesTheObjectBeforeTheComponentGoesOrTheObjectDies) {
    Entity* leaving = MakeActor({.x = 100, .states = false});
    Entity* dying = MakeActor({.x = 200, .states = false});
    Tick();
    // Both actors move by 300 and are placed by the next tick, at 400 and 500 world units, and
    // nothing reads their objects before the component goes or the object dies.
    for (Entity* e : {leaving, dying}) {
        e->GetComponent<TransformComponent>()->SetPosition(X(*e) + 300, 0);
    }
    Tick();
    engine::Transform* kept = leaving->GetComponent<RenderComponent>()->ThisTransform.Get();
    engine::Transform* doomed = dying->GetComponent<RenderComponent>()->ThisTransform.Get();
    ASSERT_TRUE(kept && doomed);
    // The component goes back to its pool before anyone read the object: the object still shows the last tick.
    leaving->RemoveComponent<RenderComponent>();
    EXPECT_FLOAT_EQ(kept->Position().x, 4.0f);
    // The object dies under a component that still places it: later placements go nowhere, and nothing is left
    // pointing at the freed transform when the component is reused.
    engine::DestroyImmediate(&doomed->Owner());
    dying->GetComponent<TransformComponent>()->SetPosition(X(*dying) + 300, 0);
    Tick();
    // The component's reference turns empty once the object is destroyed, and placing the entity
    // at 800 has to cope with that.
    EXPECT_FALSE(dying->GetComponent<RenderComponent>()->ThisTransform);
    dying->RemoveComponent<RenderComponent>();
    Entity* reuser = MakeActor({.x = 700, .states = false});
    Tick();
    EXPECT_FLOAT_EQ(Scene(*reuser).x, 7.0f);
}

} // namespace
