// Entities and their slots: guids, the accessor family, removal order, groups watching removals, handles, reuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/LogCapture.h"
#include "tests/support/WorldTestSupport.h"
#include "world/battle/HitComponent.h"
#include "world/battle/HpComponent.h"
#include "world/battle/MpComponent.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Systems.h"
#include "world/entity/InfoComponent.h"
#include "world/entity/TransformComponent.h"
#include "world/physics/TeamComponent.h"
#include "world/view/RenderComponent.h"

namespace {

using world_test::Journal;
using world_test::ProbeSystem;
using C = EntityComponentIds;

// Checks how an entity store makes, finds, lists and destroys entities, and how components enter
// and leave their slots. Each test gets a fresh fixture, so guids start at 0 and pool counts start
// empty. Tests drive the store through `entities` and judge it by return values, by captured log
// text and by the lines that probe systems write to `journal`. Probes are given the journal and
// the component kinds they watch before any entity changes, so what they write follows the order
// of adds and removals.
class EntityTest : public ::testing::Test {
protected:
    EcsContexts contexts;
    // Bound to the store inside `contexts`, so `contexts` has to be declared before it.
    Entities& entities = contexts.GetEntities();
    Journal journal;
    LogCapture log;
};

TEST_F(EntityTest, GuidsCountFromZeroPerStoreAndADuplicateIsRefused) {
    Entity* first = entities.CreateEntity();
    Entity* second = entities.CreateEntity();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Guid(), 0u);
    EXPECT_EQ(second->Guid(), 1u);
    EXPECT_TRUE(first->GetActive());

    // Guid 1 already belongs to `second`, so a caller's guid can collide with one the counter gave
    // out.
    EXPECT_EQ(entities.CreateEntity(1), nullptr);
    EXPECT_TRUE(log.Contains("Already Contains Entity GUID : 1"));
    EXPECT_EQ(entities.FindEntity(1), second) << "the present entity is untouched";
    EXPECT_EQ(entities.GetEntityCount(), 2u);

    // `first` and `second` no longer stand for live entities after this and must not be read.
    entities.Destroy();
    EXPECT_EQ(entities.GetEntityCount(), 0u);
    EXPECT_EQ(entities.CreateEntity()->Guid(), 0u) << "guids restart after the store is torn down";
}

TEST_F(EntityTest, AccessorsGoByTheClassSlotAndAnAddOfAPresentKindHearsNothing) {
    ProbeSystem<EntitySystemIds::Hit>::Reset(&journal, {C::Hp});
    contexts.GetSystems().CreateSystem<ProbeSystem<EntitySystemIds::Hit>>();
    Entity* e = entities.CreateEntity();
    HpComponent* hp = e->AddComponent<HpComponent>();
    ASSERT_NE(hp, nullptr);
    EXPECT_EQ(e->GetComponent<HpComponent>(), hp);
    EXPECT_EQ(e->GetComponent<HpComponent>(C::Hp), hp);
    // Naming a slot does not bypass the class check: the slot holds an HpComponent, so asking for
    // an MpComponent there gives null instead of a wrongly typed pointer.
    EXPECT_EQ(e->GetComponent<MpComponent>(C::Hp), nullptr) << "another class in the slot gives none";
    EXPECT_EQ(e->AddComponent<HpComponent>(), hp);
    // The one line is the Hit probe hearing entity 0 gain its Hp; the second add returned the
    // present component and wrote nothing.
    EXPECT_EQ(journal.lines, std::vector<std::string>{"s23+0"}) << "a second add is not heard";

    // A component cannot go into another kind's slot.
    EXPECT_EQ(e->AddComponent<MpComponent>(C::Hp), nullptr);
    EXPECT_EQ(e->AddComponent(contexts.Pool().Take<MpComponent>(), C::Team), nullptr);
    EXPECT_TRUE(log.Contains("cannot go into slot 1"));
    EXPECT_FALSE(e->HasComponent(C::Team));

    // No required kinds means nothing is missing, so the answer is true. The store's search
    // answers an empty list the other way, with no match.
    EXPECT_TRUE(e->HasComponents(std::vector<C>{}));
    // Neither removal has anything to take: the entity has no MpComponent, and MAX is no
    // component's slot. Both must leave the Hp slot alone.
    e->RemoveComponent<MpComponent>();
    e->RemoveComponent(C::MAX);
    EXPECT_TRUE(e->HasComponent<HpComponent>());
}

TEST_F(EntityTest, DestroyRemovesSlotsHighestFirstWhileLowerOnesStayAttached) {
    using Info = ProbeSystem<EntitySystemIds::StateMachine>;
    using Team = ProbeSystem<EntitySystemIds::TownDummy>;
    using Render = ProbeSystem<EntitySystemIds::Render>;
    using Hit = ProbeSystem<EntitySystemIds::Hit>;
    Info::Reset(&journal, {C::Info});
    Team::Reset(&journal, {C::Team});
    // The only probe here that watches two kinds, so it shows that losing both components is heard
    // once, at the first of the two to go.
    Render::Reset(&journal, {C::Transform, C::Render});
    Hit::Reset(&journal, {C::Hit});
    Systems& systems = contexts.GetSystems();
    systems.CreateSystem<Info>();
    systems.CreateSystem<Team>();
    systems.CreateSystem<Render>();
    systems.CreateSystem<Hit>();

    Entity* e = entities.CreateEntity();
    e->AddComponent<InfoComponent>();
    e->AddComponent<TeamComponent>();
    e->AddComponent<TransformComponent>();
    e->AddComponent<RenderComponent>();
    e->AddComponent<HitComponent>();
    // Adds are journalled too; clearing here leaves only the removals to compare.
    journal.lines.clear();

    std::vector<std::string> slots;
    Render::onRemove = [&](Entity& leaving) {
        slots.push_back(std::string(leaving.HasComponent(C::Render) ? "render" : "-") + "," +
                        (leaving.HasComponent(C::Transform) ? "transform" : "-"));
    };
    Hit::onRemove = [&](Entity& leaving) { slots.push_back(leaving.HasComponent<HitComponent>() ? "hit" : "-"); };
    // Copied first because the entity must not be read once it is destroyed, while the guid is
    // still needed for the lookups below.
    const uint32_t guid = e->Guid();
    entities.DestroyEntity(guid);

    // Five components leave but four lines appear: the entity drops out of the Render probe's
    // group with RenderComponent, so the later loss of TransformComponent is not heard.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"s23-0", "s28-0", "s39-0", "s0-0"}));
    // Each system still sees the component that made it hear the removal, and the lower slots.
    EXPECT_EQ(slots, (std::vector<std::string>{"hit", "render,transform"}));
    EXPECT_EQ(entities.FindEntity(guid), nullptr);
    EXPECT_EQ(systems.GetSystem<Render>()->GetEntities().size(), 0u);
    entities.DestroyEntity(guid); // unknown now: nothing
    EXPECT_EQ(journal.lines.size(), 4u);
}

TEST_F(EntityTest, FindAllMatchingEntityGivesNoneRatherThanAnEmptyList) {
    Entity* a = entities.CreateEntity();
    Entity* b = entities.CreateEntity();
    a->AddComponent<TeamComponent>();
    b->AddComponent<TeamComponent>();
    b->AddComponent<HpComponent>();
    std::vector<Entity*> found;
    EXPECT_TRUE(entities.FindAllMatchingEntity(C::Team, found));
    EXPECT_EQ(found, (std::vector<Entity*>{a, b}));
    // Every listed kind is required, so `a`, which has only a team, drops out. The result replaces
    // what `found` held rather than adding to it.
    EXPECT_TRUE(entities.FindAllMatchingEntity(std::vector<C>{C::Team, C::Hp}, found));
    EXPECT_EQ(found, std::vector<Entity*>{b});
    // A failed search also empties `found`, so the `b` from the search before does not linger.
    EXPECT_FALSE(entities.FindAllMatchingEntity(C::Mp, found));
    EXPECT_TRUE(found.empty());
    EXPECT_FALSE(entities.FindAllMatchingEntity(std::vector<C>{}, found));
}

TEST_F(EntityTest, DestroyingTakesTheRightEntityOutWhetherGuidsWereMadeInOrderOrNot) {
    // Guids from the counter come rising; those given by the caller may come in any order. Each row makes the
    // entities in its order, destroys one, and expects the others in making order.
    struct Case {
        std::vector<uint32_t> made;
        uint32_t destroyed;
        std::vector<uint32_t> left;
    };
    // The unordered rows fail if lookup relies on rising guids: a binary search for 10 in {10, 3,
    // 7, 1} would go right from 3 or 7 and miss it at the front.
    const Case cases[] = {
        {{0, 1, 2, 3}, 0, {1, 2, 3}},
        {{0, 1, 2, 3}, 2, {0, 1, 3}},
        {{0, 1, 2, 3}, 3, {0, 1, 2}},
        {{10, 3, 7, 1}, 3, {10, 7, 1}},
        {{10, 3, 7, 1}, 1, {10, 3, 7}},
        {{10, 3, 7, 1}, 10, {3, 7, 1}},
        {{5, 9, 2}, 4, {5, 9, 2}}, // unknown: nothing
    };
    for (const Case& c : cases) {
        // The rows share one store. Without this, the second row would be refused guid 1, which
        // the first row left alive.
        entities.Destroy();
        for (uint32_t guid : c.made) ASSERT_NE(entities.CreateEntity(guid), nullptr);
        entities.DestroyEntity(c.destroyed);
        std::vector<uint32_t> left;
        for (const Entity* e : entities.GetAllEntities()) left.push_back(e->Guid());
        EXPECT_EQ(left, c.left) << "destroying " << c.destroyed;
        EXPECT_EQ(entities.FindEntity(c.destroyed), nullptr);
        EXPECT_EQ(entities.GetEntityCount(), c.left.size());
    }
}

TEST_F(EntityTest, TheListKeepsMakingOrderThroughManyDestructionsAndAGuidMadeAgain) {
    // Destroyed entities leave the list in bulk here, more than half of it at times, while others are made, one of
    // them under a guid destroyed before; every read sees the live ones in making order.
    std::vector<uint32_t> live;
    // Compares three reads with the `live` model: the list in order, the count, and a search by
    // component. The search can be held to the same size because `make` gives every entity a
    // TeamComponent.
    const auto check = [&](const char* step) {
        std::vector<uint32_t> listed;
        for (const Entity* e : entities.GetAllEntities()) listed.push_back(e->Guid());
        EXPECT_EQ(listed, live) << step;
        EXPECT_EQ(entities.GetEntityCount(), live.size()) << step;
        std::vector<Entity*> teams;
        entities.FindAllMatchingEntity(C::Team, teams);
        EXPECT_EQ(teams.size(), live.size()) << step;
    };
    // A failed ASSERT returns from this lambda only, so the test would go on with the guid absent
    // from `live`.
    const auto make = [&](uint32_t guid) {
        ASSERT_NE(entities.CreateEntity(guid), nullptr);
        entities.FindEntity(guid)->AddComponent<TeamComponent>();
        live.push_back(guid);
    };
    // The guid must be in `live`, since erasing the end iterator is undefined.
    const auto destroy = [&](uint32_t guid) {
        entities.DestroyEntity(guid);
        live.erase(std::find(live.begin(), live.end(), guid));
        EXPECT_EQ(entities.FindEntity(guid), nullptr);
    };
    for (uint32_t guid = 0; guid < 10; ++guid) make(guid);
    for (uint32_t guid : {1u, 3u, 5u}) destroy(guid);
    check("three holes");
    // Seven of the ten are now gone, leaving 4, 6, 7.
    for (uint32_t guid : {0u, 2u, 9u, 8u}) destroy(guid);
    check("more than half gone");
    make(10);
    // Guid 3 comes back at the end, not in its old place: the list reads 4, 6, 7, 10, 3.
    // Destroying 3 and 4 next must take out the new 3 and leave 6, 7, 10.
    make(3);
    check("a guid made again after its entity went");
    destroy(3);
    destroy(4);
    check("the guid made again destroyed");
    entities.Destroy();
    live.clear();
    check("all destroyed");
}

TEST_F(EntityTest, ReusedObjectsStartCleanAndOldHandlesGoEmpty) {
    Entity* e = entities.CreateEntity();
    e->SetName("slime");
    HpComponent* hp = e->AddComponent<HpComponent>();
    // Values other than the defaults, so anything carried over into the reused component would
    // show.
    hp->SetMaxHp(500);
    hp->SetInvincible(true);
    const EntityHandle handle = e->Handle();
    ASSERT_EQ(handle.Get(), e);
    entities.DestroyEntity(e->Guid());
    EXPECT_EQ(handle.Get(), nullptr) << "a destroyed entity's handle is empty";

    Entity* again = entities.CreateEntity();
    // The address is the same as before, so comparing raw pointers cannot tell the two entities
    // apart; the handle has to.
    ASSERT_EQ(again, e) << "the pooled object is handed out again";
    EXPECT_EQ(handle.Get(), nullptr) << "the old handle does not reach the new entity";
    EXPECT_TRUE(again->Name().empty());
    EXPECT_FALSE(again->HasComponent<HpComponent>());
    HpComponent* reused = again->AddComponent<HpComponent>();
    ASSERT_EQ(reused, hp);
    EXPECT_EQ(reused->Hp, 0);
    EXPECT_EQ(reused->MaxHp, 0);
    EXPECT_FALSE(reused->IsInvincible);
    // Both adds were served by a single HpComponent, which went back to the pool when the first
    // entity was destroyed.
    EXPECT_EQ(contexts.Pool().MadeCount<HpComponent>(), 1u);

    // Returning an object twice would hand it to two users: the second return is refused.
    MpComponent* loose = contexts.Pool().Take<MpComponent>();
    contexts.Pool().Return(loose);
    EXPECT_FALSE(log.Contains("returned twice"));
    contexts.Pool().Return(loose);
    EXPECT_TRUE(log.Contains("returned twice"));
    // One object was returned twice, yet it counts as free once, so two later takes cannot both
    // receive it.
    EXPECT_EQ(contexts.Pool().FreeCount<MpComponent>(), 1u);
}

} // namespace
