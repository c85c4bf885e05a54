// Battle targeting and the basic attack: team order by front line, detection of enemies, the kept targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "tests/support/CombatTestSupport.h"
#include "world/battle/AttackComponent.h"
#include "world/battle/AttackSystem.h"
#include "world/battle/BattleTargetComponent.h"
#include "world/battle/BattleTargetSearchComponent.h"
#include "world/battle/BattleTargetSearchSystem.h"
#include "world/battle/BattleTargetSortSystem.h"
#include "world/battle/SkillActiveComponent.h"
#include "world/battle/SkillActiveSystem.h"
#include "world/events/CollisionEvents.h"
#include "world/physics/Box2DComponent.h"
#include "world/physics/Box2dCollisionSystem.h"
#include "world/physics/ColliderTag.h"
#include "world/physics/TeamComponent.h"

namespace {

using combat_test::CombatTest;
using combat_test::SkillRow;

// The passes of one tick build on each other: the sort orders the teams, the search fills an
// actor's enemy targets, and the attack turns them into a running skill and empties the list.
// Tests without a collision system feed the targets in by hand.
class TargetingTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        MakeSystems<BattleTargetSortSystem, BattleTargetSearchSystem, AttackSystem, SkillActiveSystem>();
    }
    // Every fighter has skill 101 as its basic attack, with a reach of 300, and by default a
    // radius of 0, so its front line is its x.
    Entity* Fighter(TEAM_TYPE team, int32_t x, int32_t radius = 0) {
        Entity* e = Actor(team, x);
        e->AddComponent<BattleTargetComponent>()->SetRadiusSize(radius);
        e->AddComponent<AttackComponent>()->SetAttackSkill(&SkillRow(101));
        return e;
    }
    /// The actor with a body of one hit circle (a collision system must exist for the body to be made).
    static Entity* WithBody(Entity* e) {
        e->AddComponent<Box2DComponent>()->AddCircleCollider(ENTITY_TYPE::ACTOR_MONSTER, COLLIDER_TYPE::HIT, 50, 0, 50,
                                                            std::span<const ENTITY_TYPE>{}, false);
        return e;
    }
    BattleTargetSortSystem& Sort() { return *contexts->GetSystems().GetSystem<BattleTargetSortSystem>(); }
    // The order is read from the system as it stands, without a tick, so a test can also see what
    // changed between passes.
    std::vector<uint32_t> Order(TEAM_TYPE team) {
        std::vector<uint32_t> guids;
        for (const Entity* e : Sort().FindBattleTargets(team)) guids.push_back(e->Guid());
        return guids;
    }
};

TEST_F(TargetingTest, EachTeamIsOrderedFromItsFrontLineBack) {
    EXPECT_EQ(Sort().FindFrontlineBattleTarget(TEAM_TYPE::A), nullptr) << "a team without actors has no front";
    // The front line is x plus the radius for team A and x minus it for team B: 300 + 50 and 250 +
    // 100 both give 350, while 300 - 50 gives 250.
    Entity* a100 = Fighter(TEAM_TYPE::A, 100, 50);
    Entity* a300 = Fighter(TEAM_TYPE::A, 300, 50);
    Entity* b300 = Fighter(TEAM_TYPE::B, 300, 50);
    Entity* b100 = Fighter(TEAM_TYPE::B, 100, 50);
    // The actor with the equal front line is made last, so only the joining order can put it
    // behind the one at 300.
    Entity* aTie = Fighter(TEAM_TYPE::A, 250, 100);
    Tick();
    EXPECT_EQ(Order(TEAM_TYPE::A), (std::vector<uint32_t>{a300->Guid(), aTie->Guid(), a100->Guid()}))
        << "team A faces right: front lines 350, 350, 150 descending, the tie in joining order";
    EXPECT_EQ(Order(TEAM_TYPE::B), (std::vector<uint32_t>{b100->Guid(), b300->Guid()}))
        << "team B faces left: front lines 50, 250 ascending";
    auto* front = a300->GetComponent<BattleTargetComponent>();
    EXPECT_TRUE(front->IsValid);
    EXPECT_EQ(front->FrontlinePositionX, 350);
    EXPECT_EQ(b100->GetComponent<BattleTargetComponent>()->FrontlinePositionX, 50);
    EXPECT_EQ(front->FindFrontlineBattleTarget(TEAM_TYPE::B), b100) << "the actor's own query reaches the system";

    // At 0 the front line is 50, behind the 150 of the actor at 100, so the former front goes to
    // the end.
    a300->GetComponent<TransformComponent>()->SetPosition(0, 0);
    Tick();
    EXPECT_EQ(Order(TEAM_TYPE::A), (std::vector<uint32_t>{aTie->Guid(), a100->Guid(), a300->Guid()}));
    // No tick follows: an actor that loses the component is out of its team's order at once.
    a300->RemoveComponent<BattleTargetComponent>();
    EXPECT_EQ(Order(TEAM_TYPE::A), (std::vector<uint32_t>{aTie->Guid(), a100->Guid()}));
}


// Most passes find a team still in order and sort nothing; its front lines must follow the actors all the same.
TEST_F(TargetingTest, FrontLinesFollowActorsThatKeepTheirOrder) {
    Entity* front = Fighter(TEAM_TYPE::B, 100, 50);
    Entity* back = Fighter(TEAM_TYPE::B, 300, 50);
    Tick();
    ASSERT_EQ(Order(TEAM_TYPE::B), (std::vector<uint32_t>{front->Guid(), back->Guid()}));
    // Both move by 30, so the order is unchanged and only the stored front lines can show that the
    // pass did its work: 130 - 50 = 80 and 330 - 50 = 280.
    front->GetComponent<TransformComponent>()->SetPosition(130, 0);
    back->GetComponent<TransformComponent>()->SetPosition(330, 0);
    Tick();
    EXPECT_EQ(Order(TEAM_TYPE::B), (std::vector<uint32_t>{front->Guid(), back->Guid()}));
    EXPECT_EQ(front->GetComponent<BattleTargetComponent>()->FrontlinePositionX, 80);
    EXPECT_EQ(back->GetComponent<BattleTargetComponent>()->FrontlinePositionX, 280);
}
TEST_F(TargetingTest, AnActorThatLeftTheSortNoLongerReadsItsTeams) {
    Entity* a = Fighter(TEAM_TYPE::A, 100);
    Entity* b = Fighter(TEAM_TYPE::B, 300);
    Tick();
    // The targeting component itself stays on the actor when the team goes, so this pointer can
    // still be used for the queries below.
    auto* target = a->GetComponent<BattleTargetComponent>();
    ASSERT_EQ(target->FindFrontlineBattleTarget(TEAM_TYPE::B), b);
    // Losing the team is enough to leave the sort. The queries have to answer with null from then
    // on, without waiting for a pass.
    a->RemoveComponent<TeamComponent>();
    EXPECT_EQ(target->FindFrontlineBattleTarget(TEAM_TYPE::B), nullptr) << "unbound as it left";
    EXPECT_EQ(target->FindBattleTargets(TEAM_TYPE::B), nullptr);
    EXPECT_EQ(b->GetComponent<BattleTargetComponent>()->FindFrontlineBattleTarget(TEAM_TYPE::A), nullptr)
        << "and it left its team's list";
}

// Builds the tag a collision event would carry for this actor; the last argument is true for a
// detect circle only.
ColliderTag Tag(const Entity* e, COLLIDER_TYPE type) {
    return ColliderTag(e->Guid(), type, type == COLLIDER_TYPE::DETECT);
}

TEST_F(TargetingTest, ASearchTakesOnlyEnemiesAndEndsAtTheNextPass) {
    Entity* searcher = Fighter(TEAM_TYPE::A, 0);
    // The actor gets its body component before the search is added, so the search finds one to
    // work with.
    searcher->AddComponent<Box2DComponent>();
    searcher->AddComponent<BattleTargetSearchComponent>();
    const auto* search = searcher->GetComponent<BattleTargetSearchComponent>();
    // The range comes from the attack skill set in Fighter and the team is the opposite of the
    // searcher's own; neither is passed in by the test.
    EXPECT_EQ(search->SearchRange, 300) << "the basic attack's reach";
    EXPECT_EQ(search->TargetTeam, TEAM_TYPE::B);
    Entity* ally = Fighter(TEAM_TYPE::A, 50);
    Entity* enemy = Fighter(TEAM_TYPE::B, 100);
    Entity* bystander = Fighter(TEAM_TYPE::A, 60); // detects nothing: it is not searching

    // There is no collision system in this test, so the contacts are announced by hand through the
    // one shared event object.
    auto& detect = GameEventManager::Instance().GetGameEvent<DetectCollisionEvent>();
    ColliderTag circle = Tag(searcher, COLLIDER_TYPE::DETECT);
    for (Entity* touched : {ally, enemy}) {
        ColliderTag body = Tag(touched, COLLIDER_TYPE::HIT);
        // The event is given the addresses of local tags, which only have to last until Notify
        // returns.
        detect.SetEventCollider(&circle).SetTargetCollider(&body).Notify();
    }
    ColliderTag other = Tag(bystander, COLLIDER_TYPE::DETECT);
    ColliderTag enemyBody = Tag(enemy, COLLIDER_TYPE::HIT);
    // A real enemy is touched here, so the only ground for ignoring it is that the bystander has
    // no search running.
    detect.SetEventCollider(&other).SetTargetCollider(&enemyBody).Notify();

    EXPECT_EQ(searcher->GetComponent<BattleTargetComponent>()->EnemyTargetGuids, std::vector<uint32_t>{enemy->Guid()});
    EXPECT_FALSE(bystander->GetComponent<BattleTargetComponent>()->HasEnemyTarget());
    EXPECT_TRUE(searcher->HasComponent<BattleTargetSearchComponent>());
    // Two things happen in this one tick: the search is taken off and the attack uses the target
    // it found.
    Tick();
    EXPECT_FALSE(searcher->HasComponent<BattleTargetSearchComponent>()) << "the circle goes at the next pass";
    auto* active = searcher->GetComponent<SkillActiveComponent>();
    ASSERT_NE(active, nullptr) << "the basic attack of the same tick used the target";
    EXPECT_EQ(*active->TargetGuids(), std::vector<uint32_t>{enemy->Guid()});
    EXPECT_FALSE(searcher->GetComponent<BattleTargetComponent>()->HasEnemyTarget()) << "consumed";
}

TEST_F(TargetingTest, ASearchCircleIsPairedOnlyWithBodiesOfItsTargetTeam) {
    // Through the real physics step: an ally stands inside the circle as well as the enemy, and stays unpaired.
    auto& physics = contexts->GetSystems().CreateSystem<Box2dCollisionSystem>();
    // Ally and enemy stand 150 away on either side, both within the reach of 300, so distance
    // cannot be what keeps the ally out.
    Entity* searcher = WithBody(Fighter(TEAM_TYPE::A, 0));
    Entity* ally = WithBody(Fighter(TEAM_TYPE::A, 150));
    Entity* enemy = WithBody(Fighter(TEAM_TYPE::B, -150));
    searcher->AddComponent<BattleTargetSearchComponent>();
    const auto& shapes = searcher->GetComponent<Box2DComponent>()->Shapes();
    // The first shape is the hit circle from WithBody and the second is the search circle, which
    // came with the search component.
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(physics.GetPhysicsWorld()->TargetSide(shapes[1].first), Box2DComponent::TeamSide(TEAM_TYPE::B));
    Tick();
    EXPECT_EQ(searcher->GetComponent<BattleTargetComponent>()->EnemyTargetGuids, std::vector<uint32_t>{enemy->Guid()});
    // The ally is already left out when pairs are made. Were it dropped only by the event handler,
    // the count would be higher.
    EXPECT_EQ(physics.GetPhysicsWorld()->ContactCount(), 1u) << "only the enemy's body is paired with the circle";
    (void)ally;
}

TEST_F(TargetingTest, ASearchCircleIsOffBetweenSearchesAndMadeAgainOnlyForAnotherReach) {
    engine::PhysicsWorld& world = *contexts->GetSystems().CreateSystem<Box2dCollisionSystem>().GetPhysicsWorld();
    Entity* searcher = WithBody(Fighter(TEAM_TYPE::A, 0));
    Entity* enemy = WithBody(Fighter(TEAM_TYPE::B, -150));
    // This is a reference to the body's own list, so the sizes and ids read later are the current
    // ones.
    const auto& shapes = searcher->GetComponent<Box2DComponent>()->Shapes();
    auto* targets = searcher->GetComponent<BattleTargetComponent>();
    searcher->AddComponent<BattleTargetSearchComponent>();
    ASSERT_EQ(shapes.size(), 2u);
    // The id is copied because the list will hold another circle in this place once the reach
    // changes.
    const engine::ShapeId circle = shapes[1].first;
    Tick();
    // The target found in this tick is still held after it; the attack uses it up in the next one.
    EXPECT_EQ(targets->EnemyTargetGuids, std::vector<uint32_t>{enemy->Guid()});
    Tick();
    ASSERT_FALSE(searcher->HasComponent<BattleTargetSearchComponent>());
    EXPECT_FALSE(world.IsShapeEnabled(circle)) << "off once the search is over";
    EXPECT_EQ(world.ContactCount(), 0u) << "its pair with the enemy ended with the search";
    // The enemy has not moved, so a circle left on would report it again here.
    Tick();
    EXPECT_FALSE(targets->HasEnemyTarget()) << "the enemy still inside is not found while nobody searches";

    searcher->AddComponent<BattleTargetSearchComponent>();
    EXPECT_TRUE(world.IsShapeEnabled(circle));
    EXPECT_EQ(shapes.size(), 2u) << "the same circle, switched on";
    Tick();
    EXPECT_EQ(targets->EnemyTargetGuids, std::vector<uint32_t>{enemy->Guid()}) << "found again";
    // This tick ends the second search, so that the next one starts on an actor that is not
    // searching.
    Tick();

    // A copy of the row is changed, which leaves the table as it is for everybody else.
    SkillTable_SkillData shorter = SkillRow(101);
    // The circle on the body was made for 300 and cannot serve a reach of 100, so this search
    // needs a new one.
    shorter.active_target_range = 100;
    searcher->GetComponent<AttackComponent>()->SetAttackSkill(&shorter);
    searcher->AddComponent<BattleTargetSearchComponent>();
    // Still two shapes: a third would mean that the old circle had been left on the body.
    ASSERT_EQ(shapes.size(), 2u) << "the old circle went as the new one came";
    EXPECT_FALSE(world.IsValid(circle));
    EXPECT_TRUE(world.IsShapeEnabled(shapes[1].first));
    // Only the hit circle is to remain; the circle belongs to targeting and has no use on an actor
    // without it.
    searcher->RemoveComponent<BattleTargetComponent>();
    EXPECT_EQ(shapes.size(), 1u) << "an actor leaving targeting takes its circle off the body";
}

TEST_F(TargetingTest, TheAttackPassSkipsOnlyWhileNobodyHoldsTargets) {
    auto& attack = *contexts->GetSystems().GetSystem<AttackSystem>();
    Entity* first = Fighter(TEAM_TYPE::A, 0);
    Entity* second = Fighter(TEAM_TYPE::A, 10);
    Entity* leaver = Fighter(TEAM_TYPE::A, 20);
    Entity* enemy = Fighter(TEAM_TYPE::B, 100);
    Tick();
    EXPECT_EQ(attack.ArmedCount(), 0);
    auto* targets = first->GetComponent<BattleTargetComponent>();
    targets->AddEnemyTarget(enemy->Guid());
    // The same target is added twice, so a count kept per added target would read 2.
    targets->AddEnemyTarget(enemy->Guid());
    EXPECT_EQ(attack.ArmedCount(), 1) << "an actor counts once, however many targets it holds";
    targets->RemoveEnemyTarget(enemy->Guid());
    targets->RemoveEnemyTarget(enemy->Guid());
    EXPECT_EQ(attack.ArmedCount(), 0) << "its last target removed";
    leaver->GetComponent<BattleTargetComponent>()->AddEnemyTarget(enemy->Guid());
    // The actor leaves while it still holds a target. If it did not take itself out of the count,
    // the count would stay at 1 with nobody left to attack.
    leaver->RemoveComponent<BattleTargetComponent>();
    EXPECT_EQ(attack.ArmedCount(), 0) << "an actor that leaves armed takes itself out";
    // The second actor is armed only after a pass with nobody armed, so a skip that was not lifted
    // again would show as no attack.
    second->GetComponent<BattleTargetComponent>()->AddEnemyTarget(enemy->Guid());
    Tick();
    ASSERT_NE(second->GetComponent<SkillActiveComponent>(), nullptr) << "armed after idle passes, it attacks";
    EXPECT_EQ(*second->GetComponent<SkillActiveComponent>()->TargetGuids(), std::vector<uint32_t>{enemy->Guid()});
    // The first actor gave up its targets before the tick, so it must not attack along with the
    // second.
    EXPECT_EQ(first->GetComponent<SkillActiveComponent>(), nullptr);
    EXPECT_EQ(attack.ArmedCount(), 0) << "consumed";
}

TEST_F(TargetingTest, ArmedActorsAttackAsActorsLeaveAndJoinAnywhereInTheList) {
    std::vector<Entity*> fighters;
    for (int32_t i = 0; i < 4; ++i) fighters.push_back(Fighter(TEAM_TYPE::A, 10 * i));
    Entity* enemy = Fighter(TEAM_TYPE::B, 100);
    Tick();
    // The first leaves the head of the list and comes back at its end.
    fighters[0]->RemoveComponent<BattleTargetComponent>();
    // From here on the order in the list is 1, 2, 3, 0. The component is a new one, which is why
    // it is fetched again below.
    fighters[0]->AddComponent<BattleTargetComponent>();
    // One armed actor came back at the end of the list and the other sits in the middle, so the
    // pass has to get by the idle ones to reach both.
    for (size_t armed : {size_t{0}, size_t{2}})
        fighters[armed]->GetComponent<BattleTargetComponent>()->AddEnemyTarget(enemy->Guid());
    Tick();
    for (size_t i = 0; i < fighters.size(); ++i)
        EXPECT_EQ(fighters[i]->GetComponent<SkillActiveComponent>() != nullptr, i == 0 || i == 2) << "fighter " << i;
}

// The attack takes two targets and keeps those with the smallest target x minus attacker x. From
// 500, the targets 700, 300 and 450 have offsets of 200, -200 and -50, so 300 and 450 stay. For
// 560, 450 and 100 they are 60, -50 and -400, so 100 and 450 stay, though 560 is nearer than 100.
TEST_F(TargetingTest, MoreTargetsThanTheAttackTakesAreCutBySignedOffset) {
    const struct {
        const char* name;
        TEAM_TYPE team;
        int32_t attackerX;
        std::vector<int32_t> targetXs;
        std::vector<int32_t> keptXs;
    } cases[] = {
        {"the rules' example", TEAM_TYPE::A, 500, {700, 300, 450}, {300, 450}},
        // The smallest offsets, not the nearest: for a left-facing attacker these are the farthest (kept as given).
        {"left-facing attacker", TEAM_TYPE::B, 500, {560, 450, 100}, {100, 450}},
        {"no more than it takes", TEAM_TYPE::A, 0, {900, 800}, {900, 800}},
    };
    for (const auto& c : cases) {
        Entity* attacker = Fighter(c.team, c.attackerX);
        auto* targets = attacker->GetComponent<BattleTargetComponent>();
        std::vector<uint32_t> want;
        for (int32_t x : c.targetXs) {
            Entity* t = Fighter(c.team == TEAM_TYPE::A ? TEAM_TYPE::B : TEAM_TYPE::A, x);
            // The targets are handed over directly, so neither a search nor its reach has a say in
            // which of them are kept.
            targets->AddEnemyTarget(t->Guid());
            for (int32_t kept : c.keptXs)
                if (kept == x) want.push_back(t->Guid());
        }
        Tick();
        auto* active = attacker->GetComponent<SkillActiveComponent>();
        ASSERT_NE(active, nullptr) << c.name;
        // The list is copied before sorting, and both sides are sorted because the test settles
        // which targets are kept and not their order.
        std::vector<uint32_t> got = *active->TargetGuids();
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << c.name;
        EXPECT_EQ(active->Level, 1);
        EXPECT_EQ(active->SkillData->idx, 101);
        attacker->GetComponent<InfoComponent>()->SetAlive(false); // out of the later cases' way
        // Without its targeting component the attacker is out of the sort and the attack pass
        // before the next case makes its own.
        attacker->RemoveComponent<BattleTargetComponent>();
    }
}

} // namespace
