// Hit reactions: the shake by tick, the removal at the start of the twelfth tick, a second hit changing the kind.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/CombatTestSupport.h"
#include "world/battle/DamageSystem.h"
#include "world/battle/HitComponent.h"
#include "world/battle/HitSystem.h"

namespace {

using combat_test::CombatTest;

class HitReactionTest : public CombatTest {
protected:
    // The base fixture is set up first, then just the two systems that the reaction needs, with
    // damage ahead of hits.
    void SetUp() override {
        CombatTest::SetUp();
        MakeSystems<DamageSystem, HitSystem>();
    }
    // Sends a damage event for the entity. It is handled within Notify, so the component is
    // already there when this returns.
    void Hit(Entity* e, DAMAGE_TYPE type) {
        GameEventManager::Instance()
            .GetGameEvent<ActorDamageEvent>()
            .SetDamagedTarget(e->Guid())
            .SetAttackedTarget(99)
            .SetDamageValue(1)
            .SetDamageType(type)
            .Notify();
    }
};

TEST_F(HitReactionTest, TheShakeRunsElevenTicksAndTheReactionEndsAtTheStartOfTheTwelfthTickAfter) {
    Entity* actor = Actor(TEAM_TYPE::B, 0);
    auto* transform = actor->GetComponent<TransformComponent>();
    Hit(actor, DAMAGE_TYPE::NORMAL);
    ASSERT_TRUE(actor->HasComponent<HitComponent>());
    EXPECT_EQ(actor->GetComponent<HitComponent>()->DeltaTick, 0);
    // One offset for each tick from 0 to 10. The last is zero, so the actor is back in its place
    // before the reaction is removed.
    const std::vector<engine::Vector3> shake = {
        {-0.2542f, -0.15252f, 0}, {0.10788f, 0.1054f, 0},   {0.12786f, -0.10326f, 0}, {-0.2118f, 0.15834f, 0},
        {-0.01446f, -0.08492f, 0}, {0.06342f, 0.05164f, 0}, {-0.07214f, -0.05692f, 0}, {0.01556f, -0.02248f, 0},
        {-0.03822f, 0.03262f, 0}, {0.02384f, -0.00684f, 0}, {0, 0, 0}};
    // The hit's own tick is the first one played (it came before the tick here).
    for (size_t t = 0; t < shake.size(); ++t) {
        // This second hit comes before the fifth tick, and the offsets still go on from shake[4]:
        // the count is not started over.
        if (t == 4) Hit(actor, DAMAGE_TYPE::CRITICAL);
        Tick();
        EXPECT_EQ(transform->RenderOffset(), shake[t]) << "tick " << t;
    }
    EXPECT_EQ(actor->GetComponent<HitComponent>()->DamageType, DAMAGE_TYPE::CRITICAL) << "the second hit's kind";
    EXPECT_EQ(actor->GetComponent<HitComponent>()->DeltaTick, 11) << "its count ran on";
    Tick();
    EXPECT_TRUE(actor->HasComponent<HitComponent>()) << "the 12th tick only asks for the removal";
    // Plays the start of the next tick, when postponed actions run ahead of the systems.
    DelayActionManager::Instance().Execute();
    EXPECT_FALSE(actor->HasComponent<HitComponent>()) << "removed before any system of the next tick";
}

} // namespace
