// Buffs: replacement by row, stacking by type, passive buffs, lifetimes in ticks, instant buffs, clearing, and the
// kinds' own effects (stun, teleport, recovery, super armor, hold, grab, ability).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/tables/SkillTables.h"
#include "tests/support/BattleWorldSupport.h"
#include "tests/support/LogCapture.h"
#include "world/battle/AbilityComponent.h"
#include "world/battle/BaseBuff.h"
#include "world/battle/BuffFactory.h"
#include "world/battle/BuffKinds.h"
#include "world/battle/BuffSystem.h"
#include "world/battle/GrabComponent.h"
#include "world/battle/TerrainMoveComponent.h"
#include "world/driver/WorldContexts.h"
#include "world/ecs/StateMachineSystem.h"
#include "world/events/UiWorldEvents.h"

namespace {

using Pause = TerrainMoveComponent::PAUSE_TYPE;
using battle_world::ActorDef;

/// Script nodes naming the fixture's effect rows.
SkillNode Node(int32_t effectIdx) {
    // Just the effect row is set; the other fields keep the defaults of SkillNode, so what a test
    // sees comes from the row and the arguments of Add.
    SkillNode node;
    node.EffectIdx = effectIdx;
    return node;
}

// Fixture for the buff tests: one target that takes the buffs and one caster on the other team.
// The icon and damage events the buffs send to the screens are recorded as plain values, so a test
// can compare both their content and their order.
class BuffTest : public battle_world::BattleWorldTest {
protected:
    void SetUp() override {
        BattleWorldTest::SetUp();
        System<BuffSystem>();
        GameEventManager& bus = GameEventManager::Instance();
        // The three observers share this object as owner and differ by the number in the key,
        // which keeps them apart on the bus.
        bus.AddObserver<UiAddBuffIconEvent>(
            ObserverKey::Of(this, 1), UiAddBuffIconEvent::TypedNotifyCallback([this](auto& e) {
                // An added icon reads "+1000000 buff_atk buff": guid, icon name, kind. A removed
                // one is the guid alone, "-1000000".
                icons.push_back("+" + std::to_string(e.BuffId) + " " + e.IconName + (e.IsBuff ? " buff" : " debuff"));
            }));
        bus.AddObserver<UiRemoveBuffIconEvent>(
            ObserverKey::Of(this, 2), UiRemoveBuffIconEvent::TypedNotifyCallback(
                                          [this](auto& e) { icons.push_back("-" + std::to_string(e.BuffId)); }));
        bus.AddObserver<UiDamageEvent>(ObserverKey::Of(this, 3), UiDamageEvent::TypedNotifyCallback([this](auto& e) {
            numbers.push_back({e.DamageValue, e.DamageType});
        }));
        target = MakeActor({.x = 1000});
        caster = MakeActor({.team = TEAM_TYPE::B, .x = 0});
        // One node for each effect row from 2001 to 2019. A map keeps its elements in place, so a
        // reference to a node stays good while the fixture lives. A test on a new row outside this
        // range has to widen it, or nodes.at throws.
        for (int32_t idx = 2001; idx <= 2019; ++idx) nodes.emplace(idx, Node(idx));
    }
    // Puts a row's buff on the given actor, or on the target when none is given, with the caster
    // as its source. Null does not mean that nothing happened: an instant buff has already acted
    // by the time the call returns and has no object left to hand back.
    BaseBuff* Add(int32_t idx, Entity* on = nullptr, bool passive = false, uint32_t skillGuid = 0xFFFFFFFFu) {
        auto* buffs = (on ? on : target)->GetComponent<BuffComponent>();
        return passive ? buffs->AddPassiveBuff(caster->Guid(), nodes.at(idx), 1, skillGuid)
                       : buffs->AddBuff(caster->Guid(), nodes.at(idx), 1, skillGuid, false);
    }
    BuffComponent& Buffs() { return *target->GetComponent<BuffComponent>(); }
    // Hands over the icon lines recorded so far and empties the list, so the next comparison sees
    // just what came after this call.
    std::vector<std::string> TakeIcons() { return std::exchange(icons, {}); }
    // Counts the modifiers on the target's ATK rather than reading its value, so a modifier left
    // behind shows up whatever its amount.
    size_t AtkModifiers() const {
        return target->GetComponent<StatComponent>()->Stats->FindStat(STAT_TYPE::ATK).StatModifiers().size();
    }

    Entity* target = nullptr;
    Entity* caster = nullptr;
    std::map<int32_t, SkillNode> nodes;
    std::vector<std::string> icons;
    // Amount and kind of each number shown over an actor; recovery arrives through the same event
    // as damage.
    std::vector<std::pair<int32_t, DAMAGE_TYPE>> numbers;
};

TEST_F(BuffTest, TheSameRowAgainRestartsItsBuffWithANewIconAndOtherRowsOfTheTypeStack) {
    BaseBuff* first = Add(2001);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetBuffGuid(), BuffFactory::DEFAULT_BUFF_GUID);
    EXPECT_EQ(first->GetDurationTick(), 30);
    // Ages the buff first; without this a count of 0 after the second add would prove nothing.
    Ticks(5);
    BaseBuff* again = Add(2001);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetDeltaTick(), 0) << "a full duration again";
    // The old icon goes before the new one comes, and the renewed buff has a guid of its own:
    // 1000000 is taken away, 1000001 is added.
    EXPECT_EQ(TakeIcons(), (std::vector<std::string>{"+1000000 buff_atk buff", "-1000000", "+1000001 buff_atk buff"}));
    EXPECT_EQ(Buffs().FindBuffs(BUFF_TYPE::ATK_UP)->size(), 1u);
    Add(2002);
    EXPECT_EQ(Buffs().FindBuffs(BUFF_TYPE::ATK_UP)->size(), 2u) << "another row of the type stacks";
    EXPECT_EQ(AtkModifiers(), 2u) << "each with its own modifier";
    EXPECT_EQ(Buffs().GetBuffs<AtkUpBuff>().size(), 2u);
}

TEST_F(BuffTest, APassiveBuffAndAnActiveOneOfTheSameRowLiveSideBySide) {
    BaseBuff* passive = Add(2002, nullptr, true);
    BaseBuff* active = Add(2002);
    ASSERT_TRUE(passive && active);
    EXPECT_TRUE(Buffs().IsPassiveBuff(passive));
    EXPECT_FALSE(Buffs().RemoveBuff(passive)) << "a passive buff refuses an ordinary removal";
    // The earlier active pointer is not used from here on, as this add ends that buff and its
    // object may be reused.
    BaseBuff* renewed = Add(2002);
    EXPECT_EQ(Buffs().Buffs().size(), 2u) << "only the active one was replaced";
    EXPECT_TRUE(Buffs().IsPassiveBuff(passive));
    EXPECT_FALSE(Buffs().IsPassiveBuff(renewed));
    // Passive buffs are removed by row through their own call. The second call below finds no
    // passive buff of the row and reports false, although the active one is still there.
    EXPECT_TRUE(Buffs().RemovePassiveBuff(2002));
    EXPECT_EQ(Buffs().Buffs(), (std::vector<BaseBuff*>{renewed}));
    EXPECT_FALSE(Buffs().RemovePassiveBuff(2002));
}

struct BuffLifeCase {
    const char* name;
    int32_t idx;
    // Ticks after which the buff is still held: its duration plus one, so 30 ticks of duration
    // give 31.
    int ticksAlive;
};

class BuffLifetime : public BuffTest, public ::testing::WithParamInterface<BuffLifeCase> {};

TEST_P(BuffLifetime, ABuffOfDTicksIsUpdatedDPlusOneTimesAndGoesBeforeTheNextTicksSystems) {
    const BuffLifeCase& c = GetParam();
    BaseBuff* buff = Add(c.idx);
    ASSERT_TRUE(buff);
    Ticks(c.ticksAlive);
    EXPECT_TRUE(Buffs().HasBuff(buff->GetBuffType()));
    EXPECT_EQ(buff->GetDeltaTick(), c.ticksAlive);
    // The last update asked for the removal, which is carried out in this tick. A 30-tick buff is
    // therefore still found after tick 31 and gone after tick 32.
    Tick();
    EXPECT_FALSE(Buffs().HasBuff(buff->GetBuffType()));
}

// One second is 30 ticks: updated 31 times.
INSTANTIATE_TEST_SUITE_P(Cases, BuffLifetime,
                         ::testing::Values(BuffLifeCase{"OneSecond", 2002, 31}, BuffLifeCase{"TwoSeconds", 2005, 61},
                                           BuffLifeCase{"TwoThirdsOfASecond", 2010, 21}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuffTest, APassiveBuffIsNotAskedToGoEveryTickOnceItsTimeIsUp) {
    BaseBuff* passive = Add(2002, nullptr, true);
    // Ten ticks past the row's duration of 30, so an expiry that scheduled a removal would have
    // done so by now. The buff goes on counting instead.
    Ticks(40);
    EXPECT_EQ(DelayActionManager::Instance().GetPendingCount(), 0u) << "nothing scheduled that would be refused";
    EXPECT_TRUE(Buffs().IsPassiveBuff(passive));
    EXPECT_EQ(passive->GetDeltaTick(), 40);
}

TEST_F(BuffTest, ARowRefreshedWhileItsOldBuffWaitsForRemovalKeepsTheNewBuff) {
    Add(2002);
    Ticks(31); // the old buff's removal is now pending for the next tick
    BaseBuff* fresh = Add(2002); // e.g. a hit later in the same tick; the pool may hand the old object out again
    // The pending removal comes due here. It must tell the old buff from the new one by more than
    // row or address, since both may be the same for the two; otherwise it would take the fresh
    // buff away.
    Tick();
    EXPECT_TRUE(Buffs().HasBuff(BUFF_TYPE::ATK_UP));
    EXPECT_EQ(Buffs().Buffs(), (std::vector<BaseBuff*>{fresh}));
}

TEST_F(BuffTest, AnInstantBuffActsInsideTheCallAndLeavesNothingBehind) {
    auto* hp = target->GetComponent<HpComponent>();
    // 100 below the maximum of 1000, so a recovery of 500 runs into the cap: HP ends at 1000 while
    // the number shown is still 500.
    hp->SetHp(900);
    EXPECT_EQ(Add(2006), nullptr);
    EXPECT_EQ(hp->Hp, 1000);
    EXPECT_EQ(numbers, (std::vector<std::pair<int32_t, DAMAGE_TYPE>>{{500, DAMAGE_TYPE::HP_RECOVERY}}))
        << "the amount asked, not the amount gained";
    // Even a buff that ends inside the call announces its icon and takes it back, so the screens
    // see a matched pair.
    EXPECT_EQ(TakeIcons(), (std::vector<std::string>{"+1000000 heal buff", "-1000000"}));
    EXPECT_TRUE(Buffs().Buffs().empty());
    EXPECT_FALSE(Buffs().HasBuff(BUFF_TYPE::HP_RECOVERY));
}

TEST_F(BuffTest, MpRecoveryNeedsMpAndAnUnknownBuffTypeAddsNothing) {
    EXPECT_EQ(Add(2015), nullptr);
    EXPECT_TRUE(numbers.empty()) << "no MP component: no effect";
    auto* mp = target->AddComponent<MpComponent>();
    mp->SetMaxMp(100);
    mp->SetHp(50);
    Add(2015);
    // 80 stays below the maximum of 100, so the cap plays no part in the result.
    EXPECT_EQ(mp->Mp, 80);
    LogCapture log;
    // Reading the next guid does not use it up; the comparison below relies on that.
    const uint32_t next = contexts->GetBuffFactory().NextBuffGuid();
    EXPECT_EQ(Add(2013), nullptr);
    EXPECT_TRUE(log.Contains("Not exist buff_type"));
    EXPECT_EQ(contexts->GetBuffFactory().NextBuffGuid(), next) << "no guid used";
}

// Three active buffs and a passive one share a type. Taking the component away must end them all,
// the passive one included, even though the list being walked is dropped on the way.
TEST_F(BuffTest, ClearingEndsEveryBuffOfATypeThoughTheTypeListGoesAtTheFirst) {
    Add(2001);
    Add(2002);
    Add(2016);
    Add(2002, nullptr, true);
    ASSERT_EQ(Buffs().FindBuffs(BUFF_TYPE::ATK_UP)->size(), 4u);
    ASSERT_EQ(AtkModifiers(), 4u);
    // Drops the lines of the adds, leaving the removals to be compared.
    TakeIcons();
    target->RemoveComponent<BuffComponent>();
    EXPECT_EQ(AtkModifiers(), 0u);
    // One line for four buffs: the row added first, 2001, is the one here that shows an icon.
    EXPECT_EQ(TakeIcons(), (std::vector<std::string>{"-1000000"}));
}

TEST_F(BuffTest, TheBuffPassSkipsOnlyWhileNoActorHasABuff) {
    auto& system = *contexts->GetSystems().GetSystem<BuffSystem>();
    EXPECT_EQ(system.BuffedCount(), 0);
    // Lets some passes run with no buff in the world, so the next add has to wake a pass that was
    // skipping.
    Ticks(3);
    BaseBuff* first = Add(2002);
    Add(2001);
    EXPECT_EQ(system.BuffedCount(), 1) << "an actor counts once, whatever its buffs";
    Tick();
    EXPECT_EQ(first->GetDeltaTick(), 1) << "the first buff after empty passes is updated at the next pass";
    // A passive buff counts its actor too.
    Add(2002, caster, true);
    EXPECT_EQ(system.BuffedCount(), 2);
    caster->RemoveComponent<BuffComponent>();
    EXPECT_EQ(system.BuffedCount(), 1) << "an actor that leaves with buffs takes itself out";
    // Together with the tick above this makes 32, the tick in which a 30-tick buff is removed.
    // Both of the target's buffs end, and the count drops once.
    Ticks(31);
    EXPECT_EQ(system.BuffedCount(), 0) << "the last buff ended";
    BaseBuff* late = Add(2002);
    Tick();
    EXPECT_EQ(late->GetDeltaTick(), 1);
    target->RemoveComponent<BuffComponent>();
    EXPECT_EQ(system.BuffedCount(), 0);
    // One more pass after the component left with a live buff: the pass must cope with the actor
    // being gone from it.
    Tick();
}

TEST_F(BuffTest, AStunTakesOverAtOnceAndGivesIdleBackUnlessTheActorDied) {
    System<StateMachineSystem>();
    Request(*target, ACTOR_STATE_TYPE::ATTACK);
    Tick();
    Add(2008);
    EXPECT_EQ(State(*target), ACTOR_STATE_TYPE::ATTACK) << "switched at the next state-machine run";
    Tick();
    EXPECT_EQ(State(*target), ACTOR_STATE_TYPE::STUN);
    // With the tick before, 31 updates: the stun has used up its time but is not removed yet.
    Ticks(30);
    EXPECT_EQ(State(*target), ACTOR_STATE_TYPE::STUN) << "31 updates of a 30-tick stun";
    // The removal runs ahead of the systems, so the idle it asks for is taken up by the state
    // machine within this same tick.
    Tick();
    EXPECT_EQ(State(*target), ACTOR_STATE_TYPE::IDLE) << "the stun's end asks for idle, interrupting";

    Entity* victim = MakeActor({.x = 2000});
    Tick();
    Add(2008, victim);
    Tick();
    ASSERT_EQ(State(*victim), ACTOR_STATE_TYPE::STUN);
    Request(*victim, ACTOR_STATE_TYPE::DEATH);
    // Long enough for the stun to run out on the dead actor, which is when its end would ask for
    // idle.
    Ticks(32);
    EXPECT_EQ(State(*victim), ACTOR_STATE_TYPE::DEATH) << "a corpse is not brought back to idle";
    // The pending state is checked as well, since an idle request still waiting there would not
    // show in the current state.
    EXPECT_NE(victim->GetComponent<StateComponent>()->NextState, static_cast<int32_t>(ACTOR_STATE_TYPE::IDLE));
    Add(2008, victim);
    Tick();
    EXPECT_EQ(State(*victim), ACTOR_STATE_TYPE::DEATH) << "nor stunned out of its death";
}

struct TeleportCase {
    const char* name;
    DIRECTION_TYPE facing;
    // Expected position after a blink of 300 units from 1000: 700 when facing right, 1300 when
    // facing left.
    int32_t x;
};

class BuffTeleport : public BuffTest, public ::testing::WithParamInterface<TeleportCase> {};

TEST_P(BuffTeleport, BlinksBackwardsAwayFromTheFacing) {
    target->GetComponent<TransformComponent>()->SetDirection(GetParam().facing);
    EXPECT_EQ(Add(2007), nullptr);
    EXPECT_EQ(X(*target), GetParam().x);
}

INSTANTIATE_TEST_SUITE_P(Cases, BuffTeleport,
                         ::testing::Values(TeleportCase{"FacingRight", DIRECTION_TYPE::RIGHT, 700},
                                           TeleportCase{"FacingLeft", DIRECTION_TYPE::LEFT, 1300}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuffTest, OverlappingSuperArmorsHoldTheImmunityUntilTheLastEnds) {
    auto& knockback = target->GetComponent<StatComponent>()->GetImmune(IMMUNE_TYPE::KNOCKBACK);
    Add(2009); // 30 ticks
    Ticks(20);
    Add(2010); // 20 ticks from here: 10 ticks past the first
    // Tick 32 overall: the 30-tick armor has just been removed, while the one added at tick 20 has
    // had 12 updates. An immunity kept as a plain flag would have been cleared by the first
    // removal.
    Ticks(12);
    EXPECT_EQ(Buffs().FindBuffs(BUFF_TYPE::SUPER_ARMOR)->size(), 1u) << "the first ended";
    EXPECT_TRUE(knockback.IsImmun());
    EXPECT_TRUE(target->GetComponent<StatComponent>()->GetImmune(IMMUNE_TYPE::RUSH).IsImmun());
    // Tick 42 overall, 22 after the second armor was added: its 21 updates are done and it is
    // removed.
    Ticks(10);
    EXPECT_FALSE(Buffs().HasBuff(BUFF_TYPE::SUPER_ARMOR));
    EXPECT_FALSE(knockback.IsImmun());
}

TEST_F(BuffTest, HoldStopsTheWalkAndGrabPullsTowardTheCaster) {
    auto* move = target->AddComponent<TerrainMoveComponent>();
    BaseBuff* hold = Add(2011);
    EXPECT_TRUE(move->CheckPause(Pause::HOLD));
    Buffs().RemoveBuff(hold);
    EXPECT_FALSE(move->CheckPause(Pause::HOLD));

    Add(2012);
    auto* grab = target->GetComponent<GrabComponent>();
    ASSERT_TRUE(grab);
    EXPECT_EQ(grab->TargetGuid, caster->Guid());
    EXPECT_EQ(grab->DurationTick, 30);
    EXPECT_EQ(grab->GrabSpeed, 100);
    // A count other than zero tells a component that was kept from one that was started over.
    grab->DeltaTick = 7;
    Add(2012, nullptr, false);
    EXPECT_EQ(target->GetComponent<GrabComponent>(), grab) << "a running grab is taken over";
    EXPECT_EQ(grab->DeltaTick, 7) << "its count goes on";
}

TEST_F(BuffTest, AnAbilityLivesWithItsBuff) {
    auto* abilities = target->AddComponent<AbilityComponent>();
    // The cast relies on row 2014 being an ability buff. A null result stays null through it, so
    // the assertion below still catches a failed add.
    auto* buff = static_cast<AddAbilityBuff*>(Add(2014));
    ASSERT_TRUE(buff);
    EXPECT_EQ(abilities->GetAbilities().size(), 1u);
    EXPECT_EQ(abilities->GetAbilities().front()->Guid, buff->AbilityGuid());
    Buffs().RemoveBuff(buff);
    EXPECT_TRUE(abilities->GetAbilities().empty());
}

TEST_F(BuffTest, BuffGuidsStartOverInEveryWorld) {
    Add(2002);
    Add(2001);
    // A second world beside the running one. Its guids start at the default while the first world
    // has moved on by two, so the counter belongs to the world and is not shared.
    WorldContexts next;
    EXPECT_EQ(next.GetBuffFactory().NextBuffGuid(), BuffFactory::DEFAULT_BUFF_GUID);
    EXPECT_EQ(contexts->GetBuffFactory().NextBuffGuid(), BuffFactory::DEFAULT_BUFF_GUID + 2);
}


struct StatCase {
    const char* name;
    int32_t idx;
    int32_t atkBase;
    /// A ratio modifier already on ATK (1/10000; 0 for none).
    int32_t ratioAdd;
    int32_t during;
    // ATK once the buff is gone. The ratio that was there before still applies, so 1000 with 10 %
    // gives 1100, not 1000.
    int32_t after;
};

class BuffStatValue : public BuffTest, public ::testing::WithParamInterface<StatCase> {};

// The expected values pin the order of the sum. Taking 150 off after the ratio would give 950
// instead of 935, and adding the two 10 % together would give 1200 instead of 1210.
TEST_P(BuffStatValue, AStatBuffIsAFlatAmountBeforeTheRatiosOfItsStatAndGoesWithIt) {
    const StatCase& c = GetParam();
    ActorStats& stats = *target->GetComponent<StatComponent>()->Stats;
    stats.SetStat(STAT_TYPE::ATK, c.atkBase);
    // The test itself is named as the modifier's source, so removing the buff must leave this
    // modifier in place.
    if (c.ratioAdd != 0) stats.AddStat(STAT_TYPE::ATK, c.ratioAdd, STAT_MODE_TYPE::RATIO_ADD, this);
    BaseBuff* buff = Add(c.idx);
    EXPECT_EQ(stats.FindStat(STAT_TYPE::ATK).Value(), c.during);
    Buffs().RemoveBuff(buff);
    EXPECT_EQ(stats.FindStat(STAT_TYPE::ATK).Value(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BuffStatValue,
    ::testing::Values(
        // (1000 - 150) x 1.1
        StatCase{"AtkDownUnderARatio", 2003, 1000, 1000, 935, 1100},
        // 10 % of the base value, then the ratio: (1000 + 100) x 1.1
        StatCase{"AtkUpFromTheBaseStat", 2016, 1000, 1000, 1210, 1100},
        // 1000000 x 30000 does not fit 32 bits: formed in 64, then x 0.0001 in float
        StatCase{"AProductBeyond32Bits", 2019, 1000000, 0, 4000000, 1000000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuffTest, ShieldsAddUpAndEachTakesBackWhatItAdded) {
    // Held by reference, so the checks below read the live total after each add and removal.
    SubStat& shield = target->GetComponent<StatComponent>()->GetSubStat(SUB_STAT_TYPE::MP_SHIELD);
    BaseBuff* first = Add(2004);
    // A different row, so it stacks on the first instead of replacing it: 3000 + 2000. Removing
    // the first then takes back its own 3000 and leaves 2000.
    Add(2005);
    EXPECT_EQ(shield.GetValue(), 5000);
    EXPECT_EQ(static_cast<MpShieldBuff*>(first)->Value(), 3000);
    Buffs().RemoveBuff(first);
    EXPECT_EQ(shield.GetValue(), 2000);
    Add(2018);
    EXPECT_EQ(target->GetComponent<StatComponent>()->GetSubStat(SUB_STAT_TYPE::REFLECT_DAMAGE).GetValue(), 1000);
}

} // namespace
