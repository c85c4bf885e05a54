// Cooldowns, toggles and automatic skill use: tick counting and reports, upkeep and stop, the category rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/CombatTestSupport.h"
#include "world/battle/AttackComponent.h"
#include "world/battle/AttackSystem.h"
#include "world/battle/AutoSkillComponent.h"
#include "world/battle/AutoSkillSystem.h"
#include "world/battle/BattleTargetComponent.h"
#include "world/battle/BattleTargetSortSystem.h"
#include "world/battle/EffectActiveSystem.h"
#include "world/battle/ProjectileContext.h"
#include "world/battle/SkillActiveComponent.h"
#include "world/battle/SkillActiveSystem.h"
#include "world/battle/SkillCooldownSystem.h"
#include "world/battle/SkillToggleSystem.h"
#include "world/entity/ClientComponent.h"

namespace {

using combat_test::CombatTest;
using combat_test::SkillRow;

// Drives skill use end to end: a test builds actors, starts skills by Request, by the automatic
// pass or by a raised event, advances the world with Tick or Ticks, then compares slot state, MP
// and the lines collected in log. Skill ids such as 104 and 110 pick rows of the shared skill
// table, so the expected tick counts and MP costs depend on those rows. Log lines pile up over a
// test, which is why several tests clear them before the step they want to judge.
class SkillUseTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        // The order of this list matters: AttackSystem stands ahead of SkillCooldownSystem, and
        // the basic attack test below expects a cooldown started by an attack to lose its first
        // tick within the same world tick.
        MakeSystems<BattleTargetSortSystem, AttackSystem, SkillCooldownSystem, SkillActiveSystem, SkillToggleSystem,
                    AutoSkillSystem, EffectActiveSystem>();
    }
    static SkillHandlerComponent& Slots(Entity* e) { return *e->GetComponent<SkillHandlerComponent>(); }
};

// Both actors use the same skill, but just one carries a ClientComponent. Both cooldowns must run
// down, while the reports must name the client's actor alone. A cooldown of 3 is still active
// before the third pass and gone after it.
TEST_F(SkillUseTest, ACooldownOfThreeTicksEndsAtTheThirdPassAndThePlayerSeesTwoOneZero) {
    Entity* player = Actor(TEAM_TYPE::A, 0);
    player->AddComponent<ClientComponent>();
    Entity* opponent = Actor(TEAM_TYPE::B, 0);
    Request(player->Guid(), 110);
    Request(opponent->Guid(), 110);
    for (int32_t tick = 1; tick <= 3; ++tick) {
        EXPECT_TRUE(Slots(player).IsCooldown(110)) << "before tick " << tick;
        Tick();
    }
    EXPECT_FALSE(Slots(player).IsCooldown(110));
    EXPECT_FALSE(Slots(opponent).IsCooldown(110));
    EXPECT_EQ(log.Of("cooldown"),
              (std::vector<std::string>{"cooldown 110 2/3", "cooldown 110 1/3", "cooldown 110 0/3"}))
        << "the local player's only, the expired one included";
    // Without clearing, the effect lines of the two opening requests would be counted together
    // with the one that proves the skill is usable again.
    log.lines.clear();
    Request(player->Guid(), 110);
    EXPECT_EQ(log.Of("effect").size(), 1u) << "usable again";
}

// A requested skill 110 starts at 3 ticks. Started here by the basic attack during the tick, it
// already reads 2 when that tick ends, because the cooldown pass still follows. Moving the systems
// would change this number.
TEST_F(SkillUseTest, ACooldownStartedByTheBasicAttackLosesATickInTheSameWorldTick) {
    Entity* attacker = Actor(TEAM_TYPE::A, 0);
    // The target list is filled by hand with guid 5, though the test creates no actor besides the
    // attacker; a listed target is enough to set off the attack.
    attacker->AddComponent<BattleTargetComponent>()->AddEnemyTarget(5);
    attacker->AddComponent<AttackComponent>()->SetAttackSkill(&SkillRow(110));
    Tick();
    EXPECT_EQ(Slots(attacker).GetCooldownInfo(110).CurrentCooldownTick, 2);
}

// The MP is chosen so that two payments fit and the third does not: 25 - 10 = 15 at the start, 15
// - 10 = 5 at the 30th tick, and at the 60th tick 5 is less than the 10 due. That tick starts the
// cooldown and leaves the MP alone; the toggle itself ends one tick later.
TEST_F(SkillUseTest, AToggleIsPaidEverySecondAndStoppedOnTheTickAfterMpRunsShort) {
    Entity* caster = Actor(TEAM_TYPE::A, 0, 1000, 100);
    // MpComponent shares the setter name of the HP component, so SetHp here sets the current MP,
    // 25 out of 100.
    caster->GetComponent<MpComponent>()->SetHp(25);
    Request(caster->Guid(), 104);
    EXPECT_EQ(MpOf(caster), 15) << "the start pays use_mp";
    ASSERT_TRUE(Slots(caster).HasToggleSkill(104));
    const uint32_t instance = Slots(caster).FindSkillToggleInfo(104)->SkillGuid;
    EXPECT_EQ(instance, 10000u);
    // Something the toggle spawned: it goes with the toggle's instance.
    Entity* spawned = contexts->Projectile().CreateEntity();
    // The link between toggle and projectile is the instance guid: the projectile carries it in
    // its InfoComponent and is registered with the skill context, so ending instance 10000 takes
    // the projectile along.
    auto* info = spawned->AddComponent<InfoComponent>();
    info->SetEntityType(ENTITY_TYPE::PROJECTILE);
    info->SetSkillGuid(instance);
    contexts->Skill().AddEntity(*spawned);
    // The guid is copied now because the last tick destroys the entity, after which the spawned
    // pointer may no longer be read.
    const uint32_t spawnedGuid = spawned->Guid();

    Ticks(29);
    EXPECT_EQ(MpOf(caster), 15);
    Tick();
    EXPECT_EQ(MpOf(caster), 5) << "the upkeep at the 30th pass";
    Ticks(30);
    EXPECT_TRUE(Slots(caster).HasToggleSkill(104)) << "the stop waits for the next tick";
    EXPECT_EQ(Slots(caster).GetCooldownInfo(104).CurrentCooldownTick, 30) << "the cooldown starts at once";
    EXPECT_EQ(MpOf(caster), 5);
    log.lines.clear();
    Tick();
    EXPECT_FALSE(Slots(caster).HasToggleSkill(104));
    EXPECT_EQ(Store().FindEntity(spawnedGuid), nullptr) << "the instance was torn down";
    EXPECT_EQ(log.Of("toggle"), std::vector<std::string>{"toggle 0 104 off g10000"});
    EXPECT_EQ(log.Of("ui toggle"), std::vector<std::string>{"ui toggle 104 off"});
}

// Raises the event directly, without a skill request, to test the handler alone. Switching off a
// toggle that is not on, or on one that is already on, must neither alter the slot nor produce a
// UI line.
TEST_F(SkillUseTest, AToggleEventForAToggleAlreadyInThatStateChangesAndTellsNothing) {
    Entity* caster = Actor(TEAM_TYPE::A, 0);
    auto& toggle = GameEventManager::Instance().GetGameEvent<SkillToggleEvent>();
    toggle.SetEntityGuid(caster->Guid()).SetSkillId(104).SetSkillGuid(10007).SetEnable(false).Notify();
    EXPECT_TRUE(log.Of("ui toggle").empty());
    // The event object keeps its fields between notifications, so only the changed field is set:
    // this one still carries the caster, skill 104 and instance 10007.
    toggle.SetEnable(true).Notify();
    // A second switch-on with another instance must not take over the running toggle; replacing
    // 10007 would lose the link to whatever that instance spawned.
    toggle.SetSkillGuid(10008).Notify();
    EXPECT_EQ(Slots(caster).FindSkillToggleInfo(104)->SkillGuid, 10007u);
    EXPECT_EQ(log.Of("ui toggle"), std::vector<std::string>{"ui toggle 104 on"});
    toggle.SetEntityGuid(999).SetEnable(false).Notify();
    EXPECT_EQ(log.Of("ui toggle").size(), 1u) << "an actor that is gone";
}

// One actor with one skill in its slots and at most one enemy. HP and MP have a maximum of 100, so
// the values read directly as percentages: the recovery cases sit on both sides of the limit, 50
// used and 51 not. Reach is exclusive, with 299 used and 300 not.
struct AutoCase {
    const char* name;
    int32_t skillId;
    int32_t hp;  // of 100
    int32_t mp;  // of 100
    int32_t enemyX;  // -1: no enemy
    bool used;
};
void PrintTo(const AutoCase& c, std::ostream* os) { *os << c.name; }

class AutoUse : public SkillUseTest, public ::testing::WithParamInterface<AutoCase> {};

TEST_P(AutoUse, EachCategoryHasItsRule) {
    const AutoCase& c = GetParam();
    Entity* actor = Actor(TEAM_TYPE::A, 0, 100, 100);
    actor->AddComponent<BattleTargetComponent>();
    actor->GetComponent<HpComponent>()->SetHp(c.hp);
    actor->GetComponent<MpComponent>()->SetHp(c.mp);
    actor->AddComponent<AutoSkillComponent>();
    Slots(actor).AddActiveSkill(c.skillId, 2);
    // The actor stands at 0, so enemyX is also the distance between the two.
    if (c.enemyX >= 0) Actor(TEAM_TYPE::B, c.enemyX)->AddComponent<BattleTargetComponent>();
    Tick();
    const auto effects = log.Of("effect");
    EXPECT_EQ(!effects.empty(), c.used);
    if (!effects.empty()) {
        // The spaces around lv2 make the match exact, so a level such as 20 would not pass for 2.
        EXPECT_NE(effects[0].find(" lv2 "), std::string::npos) << "at the slot's level";
    }
}

// Test names may hold only letters, digits and underscores, so the generator uses the index, as in
// case0; the readable name reaches the output through PrintTo.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoUse,
    ::testing::Values(AutoCase{"a buff is always used", 110, 100, 100, -1, true},
                      AutoCase{"HP recovery at exactly half", 106, 50, 100, -1, true},
                      AutoCase{"not at 51 percent", 106, 51, 100, -1, false},
                      AutoCase{"MP recovery at half", 112, 100, 50, -1, true},
                      AutoCase{"not at 51 percent of MP", 112, 100, 51, -1, false},
                      AutoCase{"damage within reach", 111, 100, 100, 299, true},
                      AutoCase{"not with the enemy exactly at reach", 111, 100, 100, 300, false},
                      AutoCase{"not without an enemy", 111, 100, 100, -1, false},
                      AutoCase{"a toggle never", 104, 100, 100, 100, false}),
    [](const ::testing::TestParamInfo<AutoCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(SkillUseTest, TheAutomaticPassJudgesEverySlotAndWaitsWhileASkillRunsOrTheActorIsDead) {
    Entity* actor = Actor(TEAM_TYPE::A, 0, 100, 100);
    actor->AddComponent<AutoSkillComponent>();
    for (int32_t id : {110, 105, 113, 106}) Slots(actor).AddActiveSkill(id, 1);
    Tick();
    EXPECT_EQ(log.Of("effect").size(), 2u) << "both buffs in one tick; the healing is not needed";
    EXPECT_TRUE(actor->HasComponent<SkillActiveComponent>()) << "the animated buff started too";
    log.lines.clear();
    // Skill 110 has a cooldown of three ticks, so it can become usable again within this span; if
    // the pass did not wait for the running skill, a second effect line could appear.
    Ticks(3);
    EXPECT_EQ(log.Of("effect").size(), 1u) << "only the running skill's own event frame: the pass waits for it";
    // Removing the running skill leaves death as the only thing that holds the pass back.
    actor->RemoveComponent<SkillActiveComponent>();
    actor->GetComponent<InfoComponent>()->SetAlive(false);
    log.lines.clear();
    // Five ticks outlast the three-tick cooldown of skill 110, so silence cannot be put down to a
    // cooldown.
    Ticks(5);
    EXPECT_TRUE(log.Of("effect").empty()) << "a dead actor uses nothing";
}

} // namespace
