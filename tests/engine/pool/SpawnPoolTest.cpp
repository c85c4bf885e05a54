// Spawn pools: the name registry, reuse of taken-back copies per template, despawn rules and counts, copies made
// ahead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/pool/SpawnPool.h"
#include "engine/pool/SpawnTemplate.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/templates/WindowTemplate.h"
#include "engine/testing/TestDriver.h"

using namespace engine;

namespace {

/// Counts activations so a test sees that a reused copy is switched on again.
class EnableCounter : public Behaviour {
public:
    // A copy's count includes the switch-on at creation, so a copy spawned fresh reads 1, and one
    // taken back and spawned again reads 2.
    int enables = 0;

protected:
    void OnEnable() override { ++enables; }
};

// GoogleTest builds a new fixture for each test, so the driver and the count of made copies start
// afresh. Tests ask for pools by name, hand them templates from Factory, and compare pointers and
// `made` to tell a reused copy from a new one.
class SpawnPools : public ::testing::Test {
protected:
    // `made` goes up when the pool runs the template's function, not when the template is built,
    // so an unchanged count after a Spawn proves reuse. The function captures the fixture by
    // pointer and must not run after the test has ended.
    SpawnTemplatePtr Factory(const std::string& name) {
        return SpawnTemplate::FromFactory(name, [this, name](SceneObject* parent) {
            ++made;
            SceneObject* object = SceneObject::Create(name, parent);
            object->AddComponent<EnableCounter>();
            return object;
        });
    }
    /// Five copies out of the pool `name` reusing in `order`: slimes at 0, 2 and 4, bats at 1 and 3.
    struct FiveOut {
        // A plain pointer: the pool is a component and goes when its owner object is destroyed.
        SpawnPool* pool;
        SpawnTemplatePtr slime, bat;
        std::vector<Transform*> out;
    };
    // The reuse order is set before the first Spawn. Odd turns take the bat and even turns the
    // slime, so the five turns give slime, bat, slime, bat, slime and leave `made` at 5.
    FiveOut SpawnFive(const char* name, SpawnPool::ReuseOrder order) {
        FiveOut five{SpawnPool::Create(name), Factory("Slime"), Factory("Bat"), {}};
        five.pool->SetReuseOrder(order);
        for (int i = 0; i < 5; ++i) five.out.push_back(five.pool->Spawn(i % 2 ? five.bat : five.slime, {}));
        return five;
    }
    engine::testing::TestDriver driver;
    // Shared by all templates Factory builds in one test, so slimes and bats add to the same
    // total.
    int made = 0;
};

TEST_F(SpawnPools, RegistryHandsOutEachNameOnceUntilThePoolIsDestroyed) {
    // An empty name is refused, because "" is what a pool without a name reports.
    EXPECT_EQ(SpawnPool::Create(""), nullptr);
    SpawnPool* actor = SpawnPool::Create("Actor");
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->PoolName(), "Actor");
    EXPECT_EQ(actor->Owner().Name(), "Actor");
    EXPECT_EQ(SpawnPool::Find("Actor"), actor);
    // A taken name gives null and not the existing pool; Find is the call that returns that one.
    EXPECT_EQ(SpawnPool::Create("Actor"), nullptr);
    EXPECT_FALSE(SpawnPool::Exists("Tile"));

    // The name belongs to the living pool. Destroying the owner object frees it at once, and
    // `actor` must not be used from here on.
    DestroyImmediate(&actor->Owner());
    EXPECT_FALSE(SpawnPool::Exists("Actor"));
    EXPECT_NE(SpawnPool::Create("Actor"), nullptr);

    // A private pool added to any object works the same and takes no name.
    SceneObject* bar = SceneObject::Create("Bar");
    auto* own = bar->AddComponent<SpawnPool>();
    EXPECT_EQ(own->PoolName(), "");
    EXPECT_FALSE(SpawnPool::Exists(""));
    auto tab = SpawnTemplate::FromFactory("Tab", [](SceneObject* p) { return SceneObject::Create("Tab", p); });
    Transform* copy = own->Spawn(tab, {});
    ASSERT_NE(copy, nullptr);
    // With no parent given, a copy hangs under the object that carries the pool.
    EXPECT_EQ(copy->Owner().Parent(), bar);
}

TEST_F(SpawnPools, TakenBackCopiesAreReusedBeforeNewOnesAreMade) {
    SpawnPool* pool = SpawnPool::Create("Reuse");
    SpawnTemplatePtr slime = Factory("Slime");

    Transform* a = pool->Spawn(slime, {1, 2, 0});
    // The first copy is still out, so a second one has to be made.
    Transform* b = pool->Spawn(slime, {3, 4, 0});
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(pool->SpawnedCount(), 2u);
    EXPECT_EQ(pool->Spawned(0), &a->Owner());
    EXPECT_EQ(pool->Spawned(1), &b->Owner());
    // An index past the end answers null, so callers may probe beyond the count.
    EXPECT_EQ(pool->Spawned(2), nullptr);

    // Taking a copy back switches it off and moves it from the out list to its template's waiting
    // copies: out falls from 2 to 1 and waiting rises from 0 to 1.
    ASSERT_TRUE(pool->Despawn(&a->Owner()));
    EXPECT_FALSE(a->Owner().ActiveSelf());
    EXPECT_FALSE(pool->IsSpawned(&a->Owner()));
    EXPECT_EQ(pool->SpawnedCount(), 1u);
    EXPECT_EQ(pool->WaitingCount(slime), 1u);

    // The reused copy last stood at (1, 2) without rotation. Spawn has to apply the new position
    // and rotation to it as well, or it would appear where it was first put.
    Transform* again = pool->Spawn(slime, {7, 8, 0}, {0, 0, 90});
    EXPECT_EQ(again, a);
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(again->Owner().ActiveInHierarchy());
    EXPECT_EQ(again->Owner().GetComponent<EnableCounter>()->enables, 2);
    EXPECT_FLOAT_EQ(again->Position().x, 7);
    EXPECT_FLOAT_EQ(again->Position().y, 8);
    EXPECT_FLOAT_EQ(again->LocalEulerAngles().z, 90);
    EXPECT_EQ(pool->WaitingCount(), 0u);
}

TEST_F(SpawnPools, CopiesAreReusedOnlyForTheirOwnTemplate) {
    SpawnPool* pool = SpawnPool::Create("PerTemplate");
    SpawnTemplatePtr slime = Factory("Slime");
    SpawnTemplatePtr bat = Factory("Bat");
    Transform* s = pool->Spawn(slime, {});
    pool->Despawn(&s->Owner());
    // A slime is waiting, yet a bat is asked for. Handing out any waiting copy would give the
    // caller an object of the wrong kind.
    Transform* b = pool->Spawn(bat, {});
    EXPECT_NE(b, s);
    EXPECT_EQ(b->Owner().Name(), "Bat");
    EXPECT_EQ(pool->WaitingCount(slime), 1u);
    EXPECT_EQ(pool->WaitingCount(bat), 0u);

    // Two wrappers of one parsed template are one template: the loader may wrap it again on a later load.
    auto parsed = ParseWindowTemplate(R"({"name":"Tile","children":[{"name":"Top"}]})", "tile.json");
    ASSERT_TRUE(parsed) << parsed.error;
    // This wrapper is a temporary, and the next Spawn of the tile passes another one. Getting `t`
    // back there means copies are matched by the parsed template inside and not by the wrapper's
    // address.
    Transform* t = pool->Spawn(SpawnTemplate::FromTemplate(parsed.value), {});
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Owner().Name(), "Tile");
    ASSERT_NE(t->Owner().Find("Top"), nullptr);
    pool->Despawn(&t->Owner());
    EXPECT_EQ(pool->Spawn(SpawnTemplate::FromTemplate(parsed.value), {}), t);

    EXPECT_EQ(pool->Spawn(nullptr, {}), nullptr);
    EXPECT_EQ(SpawnTemplate::FromTemplate(nullptr), nullptr);
    EXPECT_EQ(SpawnTemplate::FromFactory("x", {}), nullptr);
    // A factory may run and still return null. Spawn then answers null too, and nothing is added
    // to the out list.
    auto barren = SpawnTemplate::FromFactory("Nothing", [](SceneObject*) -> SceneObject* { return nullptr; });
    EXPECT_EQ(pool->Spawn(barren, {}), nullptr);
    // The two are the bat and the tile; the slime is waiting, and the failed spawns left no entry.
    EXPECT_EQ(pool->SpawnedCount(), 2u);
}

TEST_F(SpawnPools, DespawnTakesBackOnlyCopiesThatAreOut) {
    SpawnPool* pool = SpawnPool::Create("Strict");
    SpawnPool* other = SpawnPool::Create("Other");
    SpawnTemplatePtr slime = Factory("Slime");
    Transform* mine = pool->Spawn(slime, {});
    // Both pools use the same template, so a check by template alone would wrongly accept this
    // copy in `pool`.
    Transform* theirs = other->Spawn(slime, {});
    SceneObject* stranger = SceneObject::Create("Stranger");

    EXPECT_FALSE(pool->Despawn(nullptr));
    EXPECT_FALSE(pool->Despawn(stranger));
    // A refused object must be left as it was, not switched off on the way to the refusal.
    EXPECT_TRUE(stranger->ActiveSelf());
    EXPECT_FALSE(pool->Despawn(&theirs->Owner()));
    EXPECT_TRUE(other->IsSpawned(&theirs->Owner()));
    ASSERT_TRUE(pool->Despawn(&mine->Owner()));
    // Were a second return accepted, the copy would wait twice and could later be handed to two
    // callers at once.
    EXPECT_FALSE(pool->Despawn(&mine->Owner()));
    EXPECT_EQ(pool->WaitingCount(), 1u);
}

TEST_F(SpawnPools, CopiesTakenBackInAnyOrderLeaveTheOthersOutInTheOrderTheyWent) {
    SpawnPool* pool = SpawnPool::Create("Order");
    SpawnTemplatePtr spark = Factory("Spark");
    // All six copies exist before the first Spawn, so `made` has to stay at 6 for the rest of the
    // test.
    pool->Reserve(spark, 6);
    std::vector<SceneObject*> out;
    for (int i = 0; i < 6; ++i) out.push_back(&pool->Spawn(spark, {})->Owner());
    const auto listed = [&] {
        std::vector<SceneObject*> now;
        for (size_t i = 0; i < pool->SpawnedCount(); ++i) now.push_back(pool->Spawned(i));
        return now;
    };
    // The first ones back (as effects end), one from the middle, the last.
    for (size_t i : {0u, 1u, 3u, 5u}) {
        // Removes two from the front, one from the middle and the last, which leaves out[2] and
        // out[4] as the gaps close.
        ASSERT_TRUE(pool->Despawn(out[i]));
    }
    EXPECT_FALSE(pool->Despawn(out[3])) << "taken back once";
    EXPECT_FALSE(pool->IsSpawned(out[0]));
    EXPECT_TRUE(pool->IsSpawned(out[4]));
    // Out again, several times round, with every list read between: the out list stays in going-out order.
    std::vector<SceneObject*> expected{out[2], out[4]};
    // A round starts with two copies out and spawns four, making six at indexes 0 to 5. Taking
    // back 0, 1, 3 and 4 leaves the old index 2 and index 5, which become the two the next round
    // starts with.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 4; ++i) expected.push_back(&pool->Spawn(spark, {})->Owner());
        EXPECT_EQ(made, 6) << "the waiting copies serve";
        ASSERT_TRUE(pool->Despawn(expected[0]));
        ASSERT_TRUE(pool->Despawn(expected[1]));
        ASSERT_TRUE(pool->Despawn(expected[3]));
        ASSERT_TRUE(pool->Despawn(expected[4]));
        expected = {expected[2], expected[5]};
        // Round 0 passes without the whole list being compared, so the order seen here has come
        // through two rounds of removals.
        if (round == 1) {
            EXPECT_EQ(listed(), expected);
        }
    }
    EXPECT_EQ(listed(), expected);
    // CopyCount takes in both states: two out and four waiting.
    EXPECT_EQ(pool->CopyCount(spark), 6u);
    for (SceneObject* copy : expected) {
        ASSERT_TRUE(pool->Despawn(copy));
    }
    EXPECT_EQ(pool->SpawnedCount(), 0u);
    EXPECT_EQ(pool->WaitingCount(spark), 6u);
}

TEST_F(SpawnPools, CopiesGoUnderTheGivenParentAndComeBackUnderThePool) {
    SpawnPool* pool = SpawnPool::Create("Parents");
    SceneObject* list = SceneObject::Create("List");
    SceneObject* shelf = SceneObject::Create("Shelf");
    SpawnTemplatePtr slot = Factory("Slot");

    Transform* a = pool->Spawn(slot, {}, {}, list);
    EXPECT_EQ(a->Owner().Parent(), list);
    // The holder may move a copy while it is out. Despawn must still know it, so belonging to the
    // pool can't depend on the parent.
    a->Owner().SetParent(shelf);
    pool->Despawn(&a->Owner());
    EXPECT_EQ(a->Owner().Parent(), &pool->Owner());

    Transform* b = pool->Spawn(slot, {});
    EXPECT_EQ(b, a);
    EXPECT_EQ(b->Owner().Parent(), &pool->Owner());
    // The second argument names where the copy waits, in place of the pool's own object.
    pool->Despawn(&b->Owner(), shelf);
    EXPECT_EQ(b->Owner().Parent(), shelf);
    EXPECT_FALSE(b->Owner().ActiveSelf());
    // Still the pool's to reuse, wherever it waits.
    EXPECT_EQ(pool->Spawn(slot, {}, {}, list), b);
    EXPECT_EQ(b->Owner().Parent(), list);
}

TEST_F(SpawnPools, ACopyDestroyedElsewhereDropsOutOfThePool) {
    SpawnPool* pool = SpawnPool::Create("Fragile");
    SpawnTemplatePtr slime = Factory("Slime");
    Transform* out = pool->Spawn(slime, {});
    Transform* waiting = pool->Spawn(slime, {});
    pool->Despawn(&waiting->Owner());
    // One copy is destroyed while out and one while waiting. Both must leave the pool's counts, or
    // a later Spawn could hand out a dead object.
    DestroyImmediate(&out->Owner());
    DestroyImmediate(&waiting->Owner());
    EXPECT_EQ(pool->SpawnedCount(), 0u);
    EXPECT_EQ(pool->WaitingCount(), 0u);
    Transform* fresh = pool->Spawn(slime, {});
    ASSERT_NE(fresh, nullptr);
    // Two copies were destroyed, so the third had to be made.
    EXPECT_EQ(made, 3);
}

TEST_F(SpawnPools, CopiesMadeAheadAreHandedOutBeforeAnyNewOneAndThePoolStillGrowsPastThem) {
    SpawnPool* pool = SpawnPool::Create("Ahead");
    SpawnTemplatePtr hit = Factory("Hit");
    SpawnTemplatePtr heal = Factory("Heal");
    EXPECT_EQ(pool->Reserve(nullptr, 3), 0u);
    // Reserve answers with the number of copies that exist for the template afterwards, not the
    // number it added.
    EXPECT_EQ(pool->Reserve(hit, 3), 3u);
    EXPECT_EQ(made, 3);
    EXPECT_EQ(pool->WaitingCount(hit), 3u);
    EXPECT_EQ(pool->SpawnedCount(), 0u);
    std::vector<SceneObject*> ahead;
    // The copies are read as children of the pool's object, since nothing has been spawned yet to
    // give pointers to them. The child order is the order of making.
    for (size_t i = 0; i < pool->Owner().ChildCount(); ++i) {
        ahead.push_back(pool->Owner().Child(i));
        EXPECT_FALSE(ahead.back()->ActiveSelf()) << "a copy made ahead waits switched off";
    }
    ASSERT_EQ(ahead.size(), 3u);

    // Out in the order they were made, without making any.
    std::vector<Transform*> out;
    for (int i = 0; i < 3; ++i) out.push_back(pool->Spawn(hit, {}));
    EXPECT_EQ(made, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(&out[i]->Owner(), ahead[i]);
    EXPECT_TRUE(out[2]->Owner().ActiveInHierarchy());
    // The first switch-on came when Reserve made the copy, the second when Spawn handed it out.
    EXPECT_EQ(out[0]->Owner().GetComponent<EnableCounter>()->enables, 2) << "switched on again when spawned";

    // Past the stock the pool makes copies on demand, as a pool never asked does.
    Transform* fourth = pool->Spawn(hit, {});
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(made, 4);
    EXPECT_EQ(pool->CopyCount(hit), 4u);

    // Asking for fewer than exist changes nothing; each template keeps its own stock.
    EXPECT_EQ(pool->Reserve(hit, 2), 4u);
    // The four hits do not count towards the heal, so one copy is made and `made` goes from 4 to
    // 5.
    EXPECT_EQ(pool->Reserve(heal, 1), 1u);
    EXPECT_EQ(made, 5);
    EXPECT_EQ(pool->WaitingCount(hit), 0u);
    auto barren = SpawnTemplate::FromFactory("Nothing", [](SceneObject*) -> SceneObject* { return nullptr; });
    // When the factory returns null, Reserve reports none instead of trying until it has two.
    EXPECT_EQ(pool->Reserve(barren, 2), 0u);
}

TEST_F(SpawnPools, TheLongestWaitingCopyIsReusedFirstAndOnesDestroyedWhileWaitingAreSkipped) {
    auto [pool, slime, bat, out] = SpawnFive("Order", SpawnPool::ReuseOrder::LongestWaiting);
    // Taken back out of order, several times round, so the waiting copies wrap around their shelf.
    for (int round = 0; round < 3; ++round) {
        // The order 4, 0, 2 differs from the spawning order 0, 2, 4, so the pointers expected next
        // can come only from the order of return. The two bats stay out throughout.
        for (int i : {4, 0, 2}) pool->Despawn(&out[i]->Owner());
        EXPECT_EQ(pool->Spawn(slime, {}), out[4]);
        EXPECT_EQ(pool->Spawn(slime, {}), out[0]);
        EXPECT_EQ(pool->Spawn(slime, {}), out[2]);
    }
    EXPECT_EQ(made, 5);

    for (int i : {0, 2, 4}) pool->Despawn(&out[i]->Owner());
    SceneObject* gone = &out[2]->Owner();
    // The middle one of three waiting slimes goes, so the pool has to step over a gap between live
    // copies.
    DestroyImmediate(gone);
    EXPECT_EQ(pool->Spawn(slime, {}), out[0]);
    EXPECT_EQ(pool->Spawn(slime, {}), out[4]) << "the destroyed copy is passed over";
    // Just two live slimes were waiting and both are out again, so this call makes the sixth copy.
    EXPECT_NE(pool->Spawn(slime, {}), nullptr);
    EXPECT_EQ(made, 6);
    // Out now are two bats, out[0], out[4] and the new slime.
    EXPECT_EQ(pool->SpawnedCount(), 5u);
    EXPECT_EQ(pool->WaitingCount(), 0u);
}

// A pool set to reuse the copy taken back last hands its copies out newest first, round after round, passes over
// one destroyed while waiting, and still keeps each template's copies apart.
TEST_F(SpawnPools, ThePoolCanReuseTheCopyTakenBackLastFirst) {
    auto [pool, slime, bat, out] = SpawnFive("Newest", SpawnPool::ReuseOrder::LastTakenBack);
    for (int round = 0; round < 3; ++round) {
        for (int i : {4, 0, 2}) pool->Despawn(&out[i]->Owner());
        // The bat is the last copy back overall, but the next slime asked for must still be
        // out[2], the newest among the slimes.
        pool->Despawn(&out[1]->Owner());
        EXPECT_EQ(pool->Spawn(slime, {}), out[2]) << round;
        EXPECT_EQ(pool->Spawn(slime, {}), out[0]) << round;
        EXPECT_EQ(pool->Spawn(bat, {}), out[1]) << round;
        EXPECT_EQ(pool->Spawn(slime, {}), out[4]) << round;
    }
    EXPECT_EQ(made, 5);

    for (int i : {0, 2, 4}) pool->Despawn(&out[i]->Owner());
    // This one came back last and would be next in line, so the pool has to drop it from the very
    // end it takes from.
    DestroyImmediate(&out[4]->Owner());
    EXPECT_EQ(pool->Spawn(slime, {}), out[2]) << "the destroyed copy is passed over";
    EXPECT_EQ(pool->Spawn(slime, {}), out[0]);
    EXPECT_EQ(pool->WaitingCount(), 0u);
    // No slime is left waiting, so the pool falls back to making one.
    EXPECT_NE(pool->Spawn(slime, {}), nullptr);
    EXPECT_EQ(made, 6);
}

} // namespace
