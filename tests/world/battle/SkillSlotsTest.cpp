// Skill slots and skill instances: first-wins slots, running cooldowns kept, the registry by activation and its
// teardown.
#include <gtest/gtest.h>

#include <vector>

#include "records/NetProgressData.h"
#include "tests/support/LogCapture.h"
#include "world/battle/BaseBuff.h"
#include "world/battle/GameUtil.h"
#include "world/battle/ProjectileContext.h"
#include "world/battle/Skill.h"
#include "world/battle/SkillContext.h"
#include "world/battle/SkillHandlerComponent.h"
#include "world/driver/WorldContexts.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/entity/InfoComponent.h"

namespace {

using Cooldown = SkillHandlerComponent::CooldownInfo;

// Fixture for tests that drive SkillHandlerComponent and the SkillContext registry directly, with
// no system ticking. Members are initialised in declaration order, so contexts has to stay first:
// actor is created from it and slots is added to actor. The two raw pointers are only borrowed and
// are never deleted here.
class SkillSlotsTest : public ::testing::Test {
protected:
    WorldContexts contexts;
    Entity* actor = contexts.GetEntities().CreateEntity();
    SkillHandlerComponent* slots = actor->AddComponent<SkillHandlerComponent>();
};

// Both lists are first-wins, by skill index. Adding skill 10 at level 9 after level 3 changes
// nothing, so the slots read {10, 3}, {11, 1} in the order they were added.
TEST_F(SkillSlotsTest, TheFirstLevelOfASkillWinsAndARunningCooldownIsNeverRestarted) {
    slots->AddActiveSkill(10, 3);
    slots->AddActiveSkill(10, 9);
    slots->AddActiveSkill(11, 1);
    EXPECT_EQ(slots->ActiveSkills, (std::vector<SkillHandlerComponent::SkillInfo>{{10, 3}, {11, 1}}));

    EXPECT_EQ(slots->AddSkillCooldown(10, 30), Cooldown(10, 30));
    // The stored record is advanced by hand, as no system runs here. The expected value gets the
    // same single tick, so the comparison covers the progress made as well as the length of 30.
    slots->CooldownInfos[0].AddTick();
    Cooldown running(10, 30);
    running.AddTick();
    EXPECT_EQ(slots->AddSkillCooldown(10, 90), running) << "29 of 30 ticks left, not 90";
    EXPECT_EQ(slots->CooldownInfos.size(), 1u);
    EXPECT_TRUE(slots->IsCooldown(10));
}

TEST_F(SkillSlotsTest, CooldownAndToggleRecordsAreFoundByTheirSkill) {
    // A missing cooldown comes back as a default record and not as a null, so IsCooldown is the
    // call that tells whether one runs.
    EXPECT_EQ(slots->GetCooldownInfo(7), Cooldown{}) << "an all-zero record when none runs";
    EXPECT_FALSE(slots->IsCooldown(7));
    slots->AddToggleSkill(7, 10001);
    slots->AddToggleSkill(7, 10002);
    // Asserted, not just expected, because the next line dereferences the optional.
    ASSERT_TRUE(slots->FindSkillToggleInfo(7).has_value());
    EXPECT_EQ(slots->FindSkillToggleInfo(7)->SkillGuid, 10001u) << "a running toggle is not added twice";
    EXPECT_FALSE(slots->IsEmptyToggleSkill());
    slots->RemoveToggleSkill(7);
    EXPECT_TRUE(slots->IsEmptyToggleSkill());
    EXPECT_FALSE(slots->FindSkillToggleInfo(7).has_value());
}

// The null in the middle of the list leaves no gap: the entries {5, 2} and {6, 4} end up in
// neighbouring slots. The entity starts without a SkillHandlerComponent, so SetActorSkill has to
// add it before filling it.
TEST_F(SkillSlotsTest, SetActorSkillFillsTheSlotsInOrderSkippingMissingEntries) {
    NetSkillData a;
    a.attr_idx = 5;
    a.level = 2;
    NetSkillData b;
    b.attr_idx = 6;
    b.level = 4;
    NetSkillData* list[] = {&a, nullptr, &b};
    Entity* other = contexts.GetEntities().CreateEntity();
    GameUtil::SetActorSkill(*other, list);
    EXPECT_EQ(other->GetComponent<SkillHandlerComponent>()->ActiveSkills,
              (std::vector<SkillHandlerComponent::SkillInfo>{{5, 2}, {6, 4}}));
    Entity* none = contexts.GetEntities().CreateEntity();
    // An empty list still gives the entity its component, with no slots in it, so later code can
    // count on finding one.
    GameUtil::SetActorSkill(*none, {});
    ASSERT_NE(none->GetComponent<SkillHandlerComponent>(), nullptr);
    EXPECT_TRUE(none->GetComponent<SkillHandlerComponent>()->ActiveSkills.empty());
}

/// A buff as the registry sees it: its skill instance and its target.
class TestBuff : public BaseBuff {
public:
    // Writes the base class's protected fields directly, which gives the registry its key (the
    // skill guid) and the target without starting a real buff.
    void Set(uint32_t skillGuid, uint32_t target) {
        _skillGuid = skillGuid;
        _targetEntityGuid = target;
    }
};

TEST_F(SkillSlotsTest, AnActivationIsRegisteredFromItsFirstBuffUntilItsLastGoes) {
    SkillContext& registry = contexts.Skill();
    TestBuff loose, first, second;
    loose.Set(GameUtil::EmptyGuid, actor->Guid());
    registry.AddBuff(loose);
    // Removing a buff that was never registered has to be harmless, since callers do not know
    // whether the registry took it.
    registry.RemoveBuff(loose);
    EXPECT_EQ(registry.SkillCount(), 0u) << "a buff of no skill instance is never registered";

    first.Set(10000, actor->Guid());
    second.Set(10000, actor->Guid());
    registry.AddBuff(first);
    registry.AddBuff(second);
    ASSERT_NE(registry.FindSkill(10000), nullptr);
    EXPECT_EQ(registry.FindSkill(10000)->Buffs.size(), 2u);
    registry.RemoveBuff(first);
    ASSERT_NE(registry.FindSkill(10000), nullptr);
    // Taken after the first buff has gone and while the record still lives, so the rise of one
    // below can come only from removing the last buff.
    const size_t freeBefore = contexts.Pool().FreeCount<Skill>();
    registry.RemoveBuff(second);
    EXPECT_EQ(registry.FindSkill(10000), nullptr);
    EXPECT_EQ(contexts.Pool().FreeCount<Skill>(), freeBefore + 1) << "the record went back to the pool";
}

TEST_F(SkillSlotsTest, DestroySkillEndsItsSpawnsWithoutTheirRemovalsCuttingTheWalkShort) {
    LogCapture log;
    SkillContext& registry = contexts.Skill();
    // Guids are kept instead of pointers because DestroySkill destroys these entities; afterwards
    // they can only be looked up, not dereferenced.
    std::vector<uint32_t> spawned;
    // It takes two spawns to show the problem: destroying the first alters the registry while
    // DestroySkill is still walking it, and a walk cut short would leave the second one alive.
    for (int i = 0; i < 2; ++i) {
        Entity* projectile = contexts.Projectile().CreateEntity();
        auto* info = projectile->AddComponent<InfoComponent>();
        info->SetEntityType(ENTITY_TYPE::PROJECTILE);
        info->SetSkillGuid(10003);
        registry.AddEntity(*projectile);
        spawned.push_back(projectile->Guid());
    }
    Entity* player = contexts.GetEntities().CreateEntity();
    // No entity type is set on this one, and the log line expected below names it ACTOR_PLAYER. It
    // shares the skill guid with the projectiles, so it is registered as the third entity but must
    // survive.
    player->AddComponent<InfoComponent>()->SetSkillGuid(10003);
    registry.AddEntity(*player);
    ASSERT_EQ(registry.FindSkill(10003)->Entities.size(), 3u);

    registry.DestroySkill(10003);
    for (uint32_t guid : spawned) EXPECT_EQ(contexts.GetEntities().FindEntity(guid), nullptr) << guid;
    EXPECT_NE(contexts.GetEntities().FindEntity(player->Guid()), nullptr) << "a player is not a spawn";
    EXPECT_TRUE(log.Contains("Invalid Skill : ACTOR_PLAYER"));
    EXPECT_EQ(registry.FindSkill(10003), nullptr);
    registry.DestroySkill(10003);
    EXPECT_EQ(registry.SkillCount(), 0u) << "an unregistered guid does nothing";
}

// Zero is not the same as GameUtil::EmptyGuid. A buff with the empty guid is left out of the
// registry, while guid 0 is reported as an error and then gets a record like any other.
TEST_F(SkillSlotsTest, GuidZeroIsLoggedAndStillRegistered) {
    LogCapture log;
    TestBuff buff;
    buff.Set(0, actor->Guid());
    contexts.Skill().AddBuff(buff);
    EXPECT_TRUE(log.Contains("ERROR : 0"));
    EXPECT_NE(contexts.Skill().FindSkill(0), nullptr);
    // Clear drops the record even though its buff was never removed.
    contexts.Skill().Clear();
    EXPECT_EQ(contexts.Skill().SkillCount(), 0u);
}

} // namespace
