// Systems, groups and the tick: entry on the whole trigger list, hearing order, slot order, mid-tick changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "tests/support/LogCapture.h"
#include "tests/support/WorldTestSupport.h"
#include "world/battle/BattleTargetComponent.h"
#include "world/battle/HpComponent.h"
#include "world/battle/MpComponent.h"
#include "world/ecs/Components.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/EntityGroup.h"
#include "world/ecs/Systems.h"
#include "world/entity/ClientComponent.h"
#include "world/entity/InfoComponent.h"
#include "world/entity/PlayerComponent.h"
#include "world/physics/TeamComponent.h"
#include "world/view/StageBgSystem.h"
#include "world/view/TownBgSystem.h"

namespace {

using world_test::Journal;
using world_test::ProbeSystem;
using C = EntityComponentIds;
using S = EntitySystemIds;

// Each test drives real contexts with probe systems that write what they hear into `journal`, and
// compares the lines in order.
class SystemsTest : public ::testing::Test {
protected:
    EcsContexts contexts;
    // Both references point into `contexts`, which must therefore stay declared above them.
    Entities& entities = contexts.GetEntities();
    Systems& systems = contexts.GetSystems();
    // "s9+0" means the system in slot 9 gained entity 0, "s9-0" that it lost it, and "s9:tick"
    // that it ran. Entities are numbered from 0 in the order they were created.
    Journal journal;
    LogCapture log;
};

TEST_F(SystemsTest, AnEntityJoinsWhenItCarriesTheWholeTriggerListAndLeavesWhenEitherGoes) {
    using Sort = ProbeSystem<S::BattleTargetSort>;
    // The journal and trigger list are stored per probe type, not per object, so they must be set
    // before CreateSystem makes the system and set again by each test that uses the type.
    Sort::Reset(&journal, {C::Team, C::BattleTarget});
    systems.CreateSystem<Sort>();
    Entity* e = entities.CreateEntity();
    e->AddComponent<TeamComponent>();
    EXPECT_TRUE(journal.lines.empty()) << "Team alone is not enough";
    e->AddComponent<BattleTargetComponent>();
    EXPECT_EQ(journal.lines, std::vector<std::string>{"s9+0"});
    // One missing kind is enough to leave: BattleTarget is still attached here. The next pair of
    // calls proves the same with the roles swapped.
    e->RemoveComponent<TeamComponent>();
    EXPECT_EQ(journal.lines.back(), "s9-0");
    e->AddComponent<TeamComponent>();
    e->RemoveComponent<BattleTargetComponent>();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"s9+0", "s9-0", "s9+0", "s9-0"}));
}

TEST_F(SystemsTest, SystemsOfOneListShareAGroupAndHearInTheOrderTheyWereCreated) {
    // Created in the order 41, 40, 31: they hear of a new client in that order, not by slot.
    using Raid = ProbeSystem<S::Raid>;
    using Arena = ProbeSystem<S::Arena>;
    using Bg = ProbeSystem<S::StageBg>;
    Raid::Reset(&journal, {C::Client});
    Arena::Reset(&journal, {C::Client});
    Bg::Reset(&journal, {C::Client});
    systems.CreateSystem<Raid>();
    systems.CreateSystem<Arena>();
    systems.CreateSystem<Bg>();
    // Equal trigger lists give one group object, not two groups with equal members.
    EXPECT_EQ(systems.GetSystem<Raid>()->GetGroup(), systems.GetSystem<Bg>()->GetGroup());
    entities.CreateEntity()->AddComponent<ClientComponent>();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"s41+0", "s40+0", "s31+0"}));
}

TEST_F(SystemsTest, AGroupIsKeyedByItsExactListNotByTheListHash) {
    // (Team, Client) and (Info, Player) share the hash 1024 x 3 - 2.
    const std::vector<C> first{C::Team, C::Client};
    const std::vector<C> second{C::Info, C::Player};
    // The collision is the point of the test; if the hash changed so that these lists differ, the
    // checks below would prove nothing.
    ASSERT_EQ(EntityFilter::GetHashCode(first), EntityFilter::GetHashCode(second));
    EntityGroup& a = contexts.GetGroup(first);
    EntityGroup& b = contexts.GetGroup(second);
    EXPECT_NE(&a, &b);
    EXPECT_EQ(&contexts.GetGroup(first), &a);
    Entity* e = entities.CreateEntity();
    e->AddComponent<InfoComponent>();
    e->AddComponent<PlayerComponent>();
    // With groups found by hash alone, the second list would have been given group `a`, and this
    // entity, which has neither Team nor Client, would be judged by the wrong list.
    EXPECT_FALSE(a.Contains(*e));
    EXPECT_TRUE(b.Contains(*e));
}

TEST_F(SystemsTest, ASystemMadeDuringPlayHearsOfTheEntitiesAlreadyThere) {
    Entity* p1 = entities.CreateEntity();
    Entity* p2 = entities.CreateEntity();
    // Attached to the second entity first, so that attachment order (1, 0) differs from creation
    // order (0, 1) and the seeding order can be told apart.
    p2->AddComponent<PlayerComponent>();
    p1->AddComponent<PlayerComponent>();
    using Clear = ProbeSystem<S::StageClear>;
    Clear::Reset(&journal, {C::Player});
    systems.CreateSystem<Clear>();
    // The group is seeded from the Player components in the order they were attached.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"s35+1", "s35+0"}));
    // The present system is returned without a second Initialize, so its entities are not
    // announced again either.
    systems.CreateSystem<Clear>();
    EXPECT_EQ(Clear::initializeCount, 1) << "a second create returns the present system";
}

TEST_F(SystemsTest, AGroupMadeAfterRemovalsIsSeededInAttachmentOrderWithoutTheRemoved) {
    std::vector<Entity*> made;
    for (int i = 0; i < 8; ++i) made.push_back(entities.CreateEntity());
    // Attached in the order 7, 6, ..., 0; then a few removals leave holes in the kind list, one re-attach goes last.
    for (int i = 7; i >= 0; --i) made[static_cast<size_t>(i)]->AddComponent<PlayerComponent>();
    made[5]->RemoveComponent<PlayerComponent>();
    made[2]->RemoveComponent<PlayerComponent>();
    made[6]->RemoveComponent<PlayerComponent>();
    made[6]->AddComponent<PlayerComponent>();
    const Components& index = contexts.GetComponents();
    // Ensures the group is really built over a list with holes; had the removals been closed up at
    // once, the case under test would not arise.
    EXPECT_GT(index.HoleCount(C::Player), 0u) << "the removals are not closed up yet";
    using Clear = ProbeSystem<S::StageClear>;
    Clear::Reset(&journal, {C::Player});
    systems.CreateSystem<Clear>();
    // 7, 6, 5, 4, 3, 2, 1, 0 without 5, 2 and 6 leaves 7, 4, 3, 1, 0, and the re-attached 6 goes
    // to the end.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"s35+7", "s35+4", "s35+3", "s35+1", "s35+0", "s35+6"}));
    // Eight attached, three removed, one attached again: 8 - 3 + 1 = 6.
    EXPECT_EQ(index.FindComponentList(C::Player).size(), 6u);
    EXPECT_EQ(index.HoleCount(C::Player), 0u);
}

TEST_F(SystemsTest, ATickRunsSlotsInAscendingOrderAndHigherSlotsMadeMidTickRunAtOnce) {
    using Raid = ProbeSystem<S::Raid>;
    using Machine = ProbeSystem<S::StateMachine>;
    using Fail = ProbeSystem<S::StageFail>;
    using Life = ProbeSystem<S::LifeTime>;
    using Effect = ProbeSystem<S::EffectActive>;
    // Empty trigger lists keep joins and leaves out of the journal, so it holds ticks alone.
    Raid::Reset(&journal, {});
    Machine::Reset(&journal, {});
    Fail::Reset(&journal, {});
    Life::Reset(&journal, {});
    Effect::Reset(&journal, {});
    systems.CreateSystem<Raid>();
    systems.CreateSystem<Effect>();
    systems.CreateSystem<Machine>();
    // Slot 19 makes slot 36 (runs this tick) and slot 1 (runs from the next tick).
    Effect::onExecute = [&] {
        systems.CreateSystem<Fail>();
        systems.CreateSystem<Life>();
    };
    systems.Update();
    // Creation order was 41, 19, 0, yet the tick goes by slot. Slot 36 lies ahead of 19 and is
    // still reached; slot 1 is already behind and waits.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"s0:tick", "s19:tick", "s36:tick", "s41:tick"}));
    journal.lines.clear();
    // Keeps slot 19 from asking for both systems again, so the second tick shows nothing but the
    // slots already present.
    Effect::onExecute = nullptr;
    systems.Update();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"s0:tick", "s1:tick", "s19:tick", "s36:tick", "s41:tick"}));
}

TEST_F(SystemsTest, ASystemDestroyedOrThrowingDuringATickDoesNotStopTheTick) {
    using Machine = ProbeSystem<S::StateMachine>;
    using Effect = ProbeSystem<S::EffectActive>;
    using Raid = ProbeSystem<S::Raid>;
    Machine::Reset(&journal, {});
    Effect::Reset(&journal, {});
    Raid::Reset(&journal, {});
    systems.CreateSystem<Machine>();
    systems.CreateSystem<Effect>();
    systems.CreateSystem<Raid>();
    // Slot 0 destroys slot 19 before its turn; slot 19 of the next tick is gone; slot 41 throws.
    Machine::onExecute = [&] { systems.DestroySystem(S::EffectActive); };
    // The probe writes its tick line before calling onExecute, which is why "s41:tick" appears
    // below although the call throws.
    Raid::onExecute = [] { throw std::runtime_error("no such row"); };
    systems.Update();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"s0:tick", "s41:tick"}));
    // The exception does not leave Update; its message ends up in the log.
    EXPECT_TRUE(log.Contains("no such row"));
    // Slot 0 destroying itself mid-tick is safe too.
    Machine::onExecute = [&] { systems.DestroySystem(S::StateMachine); };
    // Slot 41 still throws in this tick as well, so the self-removal is tried together with a
    // failing system.
    systems.Update();
    EXPECT_EQ(systems.GetSystem(S::StateMachine), nullptr);
}

TEST_F(SystemsTest, AnEmptyTriggerListHearsOfNoEntityButStillTicks) {
    using Damage = ProbeSystem<S::Damage>;
    Damage::Reset(&journal, {});
    auto& damage = systems.CreateSystem<Damage>();
    Entity* e = entities.CreateEntity();
    e->AddComponent<InfoComponent>();
    e->AddComponent<TeamComponent>();
    systems.Update();
    // Each entity trivially carries all of an empty list, so a plain "has all kinds" test would
    // admit everyone; an empty list must mean nobody.
    EXPECT_TRUE(damage.GetEntities().empty());
    EXPECT_EQ(journal.lines, std::vector<std::string>{"s22:tick"});
}

TEST_F(SystemsTest, AStageClassQueryFindsTheDerivedTownSystem) {
    systems.CreateSystem<TownBgSystem>();
    EXPECT_NE(systems.GetSystem<StageBgSystem>(), nullptr);
    // The search by class alone and the one that names the slot must reach the same object.
    EXPECT_EQ(systems.GetSystem<StageBgSystem>(), systems.GetSystem<StageBgSystem>(S::StageBg));
    EXPECT_EQ(&systems.CreateSystem<StageBgSystem>(), systems.GetSystem<TownBgSystem>())
        << "the present derived system answers a create of its base";
    // Destroying through the base class removes the derived system that holds the slot.
    systems.DestroySystem<StageBgSystem>();
    EXPECT_FALSE(systems.HasSystem<TownBgSystem>());
}

TEST_F(SystemsTest, ClearingASystemHandsItsEntitiesToItsRemovalAndADestroyedOneHearsNoMore) {
    using Bg = ProbeSystem<S::StageBg>;
    Bg::Reset(&journal, {C::Client});
    systems.CreateSystem<Bg>();
    Entity* a = entities.CreateEntity();
    Entity* b = entities.CreateEntity();
    a->AddComponent<ClientComponent>();
    b->AddComponent<ClientComponent>();
    // Drops the two join lines, leaving only what the destroy reports.
    journal.lines.clear();
    systems.DestroySystem(S::StageBg);
    // The entities are handed over last joined first.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"s31-1", "s31-0"}));
    journal.lines.clear();
    // A client joining after the destroy must not reach the old system through a group that still
    // remembers it.
    entities.CreateEntity()->AddComponent<ClientComponent>();
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(SystemsTest, AGroupAndItsSystemKeepTheMembersInJoinOrderThroughLeavesAndRejoinsInAnyOrder) {
    using Bg = ProbeSystem<S::StageBg>;
    // No journal is needed here: the member lists themselves are compared.
    Bg::Reset(nullptr, {C::Hp});
    systems.CreateSystem<Bg>();
    const Bg* bg = systems.GetSystem<Bg>();
    ASSERT_NE(bg, nullptr);
    // Asking with the system's own list returns the group the system already uses, not a new one.
    const EntityGroup& group = contexts.GetGroup(std::vector<C>{C::Hp});
    std::vector<Entity*> es;
    for (int i = 0; i < 6; ++i) es.push_back(entities.CreateEntity());
    std::vector<Entity*> expected;
    // Each step toggles one entity: a join goes last, a leave keeps the others in order. Members leave from the
    // front, the middle and the back, and rejoin.
    const size_t steps[] = {3, 0, 5, 1, 4, 2, 0, 2, 0, 3, 4, 3, 2, 1, 5, 2, 4, 1, 4, 0, 3, 0};
    // The first six steps join everyone as 3, 0, 5, 1, 4, 2. Then 0 leaves, 2 leaves and 0
    // rejoins, giving 3, 5, 1, 4, 0; the next step takes 3 from the front.
    for (size_t s = 0; s < std::size(steps); ++s) {
        Entity* e = es[steps[s]];
        if (e->HasComponent<HpComponent>()) {
            e->RemoveComponent<HpComponent>();
            // The plain vector is the model: erase closes the gap without reordering, which the
            // group and the system must match.
            expected.erase(std::find(expected.begin(), expected.end(), e));
        } else {
            e->AddComponent<HpComponent>();
            expected.push_back(e);
        }
        // Stops at the first mismatch, since later steps build on this state and would only repeat
        // the failure.
        ASSERT_EQ(group.GetEntities(), expected) << "step " << s;
        ASSERT_EQ(bg->GetEntities(), expected) << "step " << s;
    }
}

TEST_F(SystemsTest, ASystemWhoseListNoLongerFollowsItsGroupLosesOnlyTheEntityThatLeft) {
    using Bg = ProbeSystem<S::StageBg>;
    Bg::Reset(&journal, {C::Client});
    systems.CreateSystem<Bg>();
    Bg* bg = systems.GetSystem<Bg>();
    ASSERT_NE(bg, nullptr);
    std::vector<Entity*> first;
    for (int i = 0; i < 5; ++i) {
        first.push_back(entities.CreateEntity());
        first.back()->AddComponent<ClientComponent>();
    }
    // A clear empties the system's list and keeps its group: the two lists part ways.
    bg->Clear();
    Entity* d = entities.CreateEntity();
    Entity* f = entities.CreateEntity();
    d->AddComponent<ClientComponent>();
    f->AddComponent<ClientComponent>();
    // The group still holds all seven entities, the five from `first` followed by d and f, while
    // the system knows only the last two.
    ASSERT_EQ(bg->GetEntities(), (std::vector<Entity*>{d, f}));
    // It stood second in the group, where the system's list holds another entity.
    first[1]->RemoveComponent<ClientComponent>();
    EXPECT_EQ(bg->GetEntities(), (std::vector<Entity*>{d, f}));
    // The same trap at position 0, where the system's list has d.
    first[0]->RemoveComponent<ClientComponent>();
    EXPECT_EQ(bg->GetEntities(), (std::vector<Entity*>{d, f}));
    // f is last in both lists but at different positions, 4 in the group and 1 in the system, so
    // it has to be found by identity.
    f->RemoveComponent<ClientComponent>();
    EXPECT_EQ(bg->GetEntities(), std::vector<Entity*>{d});
}

TEST_F(SystemsTest, GroupMembershipFollowsTheWholeListThroughAddsAndRemovesPastTheFirst64Groups) {
    // Every single kind, ordered pair and ordered triple of six kinds: well past the 64 groups that get a mask bit,
    // so both the masked and the unmasked membership tests are checked against the definition.
    const C kinds[] = {C::Info, C::Team, C::Client, C::Player, C::Hp, C::Mp};
    std::vector<std::vector<C>> lists;
    // Yields 6 singles, 6 x 5 = 30 pairs and 6 x 5 x 4 = 120 triples, 156 lists in all. Order
    // counts, so {a, b} and {b, a} are separate groups with the same members.
    for (C a : kinds) {
        lists.push_back({a});
        for (C b : kinds) {
            if (b == a) continue;
            lists.push_back({a, b});
            for (C c : kinds)
                if (c != a && c != b) lists.push_back({a, b, c});
        }
    }
    std::vector<EntityGroup*> groups;
    // The pointers are kept while more groups are made, so the test depends on a group staying at
    // its address.
    for (const auto& list : lists) groups.push_back(&contexts.GetGroup(list));
    ASSERT_GT(groups.size(), 64u);

    Entity* es[] = {entities.CreateEntity(), entities.CreateEntity()};
    // Adding and removing take the component type as a template argument, so a kind known only at
    // run time needs a switch. The add is cast to void because both arms of the conditional must
    // have the same type as the void removal.
    const auto toggle = [](Entity& e, C kind) {
        const bool had = e.HasComponent(kind);
        switch (kind) {
        case C::Info: had ? e.RemoveComponent<InfoComponent>() : (void)e.AddComponent<InfoComponent>(); break;
        case C::Team: had ? e.RemoveComponent<TeamComponent>() : (void)e.AddComponent<TeamComponent>(); break;
        case C::Client: had ? e.RemoveComponent<ClientComponent>() : (void)e.AddComponent<ClientComponent>(); break;
        case C::Player: had ? e.RemoveComponent<PlayerComponent>() : (void)e.AddComponent<PlayerComponent>(); break;
        case C::Hp: had ? e.RemoveComponent<HpComponent>() : (void)e.AddComponent<HpComponent>(); break;
        // Stands for Mp, the one entry of `kinds` without a case of its own; a kind added to that
        // array needs its own case here.
        default: had ? e.RemoveComponent<MpComponent>() : (void)e.AddComponent<MpComponent>(); break;
        }
    };
    // Adds and removes in mixed orders on two entities, so a group sees joins, leaves and rejoins.
    const struct {
        int entity;
        C kind;
    } steps[] = {{0, C::Hp},   {0, C::Info}, {1, C::Mp},     {0, C::Team}, {1, C::Team}, {0, C::Mp},
                 {1, C::Info}, {0, C::Info}, {0, C::Client}, {1, C::Hp},   {0, C::Hp},   {1, C::Player},
                 {0, C::Info}, {1, C::Mp},   {0, C::Player}, {1, C::Team}, {0, C::Team}, {1, C::Mp}};
    // After each single change all groups are checked for both entities, so a group that wrongly
    // reacts to an unrelated kind, or to the other entity, is caught at the step that caused it.
    for (size_t s = 0; s < std::size(steps); ++s) {
        toggle(*es[steps[s].entity], steps[s].kind);
        for (size_t g = 0; g < groups.size(); ++g)
            for (Entity* e : es)
                ASSERT_EQ(groups[g]->Contains(*e), e->HasComponents(lists[g])) << "step " << s << ", group " << g;
    }
    // Entity 0 ends with Info, Client, Player and Mp, so it is in 4 + 12 + 24 = 40 groups and must
    // leave them all. Its pointer is only compared afterwards, never followed.
    entities.DestroyEntity(es[0]->Guid());
    for (EntityGroup* group : groups)
        for (Entity* member : group->GetEntities()) EXPECT_NE(member, es[0]);
}

/// A probe that names its slot as the game's systems do, so a world can make it ahead.
template <EntitySystemIds Id>
class SlotProbe : public ProbeSystem<Id> {
public:
    static constexpr EntitySystemIds SystemId = Id;
};

TEST_F(SystemsTest, APreparedSystemStaysOutOfItsSlotAndJoinsItsGroupOnlyWhenCreated) {
    using Clear = SlotProbe<S::StageClear>;
    using Fail = SlotProbe<S::StageFail>;
    Clear::Reset(&journal, {C::Player});
    Fail::Reset(&journal, {C::Player});
    entities.CreateEntity()->AddComponent<PlayerComponent>();
    // Makes the group, with entity 0 in it, before the prepare; a prepared system that hooked
    // itself in early would then be heard in the journal.
    contexts.GetGroup(std::vector<C>{C::Player});
    systems.Prepare<Clear>(4);
    EXPECT_EQ(systems.GetSystem<Clear>(), nullptr);
    // Preparing builds the object but must not run Initialize; that waits for CreateSystem.
    EXPECT_EQ(Clear::initializeCount, 0);
    EXPECT_TRUE(journal.lines.empty()) << "a prepared system hears of nothing";
    systems.Update();
    EXPECT_TRUE(journal.lines.empty()) << "nor ticks";

    // Made after the fail, it hears after it, as a system made then for the first time would.
    systems.CreateSystem<Fail>();
    Clear& clear = systems.CreateSystem<Clear>();
    EXPECT_EQ(systems.GetSystem<Clear>(), &clear);
    EXPECT_EQ(Clear::initializeCount, 1);
    // Each system is told of entity 0 when it is created, Fail first. Had Clear joined the group
    // when it was prepared, the order would be reversed.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"s36+0", "s35+0"}));
    entities.CreateEntity()->AddComponent<PlayerComponent>();
    // The hearing order also holds for entities that come later: Fail, then Clear, against the
    // order of their slots.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"s36+0", "s35+0", "s36+1", "s35+1"}));
    EXPECT_EQ(&systems.CreateSystem<Clear>(), &clear) << "asked again, the present one";
    EXPECT_EQ(Clear::initializeCount, 1);
}

TEST_F(SystemsTest, APreparedSystemOfADerivedClassDoesNotAnswerForItsBase) {
    using Clear = SlotProbe<S::StageClear>;
    // Inherits SystemId, so it shares the slot of its base and could be mistaken for it if
    // prepared systems were looked up by slot alone.
    class LoudClear final : public Clear {};
    Clear::Reset(&journal, {C::Player});
    systems.Prepare<LoudClear>(1);
    Clear& made = systems.CreateSystem<Clear>();
    // Unlike a derived system already in its slot, which answers a create of its base, one that is
    // merely prepared must be passed over.
    EXPECT_EQ(dynamic_cast<LoudClear*>(&made), nullptr);
}

} // namespace
