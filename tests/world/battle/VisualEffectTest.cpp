// Visual effects: items placed after their delay (shortened by speed), at the owner's socket bone with its offset
// or at its position, never mirroring when told so, sounds that cannot play ending at once, particle effects, loops
// and groups that end, and a missing owner ending the creation.
#include <gtest/gtest.h>

#include "data/tables/Tables.h"
#include "engine/anim/Skeleton.h"
#include "tests/support/CostumeWorldSupport.h"
#include "tests/support/LogCapture.h"
#include "world/battle/ProjectileStates.h"
#include "world/battle/VisualEffectContext.h"
#include "world/battle/VisualEffectStates.h"
#include "world/ecs/StateComponent.h"
#include "world/ecs/StateMachineSystem.h"
#include "world/entity/InfoComponent.h"

namespace {

using ItemRow = VisualEffectItemTable_VisualEffectItemData;
using GroupRow = VisualEffectGroupTable_VisualEffectGroupData;

// The row describes a world-space effect that belongs to its owner and turns with it. A test then
// changes just the fields it is about; fields not set here, such as the delay, the socket and the
// offsets, keep the row type's defaults.
ItemRow Item(int32_t idx) {
    ItemRow row;
    row.idx = idx;
    row.resource_type = RESOURCE_TYPE::EFFECT;
    row.play_type = PLAY_TYPE::CLAMP;
    row.is_direction = YES_NO_TYPE::YES;
    row.is_surbordinate = YES_NO_TYPE::YES;
    row.coordinate_type = COORDINATE_TYPE::WORLD;
    return row;
}

// The usual path is Rows for the tables, Owner for the character, CreateVisualEffectGroup for the
// group with its items, then Tick until the delays have run out. An item exists as an entity from
// the moment its group is made, but it gets its TransformComponent when it is placed, so the
// presence of that component is what "placed" means in these tests.
class VisualEffects : public costume_world::CostumeWorldTest {
protected:
    void SetUp() override {
        CostumeWorldTest::SetUp();
        // The items live by their StateComponent, so the update needs this system to step their
        // states. It is added after the base set-up, which provides the contexts.
        contexts->GetSystems().CreateSystem<StateMachineSystem>();
    }
    /// The tables' rows replaced by the test's own (the loaded tables are otherwise read-only).
    static void Rows(std::vector<ItemRow> items, std::vector<GroupRow> groups) {
        // Both tables are replaced in one call, so the item numbers named by the group rows have
        // to be among the items passed here. Rows from an earlier call are not merged in.
        const_cast<VisualEffectItemTable*>(TableManager::Instance().VisualEffectItemTableData())->SetRows(std::move(items));
        const_cast<VisualEffectGroupTable*>(TableManager::Instance().VisualEffectGroupTableData())->SetRows(std::move(groups));
    }
    // The duration is left at its default, which gives a group that lasts one second; a test that
    // needs another length sets duration_ratio on the returned row.
    static GroupRow Group(int32_t idx, std::vector<int32_t> items) {
        GroupRow g;
        g.idx = idx;
        g.items = std::move(items);
        return g;
    }
    Entity* Owner(int32_t x, DIRECTION_TYPE facing) {
        Entity* e = MakeCharacter(costume_world::SampleSkeleton("player_fighter"));
        auto* t = e->GetComponent<TransformComponent>();
        t->Initialize({x, 0});
        t->SetDirection(facing);
        return e;
    }
    // One step of the battle clock, 30 of which make a second. Delayed actions run before the
    // systems, so an item whose delay ends in this step is already placed when the systems update
    // and when the test looks at it afterwards.
    void Tick() {
        DelayActionManager::Instance().Execute();
        contexts->GetSystems().Update();
    }
    VisualEffectContext& Effects() { return contexts->VisualEffect(); }
    // The children stand in the order of the group row's item list, so index 1 of a row with {1,
    // 2} is item 2. The group must still exist, and an index past its children throws from at().
    // An item that has already ended is looked up as null.
    Entity* ItemOf(Entity* group, size_t i = 0) {
        return contexts->GetEntities().FindEntity(group->GetComponent<InfoComponent>()->ChildGuids.at(i));
    }
    /// Ticks until the item has its transform; the tick count, or -1 after `limit`.
    int TicksUntilPlaced(Entity* item, int limit = 100) {
        for (int t = 1; t <= limit; ++t) {
            Tick();
            if (item->GetComponent<TransformComponent>()) return t;
        }
        return -1;
    }
};

TEST_F(VisualEffects, TheDelayIsShortenedBySpeed) {
    ItemRow item = Item(1);
    // 5000 ratio units are half a second, 15 ticks at the normal speed of 10000. At 20000 the wait
    // is halved to 7.5 ticks and the fraction is dropped, which gives the 7 expected below.
    item.delay_ratio = 5000;
    Rows({item}, {Group(1, {1})});
    Entity* owner = Owner(100, DIRECTION_TYPE::RIGHT);
    EXPECT_EQ(TicksUntilPlaced(ItemOf(Effects().CreateVisualEffectGroup(1, owner->Guid(), 10000))), 15);
    EXPECT_EQ(TicksUntilPlaced(ItemOf(Effects().CreateVisualEffectGroup(1, owner->Guid(), 20000))), 7);
}

TEST_F(VisualEffects, ItemsStandAtTheSocketWithTheOffsetOrAtTheOwner) {
    ItemRow atSocket = Item(1);
    atSocket.socket_to_attach = "socket_head";
    atSocket.offset_x = 30;
    atSocket.offset_y = 40;
    // The copy keeps the offset of 30 and 40 on purpose: with a bone that is not found, the
    // expected position shows that the offset is dropped together with the socket and not added to
    // the owner's position.
    ItemRow missing = atSocket;
    missing.idx = 2;
    missing.socket_to_attach = "no_such_bone";
    Rows({atSocket, missing}, {Group(1, {1, 2})});
    Entity* owner = Owner(500, DIRECTION_TYPE::RIGHT);
    // The owner's scene object stands where its transform is, as the render pass would put it.
    owner->GetComponent<RenderComponent>()->SetPosition(Vector2Int{500, 0});
    // The bone's point is worked out from the scene object and the skeleton's world transform, not
    // from the TransformComponent. Both have to be up to date before the group is made, or the
    // socket would be measured from a stale pose.
    SkeletonOf(*owner).UpdateWorldTransform();
    Entity* group = Effects().CreateVisualEffectGroup(1, owner->Guid(), 10000);
    Tick();
    const engine::Bone* bone = SkeletonOf(*owner).FindBone("socket_head");
    ASSERT_NE(bone, nullptr);
    // The socket is computed here with the same helper and rounding as in the game, so the test
    // checks the choice of bone and the added offset without fixing the sample skeleton's
    // coordinates.
    const Vector2Int socket = SkeletonController::GetBonePoint(*owner, *bone);
    EXPECT_EQ(ItemOf(group, 0)->GetComponent<TransformComponent>()->Position(), (socket + Vector2Int{30, 40}));
    EXPECT_EQ(ItemOf(group, 1)->GetComponent<TransformComponent>()->Position(), (Vector2Int{500, 0}))
        << "a bone the owner lacks: its position, without the offset";
}

TEST_F(VisualEffects, SubordinateItemsTakeTheOwnersFacingUnlessTheyHaveNone) {
    ItemRow turning = Item(1);
    ItemRow fixed = Item(2);
    fixed.is_direction = YES_NO_TYPE::NO;
    Rows({turning, fixed}, {Group(1, {1, 2})});
    // The owner faces left because an item that takes no facing stays at RIGHT. With an owner
    // facing right, both items would look the same and the test could not tell them apart.
    Entity* owner = Owner(0, DIRECTION_TYPE::LEFT);
    Entity* group = Effects().CreateVisualEffectGroup(1, owner->Guid(), 10000);
    Tick();
    EXPECT_EQ(ItemOf(group, 0)->GetComponent<TransformComponent>()->Direction(), DIRECTION_TYPE::LEFT);
    EXPECT_EQ(ItemOf(group, 1)->GetComponent<TransformComponent>()->Direction(), DIRECTION_TYPE::RIGHT);
}

TEST_F(VisualEffects, ParticlesAndSilentSoundsEndAndTheGroupGoesWithItsLastItem) {
    ItemRow particle = Item(1);
    particle.duration_ratio = 10000; // one second
    ItemRow sound = Item(2);
    sound.resource_type = RESOURCE_TYPE::AUDIO;
    sound.file_name = "no_such_sound";
    Rows({particle, sound}, {Group(1, {1, 2})});
    Entity* owner = Owner(0, DIRECTION_TYPE::RIGHT);
    Entity* group = Effects().CreateVisualEffectGroup(1, owner->Guid(), 10000);
    // Guids are kept instead of pointers because both entities are expected to be gone when they
    // are looked up again.
    const uint32_t groupGuid = group->Guid();
    const uint32_t soundGuid = group->GetComponent<InfoComponent>()->ChildGuids.at(1);
    EXPECT_EQ(Effects().Effects().size(), 2u);
    // Five ticks are far less than the particle's 30, so the sound item ends here through having
    // nothing to play and not through a duration, while the group still waits for the particle.
    for (int t = 0; t < 5; ++t) Tick();
    EXPECT_EQ(contexts->GetEntities().FindEntity(soundGuid), nullptr) << "nothing played: the sound item ended";
    // Together with the first five this makes 45 ticks, past the particle's 30. The last item then
    // leaves the effect list, and the group entity has to go with it.
    for (int t = 0; t < 40; ++t) Tick();
    EXPECT_TRUE(Effects().Effects().empty());
    EXPECT_EQ(contexts->GetEntities().FindEntity(groupGuid), nullptr);
}

TEST_F(VisualEffects, ALoopThatPlaysEndsAfterItsGroupsDuration) {
    ItemRow loop = Item(1);
    loop.resource_type = RESOURCE_TYPE::AUDIO;
    loop.play_type = PLAY_TYPE::LOOP;
    loop.file_name = "fx_cast"; // a clip of the sample content, so the loop really plays
    loop.duration_ratio = 5;    // played again every 6 updates
    ItemRow other = loop; // another clip: a loop of the same name is not started twice within 0.1 s
    other.idx = 2;
    other.file_name = "item_get";
    GroupRow group = Group(1, {1});
    // 20000 is 60 ticks, against 30 for the untimed group. The checks fall at 20 ticks (both
    // alive), 40 (just the timed one) and 70 (neither), so each lies at least ten ticks away from
    // an ending.
    group.duration_ratio = 20000; // two seconds
    GroupRow untimed = Group(2, {2});
    Rows({loop, other}, {group, untimed});
    Entity* owner = Owner(0, DIRECTION_TYPE::RIGHT);
    const uint32_t timedGuid = Effects().CreateVisualEffectGroup(1, owner->Guid(), 10000)->Guid();
    const uint32_t untimedGuid = Effects().CreateVisualEffectGroup(2, owner->Guid(), 10000)->Guid();
    for (int t = 0; t < 20; ++t) Tick();
    // A loop whose clip cannot play would end at once, and the later checks for a missing group
    // would then pass for the wrong reason. This stops the test in that case.
    ASSERT_EQ(Effects().Effects().size(), 2u) << "both loops play";
    for (int t = 0; t < 20; ++t) Tick();
    EXPECT_EQ(contexts->GetEntities().FindEntity(untimedGuid), nullptr) << "a group without a duration: one second";
    EXPECT_NE(contexts->GetEntities().FindEntity(timedGuid), nullptr);
    for (int t = 0; t < 30; ++t) Tick();
    EXPECT_TRUE(Effects().Effects().empty());
    EXPECT_EQ(contexts->GetEntities().FindEntity(timedGuid), nullptr) << "the group goes with its loop";
}

TEST_F(VisualEffects, AnOwnerGoneDuringTheDelayLeavesTheItemWhereItStood) {
    ItemRow item = Item(1);
    // 3334 * 30 / 10000 is 10.002, which drops to 10. With 3333 the result would be 9.999 and the
    // wait just 9 ticks.
    item.delay_ratio = 3334; // 10 ticks
    Rows({item}, {Group(1, {1})});
    Entity* owner = Owner(700, DIRECTION_TYPE::LEFT);
    Entity* effect = ItemOf(Effects().CreateVisualEffectGroup(1, owner->Guid(), 10000));
    // The owner goes before the first tick, so its position and facing can come from nowhere but
    // what was noted when the item was made. The item itself must outlive its owner.
    contexts->GetEntities().DestroyEntity(owner->Guid());
    // An assertion that stops the test, because an item that was never placed gives -1 and has no
    // transform for the lines below to read.
    ASSERT_EQ(TicksUntilPlaced(effect), 10);
    EXPECT_EQ(effect->GetComponent<TransformComponent>()->Position(), (Vector2Int{700, 0}));
    EXPECT_EQ(effect->GetComponent<TransformComponent>()->Direction(), DIRECTION_TYPE::LEFT);
}

TEST_F(VisualEffects, ItemsWaitingSideBySideEachKeepTheirOwnOwnersPlace) {
    // Each owner has its own x, and both speeds are used with both facings. A mix-up between
    // waiting items, for example handing out the noted places in order of creation, would
    // therefore show as a wrong position.
    ItemRow slow = Item(1), fast = Item(2);
    slow.delay_ratio = 3334; // 10 ticks
    fast.delay_ratio = 1000; // 3 ticks
    Rows({slow, fast}, {Group(1, {1}), Group(2, {2})});
    // Made slow, fast, slow, fast: the fast ones are placed first, out of the order they were made in.
    const struct {
        int32_t group, x;
        DIRECTION_TYPE facing;
    } made[] = {{1, 100, DIRECTION_TYPE::LEFT},
                {2, 200, DIRECTION_TYPE::RIGHT},
                {1, 300, DIRECTION_TYPE::RIGHT},
                {2, 400, DIRECTION_TYPE::LEFT}};
    std::vector<Entity*> items;
    for (const auto& m : made) {
        Entity* owner = Owner(m.x, m.facing);
        items.push_back(ItemOf(Effects().CreateVisualEffectGroup(m.group, owner->Guid(), 10000)));
        // The owner is removed as soon as its item waits, so no later look at a living owner can
        // hide a place that was stored for the wrong item.
        contexts->GetEntities().DestroyEntity(owner->Guid());
    }
    // Each is read on the tick it is placed (an item may end soon after).
    std::vector<int> placedAt(items.size(), -1);
    for (int t = 1; t <= 10; ++t) {
        Tick();
        for (size_t i = 0; i < items.size(); ++i) {
            const auto* placed = items[i]->GetComponent<TransformComponent>();
            // An item counts once, on the first tick where it has a transform; -1 marks the ones
            // still waiting.
            if (placedAt[i] >= 0 || !placed) continue;
            placedAt[i] = t;
            EXPECT_EQ(placed->Position(), (Vector2Int{made[i].x, 0})) << "item " << i;
            EXPECT_EQ(placed->Direction(), made[i].facing) << "item " << i;
        }
    }
    // Besides the ticks, this proves that the position checks in the loop ran for all four items:
    // one that was never placed would have stayed at -1.
    EXPECT_EQ(placedAt, (std::vector<int>{10, 3, 10, 3}));
}

TEST_F(VisualEffects, AMissingOwnerEndsTheCreation) {
    ItemRow item = Item(1);
    // Even an item that does not belong to its owner needs one when it is made, so the creation
    // must fail here too. No entity has the guid 4242.
    item.is_surbordinate = YES_NO_TYPE::NO;
    Rows({item}, {Group(1, {1})});
    LogCapture log;
    EXPECT_ANY_THROW(Effects().CreateVisualEffectGroup(1, 4242, 10000));
    EXPECT_TRUE(log.Contains("Not Exist OwnerEntity From CreateEffect"));
    EXPECT_ANY_THROW(Effects().CreateVisualEffectGroup(99, 4242, 10000)) << "a missing group row";
}

} // namespace

namespace {

// Scene-object and sound items alike carry a flight in their BEGIN slot, and none of them ever runs it.
TEST_F(VisualEffects, TheBeginSlotHoldsAFlightThatNoItemEnters) {
    ItemRow effect = Item(1);
    ItemRow sound = Item(2);
    sound.resource_type = RESOURCE_TYPE::AUDIO;
    sound.file_name = "no_such_sound";
    Rows({effect, sound}, {Group(1, {1, 2})});
    Entity* owner = Owner(0, DIRECTION_TYPE::RIGHT);
    Entity* group = Effects().CreateVisualEffectGroup(1, owner->Guid(), 10000);
    Tick();
    // States are looked up by number in the StateComponent, so the enum value is turned into that
    // number once and used for both the slot check and the current-state check.
    constexpr int32_t begin = static_cast<int32_t>(VISUAL_EFFECT_STATE_TYPE::BEGIN);
    for (size_t i = 0; i < 2; ++i) {
        const auto* states = ItemOf(group, i)->GetComponent<StateComponent>();
        ASSERT_NE(states, nullptr) << i;
        EXPECT_NE(dynamic_cast<ProjectileMoveState*>(states->FindState(begin)), nullptr) << i;
    }
    // The item is looked up by guid after each tick because it ends within these 40 ticks or may
    // do so, and a pointer kept from before would then point at a destroyed entity. Reaching the
    // end early is fine: the loop stops there.
    const uint32_t effectGuid = ItemOf(group, 0)->Guid();
    for (int t = 0; t < 40; ++t) {
        Tick();
        const Entity* item = contexts->GetEntities().FindEntity(effectGuid);
        if (!item) break;
        if (const auto* states = item->GetComponent<StateComponent>()) {
            EXPECT_NE(states->CurrentState, begin) << t;
        }
    }
}

} // namespace
