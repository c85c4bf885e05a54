// Damage resolution and its application: hit and critical rolls, the damage chain, steal, reflection, knockback,
// MP shield, invincibility, immunity, death; and the effect event a spawned entity raises.
#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "data/values/SkillScript.h"
#include "tests/support/CombatTestSupport.h"
#include "world/battle/DamageSystem.h"
#include "world/battle/EffectActiveSystem.h"
#include "world/battle/GameUtil.h"
#include "world/battle/HitComponent.h"
#include "world/battle/KnockbackComponent.h"
#include "world/battle/ProjectileContext.h"
#include "world/entity/InfoComponent.h"

namespace {

using combat_test::CombatTest;
// Held as an integer because NextStateOf is compared with it directly.
constexpr int32_t kDeath = static_cast<int32_t>(ACTOR_STATE_TYPE::DEATH);

// Follows damage from an effect to its consequences. Effect raises an effect event, the hit is
// resolved against the stats of both sides, and the resulting damage event changes HP and MP,
// shows a number and may ask for death; the Application cases enter at that second event. Handlers
// run inside the raising call, so no test here advances the world, and results can be checked on
// the next line.
class DamageTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        MakeSystems<EffectActiveSystem, DamageSystem>();
    }
    // Raises the effect at level 1, not passive, under instance 10000. The fixture's node is
    // reused, and only its effect index changes from call to call.
    void Effect(int32_t effectIdx, Entity* caster, Entity* target) {
        node.EffectIdx = effectIdx;
        EffectActiveSystem::RaiseEffectActive(node, caster->Guid(), target->Guid(), 1, false, 10000);
    }
    // Adds to the sub stat instead of setting it, so repeated calls on one actor accumulate.
    static void SubStat(Entity* e, SUB_STAT_TYPE type, int32_t value) {
        e->GetComponent<StatComponent>()->GetSubStat(type).Add(value);
    }
    SkillNode node;
};

// One attack with the stats of both sides and its full outcome. Rates and shares are in
// ten-thousandths, so 5000 means 50 %. Defence differs: 100 halves the damage, as in 1500 -> 750.
struct ResolutionCase {
    const char* name;
    int32_t effectIdx;
    // Attacker: accuracy, critical rate, critical damage, HP steal; its HP before.
    int32_t accuracy, criticalRate, criticalDamage, hpSteal, attackerHp;
    // Target: evade, defence, reflect, receive.
    int32_t evade, defence, reflect, receive;
    // Scripted rolls, taken from the front. With none left the random source still answers, and
    // not with 0: the first case expects no critical at a rate of 0, where a roll of 0 would give
    // one.
    std::deque<int32_t> rolls;
    // Expected.
    std::vector<std::string> damages;
    // Tells which rolls took place. A sure hit skips the hit roll and draws 1 for the critical; a
    // miss draws 1 and never reaches the critical; an uncertain hit draws 2.
    size_t rollsDrawn;
    int32_t attackerHpAfter, targetHpAfter;
    bool knockedBack;
};
void PrintTo(const ResolutionCase& c, std::ostream* os) { *os << c.name; }

class Resolution : public DamageTest, public ::testing::WithParamInterface<ResolutionCase> {};

// A roll succeeds when it is not above the rate. With accuracy 5000 and evade 5000 the difference
// is 0, so a roll of 0 hits and 1 misses; with evade 6000 it is -1000, which even a roll of 0
// cannot meet.
TEST_P(Resolution, RollsAndFormulasGiveTheDamageAndItsAfterEffects) {
    const ResolutionCase& c = GetParam();
    // Guids follow creation order, and the expected lines such as "damage 0>1" rely on the
    // attacker being made first.
    Entity* attacker = Actor(TEAM_TYPE::A, 0, 1000);
    Entity* target = Actor(TEAM_TYPE::B, 100, 2000);
    // Current HP is set apart from the maximum of 1000, because a steal can show only below it:
    // the steal case starts at 500 and ends at 544.
    attacker->GetComponent<HpComponent>()->SetHp(c.attackerHp);
    ActorStats& a = StatsOf(attacker);
    a.SetStat(STAT_TYPE::ACCURACY, c.accuracy);
    a.SetStat(STAT_TYPE::CRI_RATE, c.criticalRate);
    a.SetStat(STAT_TYPE::CRI_DAMAGE, c.criticalDamage);
    SubStat(attacker, SUB_STAT_TYPE::HP_STEAL, c.hpSteal);
    ActorStats& t = StatsOf(target);
    t.SetStat(STAT_TYPE::EVADE_RATE, c.evade);
    t.SetStat(STAT_TYPE::DEF, c.defence);
    SubStat(target, SUB_STAT_TYPE::REFLECT_DAMAGE, c.reflect);
    SubStat(target, SUB_STAT_TYPE::RECEIVE_DAMAGE, c.receive);
    random->rolls = c.rolls;

    Effect(c.effectIdx, attacker, target);
    // The whole list is compared, so an extra line fails too. That is how the cases without
    // reflection prove that nothing was sent back, and how a reflected hit is shown not to be
    // reflected again.
    EXPECT_EQ(log.Of("damage"), c.damages);
    // Catches a roll that was made but had no visible effect, which the damage line alone would
    // not reveal.
    EXPECT_EQ(random->asked.size(), c.rollsDrawn);
    for (const auto& range : random->asked) EXPECT_EQ(range, std::make_pair(0, 10000)) << "uniform in [0, 9999]";
    EXPECT_EQ(HpOf(attacker), c.attackerHpAfter);
    EXPECT_EQ(HpOf(target), c.targetHpAfter);
    EXPECT_EQ(target->HasComponent<KnockbackComponent>(), c.knockedBack);
}

// Guids: attacker 0, target 1. Damage types: NORMAL 0, CRITICAL 1, MISS 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, Resolution,
    ::testing::Values(
        ResolutionCase{"a sure hit draws only the critical roll", 201, 10000, 0, 0, 0, 1000, 0, 0, 0, 0, {},
                       {"damage 0>1 1000 t0"}, 1, 1000, 1000, false},
        ResolutionCase{"accuracy 5000 against evade 6000 always misses, with the damage unreduced", 201, 5000, 0, 0,
                       0, 1000, 6000, 100, 0, 0, {0}, {"damage 0>1 1000 t5"}, 1, 1000, 2000, false},
        ResolutionCase{"a difference of 0 hits on a roll of 0", 201, 5000, 0, 0, 0, 1000, 5000, 0, 0, 0, {0},
                       {"damage 0>1 1000 t0"}, 2, 1000, 1000, false},
        ResolutionCase{"and misses on any other", 201, 5000, 0, 0, 0, 1000, 5000, 0, 0, 0, {1},
                       {"damage 0>1 1000 t5"}, 1, 1000, 2000, false},
        ResolutionCase{"a critical rate of 0 still crits on a roll of 0", 201, 10000, 0, 5000, 0, 1000, 0, 0, 0, 0,
                       {0}, {"damage 0>1 1500 t1"}, 1, 1000, 500, false},
        ResolutionCase{"the chain 1000, critical 1500, defence 750, received 900", 201, 10000, 10000, 5000, 0, 1000, 0,
                       100, 0, 2000, {}, {"damage 0>1 900 t1"}, 1, 1000, 1100, false},
        ResolutionCase{"reflect 1000 of 900 sends 89 back as NORMAL", 201, 10000, 10000, 5000, 0, 1000, 0, 100, 1000,
                       2000, {}, {"damage 0>1 900 t1", "damage 1>0 89 t0"}, 1, 911, 1100, false},
        ResolutionCase{"HP steal 500 of 900 heals 44", 201, 10000, 10000, 5000, 500, 500, 0, 100, 0, 2000, {},
                       {"damage 0>1 900 t1"}, 1, 544, 1100, false},
        ResolutionCase{"a hit with knockback pushes", 205, 10000, 0, 0, 0, 1000, 0, 0, 0, 0, {}, {"damage 0>1 1000 t0"},
                       1, 1000, 1000, true},
        ResolutionCase{"a miss has no knockback, steal or reflection", 205, 0, 0, 0, 500, 500, 0, 0, 1000, 0, {},
                       {"damage 0>1 1000 t5"}, 1, 500, 2000, false}),
    [](const ::testing::TestParamInfo<ResolutionCase>& info) { return "case" + std::to_string(info.index); });

// Repeats the steal case but looks at what is displayed. The target's number and HUD come first,
// then the attacker's recovery of type 3: 5 % of 900 is cut to 44, taking the attacker from 500 to
// 544.
TEST_F(DamageTest, TheStealIsShownAsARecoveryOnTheAttacker) {
    Entity* attacker = Actor(TEAM_TYPE::A, 0, 1000);
    Entity* target = Actor(TEAM_TYPE::B, 100, 2000);
    attacker->GetComponent<HpComponent>()->SetHp(500);
    SubStat(attacker, SUB_STAT_TYPE::HP_STEAL, 500);
    StatsOf(target).SetStat(STAT_TYPE::DEF, 100);
    SubStat(target, SUB_STAT_TYPE::RECEIVE_DAMAGE, 2000);
    StatsOf(attacker).SetStat(STAT_TYPE::CRI_RATE, 10000);
    StatsOf(attacker).SetStat(STAT_TYPE::CRI_DAMAGE, 5000);
    Effect(201, attacker, target);
    EXPECT_EQ(log.Of("number"), (std::vector<std::string>{"number 1 900 t1", "number 0 44 t3"}));
    EXPECT_EQ(log.Of("hud"), (std::vector<std::string>{"hud 1 hp1100/2000 mp0/0", "hud 0 hp544/1000 mp0/0"}));
}

// The projectile receives no stats or HP of its own; its owner guid leads to the caster, whose
// stats decide the hit. Guids are caster 0, projectile 1 and target 2, so the damage line names
// the projectile as the source while the reflection goes past it to 0.
TEST_F(DamageTest, AProjectileHitsWithItsCastersStatsHealsNobodyAndReflectsOntoTheCaster) {
    Entity* caster = Actor(TEAM_TYPE::A, 0, 1000);
    SubStat(caster, SUB_STAT_TYPE::HP_STEAL, 5000);
    StatsOf(caster).SetStat(STAT_TYPE::ACCURACY, 10000);
    Entity* projectile = contexts->Projectile().CreateEntity();
    auto* info = projectile->AddComponent<InfoComponent>();
    info->SetEntityType(ENTITY_TYPE::PROJECTILE);
    info->SetOwnerGuid(caster->Guid());
    Entity* target = Actor(TEAM_TYPE::B, 100, 2000);
    SubStat(target, SUB_STAT_TYPE::REFLECT_DAMAGE, 1000);
    // At 600 of 1000 there is room for healing, so a steal of 50 % wrongly credited to the caster
    // would show. The reflection of 1000 out of 1000 damage truncates to 99, leaving 501.
    caster->GetComponent<HpComponent>()->SetHp(600);

    Effect(201, projectile, target);
    EXPECT_EQ(log.Of("damage"), (std::vector<std::string>{"damage 1>2 1000 t0", "damage 2>0 99 t0"}))
        << "the damage of the caster's stats; the reflection to the caster";
    EXPECT_EQ(HpOf(caster), 501) << "600 - 99: the projectile's steal heals nobody";

    // The projectile survives and keeps its owner guid, which now leads to no entity. From here on
    // the caster pointer must not be used.
    contexts->Monster().DestroyEntity(caster->Guid());
    log.lines.clear();
    Effect(201, projectile, target);
    EXPECT_TRUE(log.Of("damage").empty()) << "a projectile whose caster is gone does nothing";
}

// Covers two reasons for not starting a knockback: the target is immune, or it is already being
// pushed.
TEST_F(DamageTest, AKnockbackIsStartedOnlyOnATargetThatCanTakeOne) {
    Entity* attacker = Actor(TEAM_TYPE::A, 0);
    Entity* immune = Actor(TEAM_TYPE::B, 100);
    immune->GetComponent<StatComponent>()->GetImmune(IMMUNE_TYPE::KNOCKBACK).Add();
    Effect(205, attacker, immune);
    EXPECT_FALSE(immune->HasComponent<KnockbackComponent>());
    // Each hit of effect 205 deals 1000, so 5000 HP outlasts both hits and death cannot interfere
    // with the second one.
    Entity* pushed = Actor(TEAM_TYPE::B, 100, 5000);
    Effect(205, attacker, pushed);
    auto* running = pushed->GetComponent<KnockbackComponent>();
    ASSERT_NE(running, nullptr);
    Effect(205, attacker, pushed);
    // Comparing addresses shows that the component from the first hit is still the one attached; a
    // restarted knockback would lose its progress.
    EXPECT_EQ(pushed->GetComponent<KnockbackComponent>(), running) << "a knockback in progress is not replaced";
}

// One damage event applied to a target with 100 HP and at most 100 MP, without rolls or formulas
// before it. The expected number is the damage left after the shield, and it appears even when no
// HP is lost, as for a miss or an invincible target.
struct ApplicationCase {
    const char* name;
    DAMAGE_TYPE type;
    int32_t damage;
    // The shield share is in ten-thousandths of the damage. For 100 damage, 5000 diverts 50 to MP;
    // with only 20 MP there, MP stops at 0 and the missing 30 is not handed back to HP, which
    // loses just the other 50.
    int32_t mpShield, mp;
    bool invincible, hitImmune;
    // Expected.
    int32_t hpAfter, mpAfter;
    // The two are independent: hit is the reaction component, which immunity to hits suppresses
    // although HP still falls, and death is a requested next state, reached when HP is exactly 0.
    bool hit, death;
    std::string number;
};
void PrintTo(const ApplicationCase& c, std::ostream* os) { *os << c.name; }

class Application : public DamageTest, public ::testing::WithParamInterface<ApplicationCase> {};

TEST_P(Application, ADamageEventIsTakenFromShieldAndHpAndAlwaysShown) {
    const ApplicationCase& c = GetParam();
    Entity* target = Actor(TEAM_TYPE::B, 100, 100, 100);
    target->GetComponent<MpComponent>()->SetHp(c.mp);
    SubStat(target, SUB_STAT_TYPE::MP_SHIELD, c.mpShield);
    target->GetComponent<HpComponent>()->SetInvincible(c.invincible);
    if (c.hitImmune) target->GetComponent<StatComponent>()->GetImmune(IMMUNE_TYPE::HIT).Add();
    // The event object is shared and keeps old values, so every field is set before notifying.
    // Attacker 99 does not exist in this test; applying damage needs only the target.
    GameEventManager::Instance()
        .GetGameEvent<ActorDamageEvent>()
        .SetDamagedTarget(target->Guid())
        .SetAttackedTarget(99)
        .SetDamageValue(c.damage)
        .SetDamageType(c.type)
        .Notify();
    EXPECT_EQ(HpOf(target), c.hpAfter);
    EXPECT_EQ(MpOf(target), c.mpAfter);
    EXPECT_EQ(target->HasComponent<HitComponent>(), c.hit);
    if (c.hit) {
        EXPECT_EQ(target->GetComponent<HitComponent>()->DamageType, c.type);
    }
    // Compares two booleans, so a death request that should not be there fails just as a missing
    // one does.
    EXPECT_EQ(NextStateOf(target) == kDeath, c.death);
    EXPECT_EQ(log.Of("number"), std::vector<std::string>{c.number});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Application,
    ::testing::Values(
        ApplicationCase{"a miss changes nothing and still shows", DAMAGE_TYPE::MISS, 40, 0, 50, false, false, 100, 50,
                        false, false, "number 0 40 t5"},
        ApplicationCase{"a hit takes HP and starts the reaction", DAMAGE_TYPE::CRITICAL, 40, 0, 50, false, false, 60,
                        50, true, false, "number 0 40 t1"},
        ApplicationCase{"shield 5000 of 100 with MP 20: MP 0 and HP -50", DAMAGE_TYPE::NORMAL, 100, 5000, 20, false,
                        false, 50, 0, true, false, "number 0 50 t0"},
        ApplicationCase{"an invincible actor keeps its HP but reacts", DAMAGE_TYPE::NORMAL, 40, 0, 50, true, false, 100,
                        50, true, false, "number 0 40 t0"},
        ApplicationCase{"an actor immune to hits loses HP without reacting", DAMAGE_TYPE::NORMAL, 40, 0, 50, false,
                        true, 60, 50, false, false, "number 0 40 t0"},
        ApplicationCase{"HP brought exactly to 0 asks for death", DAMAGE_TYPE::NORMAL, 100, 0, 50, false, false, 0, 50,
                        true, true, "number 0 100 t0"}),
    [](const ::testing::TestParamInfo<ApplicationCase>& info) { return "case" + std::to_string(info.index); });

// Unlike a miss or an invincible target, which still show a number, a dead target or an unknown
// guid must leave no trace at all.
TEST_F(DamageTest, DamageForADeadOrGoneActorIsDropped) {
    Entity* target = Actor(TEAM_TYPE::B, 100, 100);
    target->GetComponent<InfoComponent>()->SetAlive(false);
    // The suffix on 77u is needed: both list elements must have the same unsigned type for the
    // loop's list to be deduced.
    for (uint32_t guid : {target->Guid(), 77u})
        GameEventManager::Instance()
            .GetGameEvent<ActorDamageEvent>()
            .SetDamagedTarget(guid)
            .SetAttackedTarget(99)
            .SetDamageValue(10)
            .SetDamageType(DAMAGE_TYPE::NORMAL)
            .Notify();
    EXPECT_EQ(HpOf(target), 100);
    EXPECT_TRUE(log.Of("number").empty());
}

// The effect event is reused between raises, so a raise for a spawned entity has to overwrite each
// field that differs. The projectile's level 3 and instance 10005 are chosen to differ from the
// monster's level 1, passive flag and instance 10004, so any leftover shows in the log line.
TEST_F(DamageTest, ASpawnedEntityRaisesItsEffectAsItsOwnNotWithWhatThePreviousRaiseLeft) {
    Entity* monster = Actor(TEAM_TYPE::B, 0);
    Entity* projectile = contexts->Projectile().CreateEntity();
    auto* info = projectile->AddComponent<InfoComponent>();
    info->SetEntityType(ENTITY_TYPE::PROJECTILE);
    info->SetLevel(3);
    info->SetSkillGuid(10005);
    node.EffectIdx = 203;
    // A monster's passive skill raised the shared event last: passive, with an unrelated instance.
    EffectActiveSystem::RaiseEffectActive(node, monster->Guid(), monster->Guid(), 1, true, 10004);
    EffectActiveSystem::RaiseSpawnedEffect(node, *projectile, monster->Guid());
    // The empty guid has to be written like any other value; skipping it would leave 10005 from
    // the raise before. It prints as 4294967295, the largest 32-bit value.
    info->SetSkillGuid(GameUtil::EmptyGuid);
    EffectActiveSystem::RaiseSpawnedEffect(node, *projectile, monster->Guid());
    EXPECT_EQ(log.Of("effect"), (std::vector<std::string>{"effect 203 0>0 lv1 passive g10004",
                                                          "effect 203 1>0 lv3 g10005",
                                                          "effect 203 1>0 lv3 g4294967295"}));
}

} // namespace
