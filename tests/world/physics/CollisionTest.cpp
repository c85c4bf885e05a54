// Physics bodies and collision events: categories, the pair rules, kept overlaps, enabling, facing angles, and
// bodies made, removed or switched inside the events (deferred to after the step by the engine).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "tests/support/BattleWorldSupport.h"
#include "world/driver/WorldContexts.h"
#include "world/events/CollisionEvents.h"
#include "world/physics/Box2DComponent.h"
#include "world/physics/Box2dCollisionSystem.h"
#include "world/physics/TeamComponent.h"

namespace {

// Checks physics bodies by placing circle entities at chosen x positions, stepping the world with
// Tick and comparing the collision events that came out. The fixture subscribes to begin, detect
// and end events and writes each as a short text line; a test drains those lines with Take, so an
// expectation covers what happened since the last drain. Transforms are moved directly, and bodies
// follow them at the next Tick. Tests that need to change the world in the middle of a step do it
// through the onCollision hook, which runs while an event is being delivered.
constexpr std::array<ENTITY_TYPE, 4> kHitTargets{ENTITY_TYPE::ACTOR_PLAYER, ENTITY_TYPE::ACTOR_MONSTER,
                                                 ENTITY_TYPE::ACTOR_BOSS, ENTITY_TYPE::ACTOR_PROP};

/// The colliders the game makes, as the factories make them.
enum class ShapeKind { PLAYER, MONSTER, PROJECTILE, AREA, SEARCH };

// Holds the recorded events and the hook for one test. The observers capture `this` and read
// onCollision when an event arrives, so a test may set the hook after SetUp and it still takes
// effect.
class CollisionTest : public battle_world::BattleWorldTest {
protected:
    // The base SetUp runs before anything here asks for a system. The three observers differ in
    // the number given to ObserverKey::Of, which keeps their keys apart although they share one
    // owner.
    void SetUp() override {
        BattleWorldTest::SetUp();
        physics = &System<Box2dCollisionSystem>();
        GameEventManager& bus = GameEventManager::Instance();
        bus.AddObserver<CollisionEvent>(ObserverKey::Of(this, 1), CollisionEvent::TypedNotifyCallback([this](auto& e) {
            Note("C", *e.EventCollider, *e.TargetCollider);
            if (onCollision) onCollision(e);
        }));
        bus.AddObserver<DetectCollisionEvent>(ObserverKey::Of(this, 2),
                                              DetectCollisionEvent::TypedNotifyCallback(
                                                  [this](auto& e) { Note("D", *e.EventCollider, *e.TargetCollider); }));
        bus.AddObserver<EndCollisionEvent>(ObserverKey::Of(this, 3),
                                           EndCollisionEvent::TypedNotifyCallback(
                                               [this](auto& e) { Note("E", *e.EventCollider, *e.TargetCollider); }));
    }
    // Gives the event letter, then the guid of the collider that raised the event, then its
    // target: guids 4 and 9 give "C 4 9". The order matters, since "C 4 9" and "C 9 4" are two
    // separate reports of one overlap.
    void Note(const char* what, const ColliderTag& a, const ColliderTag& b) {
        trace.push_back(std::string(what) + " " + std::to_string(a.EntityGuid) + " " + std::to_string(b.EntityGuid));
    }
    // Hands over the recorded lines and leaves the trace empty, so a following Take sees only
    // later events. Tests also call it just to discard events they do not care about.
    std::vector<std::string> Take() { return std::exchange(trace, {}); }

    /// An entity of the kind at x with its one collider of `radius`.
    Entity* Make(ShapeKind kind, int32_t x, float radius = 50) {
        Entity* e = contexts->GetEntities().CreateEntity();
        ENTITY_TYPE type = ENTITY_TYPE::ACTOR_MONSTER;
        if (kind == ShapeKind::PLAYER || kind == ShapeKind::SEARCH) type = ENTITY_TYPE::ACTOR_PLAYER;
        if (kind == ShapeKind::PROJECTILE) type = ENTITY_TYPE::PROJECTILE;
        if (kind == ShapeKind::AREA) type = ENTITY_TYPE::AREA_EFFECT;
        e->AddComponent<InfoComponent>()->SetEntityType(type);
        e->AddComponent<TransformComponent>()->Initialize({x, 0});
        // The body is added after the transform has been placed, so it starts at x and its first
        // PrevPosition is x. When a transform is added to an entity that already has this
        // component, the body starts at 0 instead, as the list test below shows.
        auto* body = e->AddComponent<Box2DComponent>();
        body->SetAutoSleeping(false);
        // Circles take radius, x offset and height. Actors stand on the ground, with the centre
        // one radius up; projectiles and areas are centred at height 0. With the default radius a
        // search circle has radius 150 at height 150. An actor 60 away from a projectile is
        // therefore about 78 from it (60 across, 50 up), inside the summed radii of 100.
        switch (kind) {
        case ShapeKind::PLAYER:
        case ShapeKind::MONSTER: body->AddCircleCollider(type, COLLIDER_TYPE::HIT, radius, 0, radius, false); break;
        case ShapeKind::PROJECTILE:
            body->AddCircleCollider(type, COLLIDER_TYPE::HIT, radius, 0, 0, kHitTargets, false);
            break;
        case ShapeKind::AREA: body->AddCircleCollider(type, COLLIDER_TYPE::DETECT, radius, 0, 0, false); break;
        case ShapeKind::SEARCH:
            body->AddCircleCollider(type, COLLIDER_TYPE::DETECT, 3 * radius, 0, 150, kHitTargets, true);
            break;
        }
        return e;
    }
    // Changes the transform alone; the body and its overlaps stay as they were until the next
    // Tick.
    static void MoveTo(Entity& e, int32_t x) { e.GetComponent<TransformComponent>()->SetPosition(x, 0); }
    static std::string G(const Entity& e) { return std::to_string(e.Guid()); }

    Box2dCollisionSystem* physics = nullptr;
    std::vector<std::string> trace;
    // Called after the event has been noted, so the trace holds the event that triggered a change
    // ahead of whatever the change causes. Left empty, it does nothing.
    std::function<void(CollisionEvent&)> onCollision;
};

// The bits must stay distinct powers of two because a target list is combined into one mask:
// player 1, monster 2, boss 4 and prop 16 give 23. AllCategories has the low 31 bits set.
TEST(ColliderCategories, EachEntityTypeIsABitAndTheHitTargetsMakeMask23) {
    const std::pair<ENTITY_TYPE, uint32_t> table[] = {
        {ENTITY_TYPE::ACTOR_PLAYER, 1},   {ENTITY_TYPE::ACTOR_MONSTER, 2}, {ENTITY_TYPE::ACTOR_BOSS, 4},
        {ENTITY_TYPE::ACTOR_NPC, 8},      {ENTITY_TYPE::ACTOR_PROP, 16},   {ENTITY_TYPE::ACTOR_PET, 32},
        {ENTITY_TYPE::PROJECTILE, 64},    {ENTITY_TYPE::AREA_EFFECT, 128}, {ENTITY_TYPE::VISUAL_EFFECT, 256},
        {ENTITY_TYPE::BUILDING, 512},
    };
    for (const auto& [type, bit] : table) EXPECT_EQ(Box2DComponent::EntityCategoryToColliderCategory(type), bit);
    EXPECT_EQ(Box2DComponent::GetTargetCategory(kHitTargets), 23u);
    EXPECT_EQ(Box2DComponent::AllCategories, 0x7FFFFFFFu);
}

// One pair of shapes and the events expected, in order, from their first step together. An empty
// list means the pair must stay silent.
struct PairCase {
    const char* name;
    ShapeKind first;
    ShapeKind second;
    /// Events with "1" for the first entity and "2" for the second.
    std::vector<std::string> events;
};

class CollisionPairs : public CollisionTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(CollisionPairs, OnlyTheShapeWhoseRulesDecideRaisesAndNeverAgainstADetectionShape) {
    const PairCase& c = GetParam();
    Entity* a = Make(c.first, 0);
    Entity* b = Make(c.second, 60);
    Tick();
    std::vector<std::string> expected;
    // Turns the placeholders into real guids: with guids 7 and 8, "C 1 2" becomes "C 7 8". The
    // result goes to a separate string, so a digit 1 or 2 inside a guid is not replaced again.
    for (const std::string& e : c.events) {
        std::string out;
        for (char ch : e) out += ch == '1' ? G(*a) : ch == '2' ? G(*b) : std::string(1, ch);
        expected.push_back(out);
    }
    EXPECT_EQ(Take(), expected);
}

// Every pair here overlaps at 60 apart, the silent ones too: two projectiles are 60 apart against
// summed radii of 100, and an area and a search circle about 162 against 200. Their empty lists
// thus come from the pair rules, not from distance.
INSTANTIATE_TEST_SUITE_P(
    Cases, CollisionPairs,
    ::testing::Values(PairCase{"ProjectileAndActor", ShapeKind::PROJECTILE, ShapeKind::MONSTER, {"C 1 2", "C 2 1"}},
                      PairCase{"TwoActorsOfAnyTeam", ShapeKind::PLAYER, ShapeKind::MONSTER, {"C 1 2", "C 2 1"}},
                      PairCase{"AreaAndActor", ShapeKind::AREA, ShapeKind::MONSTER, {"D 1 2"}},
                      PairCase{"AreaAndProjectile", ShapeKind::AREA, ShapeKind::PROJECTILE, {"D 1 2"}},
                      PairCase{"SearchAndActor", ShapeKind::SEARCH, ShapeKind::MONSTER, {"D 1 2"}},
                      PairCase{"TwoDetections", ShapeKind::AREA, ShapeKind::SEARCH, {}},
                      PairCase{"TwoProjectiles", ShapeKind::PROJECTILE, ShapeKind::PROJECTILE, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CollisionTest, DetectionShapesAreNeverPairedWithOneAnotherAndStillDetectWhatTheyTouch) {
    // An area and a search circle overlap each other and a monster: only the two pairs with the monster are held.
    Entity* area = Make(ShapeKind::AREA, 0);
    // At x 10 this circle is about 150 from the area's centre, with summed radii of 200, so the
    // two detection shapes do overlap. The monster is about 112 from the search circle and 78 from
    // the area.
    Entity* search = Make(ShapeKind::SEARCH, 10);
    Entity* monster = Make(ShapeKind::MONSTER, 60);
    Tick();
    EXPECT_EQ(Take(), (std::vector<std::string>{"D " + G(*area) + " " + G(*monster),
                                                "D " + G(*search) + " " + G(*monster)}));
    // The count shows more than the trace could: a held but unreported pair of detection shapes
    // would make it 3.
    EXPECT_EQ(physics->GetPhysicsWorld()->ContactCount(), 2u);
    MoveTo(*monster, 2000);
    Tick();
    EXPECT_TRUE(Take().empty()) << "a detection shape's pairs end silently";
    EXPECT_EQ(physics->GetPhysicsWorld()->ContactCount(), 0u);
}

TEST_F(CollisionTest, ABodyIsOnItsTeamsSideWhicheverCameFirstAndWhileTheTeamLasts) {
    const engine::PhysicsWorld& world = *physics->GetPhysicsWorld();
    // Looks the component up on each call, so it reads the side the physics world holds at that
    // moment.
    const auto side = [&](Entity* e) { return world.Side(e->GetComponent<Box2DComponent>()->PhysicsBody); };
    const uint32_t a = Box2DComponent::TeamSide(TEAM_TYPE::A);
    const uint32_t b = Box2DComponent::TeamSide(TEAM_TYPE::B);
    EXPECT_TRUE(a != 0 && b != 0 && a != b) << "0 stands for no team";

    // The factories' order: the body first, then the team.
    Entity* bodyFirst = Make(ShapeKind::MONSTER, 0);
    EXPECT_EQ(side(bodyFirst), 0u);
    auto* team = bodyFirst->AddComponent<TeamComponent>();
    EXPECT_EQ(side(bodyFirst), a) << "a new team component holds team A";
    team->SetTeam(TEAM_TYPE::B);
    EXPECT_EQ(side(bodyFirst), b);
    bodyFirst->RemoveComponent<TeamComponent>();
    EXPECT_EQ(side(bodyFirst), 0u);

    // The opposite order: the team is set before a body exists, so the body must pick it up when
    // it is made. No collider is added, which shows that the side belongs to the body and not to
    // its shapes.
    Entity* teamFirst = contexts->GetEntities().CreateEntity();
    teamFirst->AddComponent<TeamComponent>()->SetTeam(TEAM_TYPE::B);
    teamFirst->AddComponent<TransformComponent>()->Initialize({0, 0});
    teamFirst->AddComponent<Box2DComponent>();
    EXPECT_EQ(side(teamFirst), b);
}

TEST_F(CollisionTest, ACircleForATeamDetectsOnlyThatTeamsBodiesAndFollowsTheirTeamChanges) {
    // Bodies 150 apart never touch one another; the circle (radius 300 at height 150) reaches all of them.
    Entity* searcher = Make(ShapeKind::PLAYER, 0);
    // The searcher's own hit circle also lies inside the detection circle. It must not show up
    // either, being on team A while the circle asks for team B.
    searcher->AddComponent<TeamComponent>()->SetTeam(TEAM_TYPE::A);
    searcher->GetComponent<Box2DComponent>()->AddCircleCollider(ENTITY_TYPE::ACTOR_PLAYER, COLLIDER_TYPE::DETECT,
                                                               300, 0, 150, kHitTargets, true, TEAM_TYPE::B);
    Entity* ally = Make(ShapeKind::MONSTER, 150);
    ally->AddComponent<TeamComponent>()->SetTeam(TEAM_TYPE::A);
    Entity* enemy = Make(ShapeKind::MONSTER, -150);
    enemy->AddComponent<TeamComponent>()->SetTeam(TEAM_TYPE::B);
    // About 316 from the circle's centre against summed radii of 350, so it is within reach and is
    // left out only for having no team.
    Make(ShapeKind::MONSTER, 300); // no team at all
    const engine::PhysicsWorld& world = *physics->GetPhysicsWorld();
    Tick();
    EXPECT_EQ(Take(), (std::vector<std::string>{"D " + G(*searcher) + " " + G(*enemy)}));
    EXPECT_EQ(world.ContactCount(), 1u);

    // Nobody moves here; the swap of teams alone must drop one pair and begin the other.
    ally->GetComponent<TeamComponent>()->SetTeam(TEAM_TYPE::B);
    enemy->GetComponent<TeamComponent>()->SetTeam(TEAM_TYPE::A);
    EXPECT_TRUE(Take().empty()) << "a team change takes part from the next step";
    Tick();
    EXPECT_EQ(Take(), (std::vector<std::string>{"D " + G(*searcher) + " " + G(*ally)}))
        << "the former enemy's pair ends silently, as any detection shape's does";
    // Still one contact, so the pair with the former enemy was really released and not merely left
    // unreported.
    EXPECT_EQ(world.ContactCount(), 1u);
}

// The player's circle covers the spot where the monster stands, so the silence is due to the
// missing shape and not to distance.
TEST_F(CollisionTest, ARadiusOfZeroMakesNoShapeAndTheEntityNeverCollides) {
    Entity* e = Make(ShapeKind::MONSTER, 0, 0);
    EXPECT_TRUE(e->GetComponent<Box2DComponent>()->Shapes().empty());
    Make(ShapeKind::PLAYER, 10);
    Tick();
    EXPECT_TRUE(Take().empty());
}

TEST_F(CollisionTest, AKeptOverlapIsReportedOnceAndLeavingAndComingBackReportsAgain) {
    Entity* projectile = Make(ShapeKind::PROJECTILE, 0);
    Entity* monster = Make(ShapeKind::MONSTER, 60);
    Tick();
    EXPECT_EQ(Take().size(), 2u);
    Ticks(5);
    // At 70 the centres are about 86 apart, still under 100, so this moves the body without
    // breaking the overlap.
    MoveTo(*monster, 70);
    Tick();
    EXPECT_TRUE(Take().empty()) << "still overlapping: nothing new";
    MoveTo(*monster, 500);
    Tick();
    // An overlap between two hit shapes begins with two reports, one from each side, but ends with
    // a single one, here raised by the projectile.
    EXPECT_EQ(Take(), (std::vector<std::string>{"E " + G(*projectile) + " " + G(*monster)}));
    MoveTo(*monster, 60);
    Tick();
    EXPECT_EQ(Take(), (std::vector<std::string>{"C " + G(*projectile) + " " + G(*monster),
                                                "C " + G(*monster) + " " + G(*projectile)}));
}

TEST_F(CollisionTest, DisablingEndsOverlapsAtOnceAndEnablingReportsThemAgain) {
    Entity* player = Make(ShapeKind::PLAYER, 0);
    Entity* monster = Make(ShapeKind::MONSTER, 60);
    Tick();
    Take();
    // The end is reported from within this call, with no Tick between. Enabling is different: its
    // reports wait for the next step.
    monster->GetComponent<Box2DComponent>()->SetEnable(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"E " + G(*player) + " " + G(*monster)}));
    Tick();
    EXPECT_TRUE(Take().empty());
    monster->GetComponent<Box2DComponent>()->SetEnable(true);
    Tick();
    EXPECT_EQ(Take().size(), 2u);
}

TEST_F(CollisionTest, AFacingLeftNegatesTheAngleRoundedToWholeDegrees) {
    Entity* e = Make(ShapeKind::MONSTER, 0);
    auto* transform = e->GetComponent<TransformComponent>();
    transform->SetDirection(DIRECTION_TYPE::LEFT);
    transform->SetAngle(30.4f);
    // The move is needed for the turn to reach the physics body; a body turned in place keeps the
    // angle of its last placing.
    MoveTo(*e, 10);
    Tick();
    auto* body = e->GetComponent<Box2DComponent>();
    EXPECT_FLOAT_EQ(body->Angle, -30);
    // EXPECT_FLOAT_EQ allows only 4 units in the last place, so this demands 0.5236 and not
    // 0.5235988: the radians are rounded to four decimals.
    EXPECT_FLOAT_EQ(physics->GetPhysicsWorld()->Angle(body->PhysicsBody), -0.5236f);
    EXPECT_EQ(body->Position, (Vector2Int{10, 0}));
    EXPECT_EQ(body->PrevPosition, (Vector2Int{0, 0}));
}

// The rounded angle is kept between syncs: every later turn, flip or move must still reach the body.
TEST_F(CollisionTest, AnAngleChangedAfterASyncReachesTheBody) {
    Entity* e = Make(ShapeKind::MONSTER, 0);
    auto* transform = e->GetComponent<TransformComponent>();
    auto* body = e->GetComponent<Box2DComponent>();
    const engine::PhysicsWorld& world = *physics->GetPhysicsWorld();
    transform->SetAngle(30.4f);
    MoveTo(*e, 10);
    Tick();
    ASSERT_FLOAT_EQ(body->Angle, 30);
    ASSERT_FLOAT_EQ(world.Angle(body->PhysicsBody), 0.5236f);

    // `degrees` is expected in the component and `radians` in the physics world. The two may
    // disagree for a while, because the component's angle follows a turn at once and the world's
    // only when the body is placed.
    struct Step {
        DIRECTION_TYPE direction;
        float angle;
        int32_t x;
        float degrees;
        float radians;
    };
    const Step steps[] = {
        {DIRECTION_TYPE::RIGHT, 30.4f, 10, 30, 0.5236f},  // nothing changed: nothing placed
        {DIRECTION_TYPE::RIGHT, 45.2f, 10, 45, 0.5236f},  // turned in place: the body keeps its last placing
        {DIRECTION_TYPE::RIGHT, 45.2f, 20, 45, 0.7854f},  // then moved: placed at the new angle
        {DIRECTION_TYPE::LEFT, 45.2f, 30, -45, -0.7854f}, // flipped, same transform angle
        {DIRECTION_TYPE::LEFT, 45.2f, 40, -45, -0.7854f},
        {DIRECTION_TYPE::RIGHT, 30.4f, 50, 30, 0.5236f},  // back to an angle rounded before
    };
    // The steps build on one another and cannot be reordered: the second row expects 0.5236 only
    // because the body was last placed at 30 degrees and x stays at 10.
    for (const Step& step : steps) {
        transform->SetDirection(step.direction);
        transform->SetAngle(step.angle);
        MoveTo(*e, step.x);
        Tick();
        EXPECT_FLOAT_EQ(body->Angle, step.degrees) << step.x;
        EXPECT_FLOAT_EQ(world.Angle(body->PhysicsBody), step.radians) << step.x;
    }
}

TEST_F(CollisionTest, ABodyMadeInsideAnEventTakesPartFromTheNextStep) {
    Entity* projectile = Make(ShapeKind::PROJECTILE, 0);
    Entity* monster = Make(ShapeKind::MONSTER, 60);
    Entity* spawned = nullptr;
    onCollision = [&](CollisionEvent&) {
        // The hook runs for both reports of the overlap, and again in the next step, so without
        // this check more monsters would be made and the later count of 4 would not hold.
        if (!spawned) spawned = Make(ShapeKind::MONSTER, 20);
    };
    Tick();
    EXPECT_EQ(Take(), (std::vector<std::string>{"C " + G(*projectile) + " " + G(*monster),
                                                "C " + G(*monster) + " " + G(*projectile)}))
        << "the new body is not part of this step's reports";
    ASSERT_TRUE(spawned);
    EXPECT_FALSE(spawned->GetComponent<Box2DComponent>()->Shapes().empty()) << "its shape exists at once";
    Tick();
    const std::vector<std::string> next = Take();
    // Two new pairs with two reports each; the overlap kept from the first step adds nothing.
    EXPECT_EQ(next.size(), 4u) << "it overlaps both others from the next step";
}

TEST_F(CollisionTest, ABodyRemovedInsideAnEventGoesAfterTheStepWithItsEndReported) {
    Entity* projectile = Make(ShapeKind::PROJECTILE, 0);
    Make(ShapeKind::MONSTER, 60);
    Make(ShapeKind::MONSTER, -60);
    // The projectile's first hit removes its body (as a death state removes Box2D), before the other pairs' reports.
    onCollision = [&](CollisionEvent& e) {
        // True once for each of the projectile's two pairs, so the removal is asked for twice
        // within one step.
        if (e.EventCollider->EntityGuid == projectile->Guid()) projectile->RemoveComponent<Box2DComponent>();
    };
    Tick();
    const std::vector<std::string> got = Take();
    // Every pair of this step is still reported as the step found them, then the removal ends the projectile's.
    EXPECT_EQ(std::count_if(got.begin(), got.end(), [](const std::string& s) { return s[0] == 'C'; }), 4);
    // The monsters are 120 apart and do not touch, so the projectile's two pairs are the only
    // ones: four begin reports and one end for each pair.
    EXPECT_EQ(std::count_if(got.begin(), got.end(), [](const std::string& s) { return s[0] == 'E'; }), 2);
    EXPECT_EQ(physics->GetPhysicsWorld()->BodyCount(), 2u);
    Tick();
    EXPECT_TRUE(Take().empty());
}

TEST_F(CollisionTest, EveryBodyFollowsItsOwnTransformAsEntitiesLeaveAndJoinAnywhereInTheList) {
    std::vector<Entity*> monsters;
    for (int32_t i = 0; i < 5; ++i) monsters.push_back(Make(ShapeKind::MONSTER, 1000 * i));
    // The second leaves the middle of the list and comes back at its end; a newcomer joins between.
    monsters[1]->RemoveComponent<TransformComponent>();
    monsters.push_back(Make(ShapeKind::MONSTER, 9000));
    monsters[1]->AddComponent<TransformComponent>()->Initialize({1000, 0});
    monsters[3]->RemoveComponent<Box2DComponent>();
    // The second's body was made as its transform came, before the transform was placed.
    const std::vector<int32_t> before{0, 0, 2000, 3000, 4000, 9000};
    // Each entity gets its own target (7, 107, 207 and so on), so a body synced from another
    // entity's transform would show a wrong position.
    for (size_t i = 0; i < monsters.size(); ++i) MoveTo(*monsters[i], 100 * static_cast<int32_t>(i) + 7);
    Tick();
    const engine::PhysicsWorld& world = *physics->GetPhysicsWorld();
    EXPECT_EQ(world.BodyCount(), 5u);
    for (size_t i = 0; i < monsters.size(); ++i) {
        const auto* body = monsters[i]->GetComponent<Box2DComponent>();
        if (i == 3) {
            EXPECT_EQ(body, nullptr);
            continue;
        }
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->Position, Vector2Int(100 * static_cast<int32_t>(i) + 7, 0)) << "monster " << i;
        // A second sync in the same Tick would have copied the new position here, so the old value
        // shows that the body was visited exactly once. For the monster at index 1 it is 0, not
        // 1000.
        EXPECT_EQ(body->PrevPosition, Vector2Int(before[i], 0)) << "monster " << i << " synced once";
        EXPECT_EQ(world.Position(body->PhysicsBody).x, 100.0f * static_cast<float>(i) + 7) << "monster " << i;
    }
}

TEST_F(CollisionTest, TheWorldOwnsItsPhysicsWorldAndLosingTheComponentRemovesTheBody) {
    Entity* monster = Make(ShapeKind::MONSTER, 0);
    EXPECT_EQ(physics->GetPhysicsWorld()->BodyCount(), 1u);
    // The Box2DComponent stays on the entity; losing the transform is enough to take the body out
    // of the physics world.
    monster->RemoveComponent<TransformComponent>();
    EXPECT_EQ(physics->GetPhysicsWorld()->BodyCount(), 0u);
    WorldContexts second;
    auto& other = second.GetSystems().CreateSystem<Box2dCollisionSystem>();
    EXPECT_NE(other.GetPhysicsWorld(), physics->GetPhysicsWorld()) << "no world shared through the process";
    // Done last and while the monster still has its Box2DComponent, so the later teardown runs
    // without the system. The fixture's `physics` pointer must not be used after this.
    contexts->GetSystems().DestroySystem<Box2dCollisionSystem>();
}

} // namespace
