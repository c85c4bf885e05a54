// Skill activation: the refusal ladder, the MP toast, the event frame, node-major scripts, delayed nodes, gathered
// targets, the global cooldown and the skill guids.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/CombatTestSupport.h"
#include "tests/support/LogCapture.h"
#include "world/battle/AutoSkillComponent.h"
#include "world/battle/AutoSkillSystem.h"
#include "world/battle/BattleTargetComponent.h"
#include "world/battle/BattleTargetSearchComponent.h"
#include "world/battle/BattleTargetSortSystem.h"
#include "world/battle/DamageSystem.h"
#include "world/battle/EffectActiveSystem.h"
#include "world/battle/SkillActiveComponent.h"
#include "world/battle/SkillActiveSystem.h"
#include "world/battle/SkillToggleSystem.h"
#include "world/entity/ClientComponent.h"

namespace {

using combat_test::CombatTest;
using combat_test::SkillRow;
// The states are kept as plain integers because the state helpers and ChangeState are used with
// integers here.
constexpr int32_t kIdle = static_cast<int32_t>(ACTOR_STATE_TYPE::IDLE);
constexpr int32_t kAttack = static_cast<int32_t>(ACTOR_STATE_TYPE::ATTACK);
constexpr int32_t kActivationDeath = static_cast<int32_t>(ACTOR_STATE_TYPE::DEATH);

// The tests ask for skills through Request and read the outcome from log lines. An effect line
// holds the effect, caster>target, the level and the guid of the activation, with -1 as the target
// when there is none. Guids of activations start at 10000 in each test.
class SkillActivationTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        MakeSystems<SkillActiveSystem, EffectActiveSystem, DamageSystem, SkillToggleSystem, BattleTargetSortSystem>();
    }
    // The pointer is dereferenced unchecked, which relies on SetUp having made the system.
    SkillActiveSystem& Activation() { return *contexts->GetSystems().GetSystem<SkillActiveSystem>(); }
    /// Puts `skillId` in progress on the actor as skill activation would have.
    SkillActiveComponent* Running(Entity* e, int32_t skillId, int32_t duration) {
        // This goes around the request, so it pays no MP, starts no cooldown, takes no guid and
        // asks for no state change. The tests use it to choose the length of a skill freely.
        auto* active = e->AddComponent<SkillActiveComponent>();
        active->SkillData = &SkillRow(skillId);
        active->DurationTick = duration;
        return active;
    }
};

// One request against a prepared caster. The setup may be empty; the cooldown is that of the
// requested skill, and a running skill of 0 means none is in progress.
struct LadderCase {
    const char* name;
    int32_t skillId;
    int32_t mp;
    std::function<void(Entity*)> setup;
    bool passive;
    // Expected:
    size_t effects;
    int32_t mpAfter;
    std::vector<std::string> toggles;
    int32_t cooldownAfter;
    int32_t runningAfter;
    bool toast;
};
void PrintTo(const LadderCase& c, std::ostream* os) { *os << c.name; }

class RefusalLadder : public SkillActivationTest, public ::testing::WithParamInterface<LadderCase> {};

TEST_P(RefusalLadder, EachStepRefusesOrStartsAsItsRuleSays) {
    const LadderCase& c = GetParam();
    Entity* caster = Actor(TEAM_TYPE::A, 0, 1000, 100);
    // With the client component the caster counts as the local player; without it no case could
    // show the toast.
    caster->AddComponent<ClientComponent>();
    // MP is set through a method called SetHp, the name the component has for its value.
    caster->GetComponent<MpComponent>()->SetHp(c.mp);
    // The setup runs after the MP is set and before the request, so what it adds is already in
    // place when the rules are checked.
    if (c.setup) c.setup(caster);
    Request(caster->Guid(), c.skillId, nullptr, 1, c.passive);

    EXPECT_EQ(log.Of("effect").size(), c.effects);
    EXPECT_EQ(MpOf(caster), c.mpAfter);
    EXPECT_EQ(log.Of("toggle"), c.toggles);
    EXPECT_EQ(caster->GetComponent<SkillHandlerComponent>()->GetCooldownInfo(c.skillId).CurrentCooldownTick,
              c.cooldownAfter);
    const auto* active = caster->GetComponent<SkillActiveComponent>();
    // A component without skill data counts as nothing running, the same as no component at all.
    EXPECT_EQ(active && active->SkillData ? active->SkillData->idx : 0, c.runningAfter);
    EXPECT_EQ(notices->toasts, c.toast ? std::vector<std::string>{"MP가 부족합니다. / 0"} : std::vector<std::string>{});
}

// No tick runs in the ladder, so a cooldown of 9 set here must still read 9 afterwards, whether
// the skill was refused or used as a passive.
void Cooling(Entity* e) { e->GetComponent<SkillHandlerComponent>()->AddSkillCooldown(105, 9); }
void ToggleOn(Entity* e) { e->GetComponent<SkillHandlerComponent>()->AddToggleSkill(104, 10000); }

// Skill 105 costs 50: 49 is refused and 50 leaves 0. Toggle 104 costs 10, so 25 leaves 15;
// switching it off costs nothing, and both ways start its cooldown of 30. The names hold spaces
// and commas, which GoogleTest does not accept in a test name, so the cases are numbered and
// PrintTo shows the name.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusalLadder,
    ::testing::Values(
        LadderCase{"a cooling skill is refused silently", 105, 100, Cooling, false, 0, 100, {}, 9, 0, false},
        LadderCase{"too little MP shows the toast and changes nothing", 105, 49, nullptr, false, 0, 49, {}, 0, 0, true},
        LadderCase{"enough MP starts it and pays", 105, 50, nullptr, false, 1, 0, {}, 0, 0, false},
        LadderCase{"a running toggle is switched off even at MP 0, with its cooldown", 104, 0, ToggleOn, false, 0, 0,
                   {"toggle 0 104 off g-1"}, 30, 0, false},
        LadderCase{"a toggle starts, pays and reports its instance", 104, 25, nullptr, false, 1, 15,
                   {"toggle 0 104 on g10000"}, 30, 0, false},
        LadderCase{"a passive skill skips cooldown, MP and toast", 105, 0, Cooling, true, 1, 0, {}, 9, 0, false},
        LadderCase{"a non-cancellable skill in progress refuses an animated one", 113, 100,
                   [](Entity* e) {
                       // Skill 101 cannot be cancelled, so it must still be the one in progress
                       // after 113 was asked for.
                       auto* a = e->AddComponent<SkillActiveComponent>();
                       a->SkillData = &SkillRow(101);
                       a->DurationTick = 30;
                   },
                   false, 0, 100, {}, 0, 101, false},
        LadderCase{"a cancellable one is replaced", 113, 100,
                   [](Entity* e) {
                       // Skill 102 gives way to 113. No effect is expected although 113 starts,
                       // because its event frame would need a tick and none runs.
                       auto* a = e->AddComponent<SkillActiveComponent>();
                       a->SkillData = &SkillRow(102);
                       a->DurationTick = 30;
                   },
                   false, 0, 100, {}, 0, 113, false}),
    [](const ::testing::TestParamInfo<LadderCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(SkillActivationTest, TheMpToastIsForTheLocalPlayersOwnPressesOnly) {
    MakeSystems<AutoSkillSystem>();
    Entity* player = Actor(TEAM_TYPE::A, 0, 1000, 100);
    player->AddComponent<ClientComponent>();
    player->GetComponent<MpComponent>()->SetHp(0);
    player->AddComponent<AutoSkillComponent>();
    player->GetComponent<SkillHandlerComponent>()->AddActiveSkill(105, 1);
    Entity* opponent = Actor(TEAM_TYPE::B, 300, 1000, 0);
    // The automatic use gets five chances at a skill the player has no MP for, so a toast on that
    // path would show.
    Ticks(5);
    EXPECT_TRUE(notices->toasts.empty()) << "the automatic use asks every tick and is refused silently";
    Request(opponent->Guid(), 105);
    EXPECT_TRUE(notices->toasts.empty()) << "not the local player";
    // The same skill at the same MP now does show the toast, which proves that the empty lists
    // above did not come from notices going unrecorded.
    Request(player->Guid(), 105);
    EXPECT_EQ(notices->toasts.size(), 1u) << "a press of the player's own button";
}

TEST_F(SkillActivationTest, AnAnimatedSkillStartsInTheAttackStateAndEndsInIdle) {
    Entity* caster = Actor(TEAM_TYPE::A, 0);
    // The search is added only so that its removal at the start of the skill can be seen.
    caster->AddComponent<BattleTargetSearchComponent>();
    Request(caster->Guid(), 108);
    auto* active = caster->GetComponent<SkillActiveComponent>();
    ASSERT_NE(active, nullptr);
    // 1.5 s at 30 ticks a second is 45 ticks.
    EXPECT_EQ(active->DurationTick, 45) << "the stance row's 1.5 s";
    EXPECT_EQ(NextStateOf(caster), kAttack);
    EXPECT_FALSE(caster->HasComponent<BattleTargetSearchComponent>()) << "no basic attack is searched meanwhile";
    // Exactly the skill's length: the IDLE request is made by the last of these ticks.
    Ticks(45);
    EXPECT_EQ(NextStateOf(caster), kIdle) << "the skill ran out: IDLE, with interrupt";
    EXPECT_EQ(log.Of("effect").size(), 1u);
}

// The first update sees a DeltaTick of 0, so the event frame at DeltaTick n comes with update n +
// 1: 15 gives update 16 and 22 gives update 23.
TEST_F(SkillActivationTest, TheEventFrameFallsOnTheTickOfRatioTimesDuration) {
    const struct {
        int32_t skillId;
        int32_t duration;
        int32_t firesOnUpdate; // 1-based update of the skill; 0: never
    } cases[] = {
        {101, 30, 16},  // 5000 x 30 x 0.0001f = 15: DeltaTick 15
        {101, 45, 23},  // 22.5 falls within DeltaTick 22
        {109, 30, 0},   // a ratio of 10000 never comes before the end
        {101, 0, 1},    // no length: the first update
    };
    for (const auto& c : cases) {
        // The log is shared by all cases, so lines left from the one before would count as a
        // firing at the first update.
        log.lines.clear();
        Entity* caster = Actor(TEAM_TYPE::A, 0);
        Request(caster->Guid(), c.skillId);
        // The request has only set the skill up and no update has run yet, so the length can still
        // be replaced.
        caster->GetComponent<SkillActiveComponent>()->DurationTick = c.duration;
        int32_t fired = 0;
        // The skill's own updates; its component then goes with the attack state (not run here).
        for (int32_t update = 1; update <= std::max(c.duration, 1); ++update) {
            Tick();
            // Only the first update with an effect is kept; the count further down catches a
            // second firing.
            if (fired == 0 && !log.Of("effect").empty()) fired = update;
        }
        EXPECT_EQ(fired, c.firesOnUpdate) << c.skillId << " over " << c.duration;
        EXPECT_LE(log.Of("effect").size(), 1u) << "an event frame fires once";
        // Nothing else takes the component off here, and a caster left with it would stay in the
        // passes of the next case.
        caster->RemoveComponent<SkillActiveComponent>();
    }
}

// The guids in the expected lines are those of the actors in the order they are made: 0 for the
// caster, 1 and 2 for the targets.
TEST_F(SkillActivationTest, AScriptRaisesNodeByNodeForEveryTargetWithOneGuidPerActivation) {
    Entity* caster = Actor(TEAM_TYPE::A, 0);
    Entity* a = Actor(TEAM_TYPE::B, 100);
    Entity* b = Actor(TEAM_TYPE::B, 200);
    const std::vector<uint32_t> targets{a->Guid(), b->Guid()};
    // The outer loop is over the nodes: 203 reaches both targets before 204 is raised for either.
    // Going target by target would put 204 for target 1 in second place.
    Request(caster->Guid(), 103, &targets, 3);
    EXPECT_EQ(log.Of("effect"), (std::vector<std::string>{
                                    "effect 203 0>1 lv3 g10000", "effect 203 0>2 lv3 g10000",
                                    "effect 204 0>1 lv3 g10000", "effect 204 0>2 lv3 g10000",
                                    "effect 202 0>1 lv3 g10000", "effect 202 0>2 lv3 g10000"}));
    log.lines.clear();
    // Without a level the request uses 1, and the new activation has the next guid.
    Request(caster->Guid(), 103);
    EXPECT_EQ(log.Of("effect"), (std::vector<std::string>{"effect 203 0>-1 lv1 g10001", "effect 204 0>-1 lv1 g10001",
                                                          "effect 202 0>-1 lv1 g10001"}))
        << "no target: each node once, for nobody";
    // Two activations have used 10000 and 10001, whatever the number of nodes and targets in them.
    EXPECT_EQ(Activation().GetSkillGuid(), 10002u);
}

TEST_F(SkillActivationTest, DelayedNodesRaiseLaterWithTheValuesOfTheirRequest) {
    Entity* caster = Actor(TEAM_TYPE::A, 0);
    // No actor has the guid 7. The effect is raised for it all the same, which shows that the
    // value comes straight from the request.
    const std::vector<uint32_t> targets{7};
    Request(caster->Guid(), 107, &targets, 4);
    EXPECT_TRUE(log.Of("effect").empty());
    Tick();
    EXPECT_EQ(log.Of("effect"), std::vector<std::string>{"effect 203 0>7 lv4 g10000"})
        << "a ratio below 334 is 0 ticks: the start of the next tick";
    // Had the waiting node read the current guid when it is raised, it would now carry 10001
    // instead of 10000.
    Request(caster->Guid(), 103); // another activation meanwhile takes the next guid
    log.lines.clear();
    // One tick has already passed, so these 28 make 29 and the next one is the thirtieth.
    Ticks(28);
    EXPECT_TRUE(log.Of("effect").empty());
    Tick();
    EXPECT_EQ(log.Of("effect"), std::vector<std::string>{"effect 203 0>7 lv4 g10000"}) << "30 ticks for 10000";
}

// With a radius of 0 the front line of an actor is its own x, so the distances below can be read
// off the positions.
void GiveBattleTarget(Entity* e) { e->AddComponent<BattleTargetComponent>()->SetRadiusSize(0); }

TEST_F(SkillActivationTest, EnemyTargetsAreGatheredAtTheEventFrameFrontFirstWithinReach) {
    Entity* caster = Actor(TEAM_TYPE::A, 0);
    GiveBattleTarget(caster);
    Entity* dead = Actor(TEAM_TYPE::B, 200);
    // The dead actor stands in front of the others, so the walk over the enemies meets it first
    // and has to go past it.
    dead->GetComponent<InfoComponent>()->SetAlive(false);
    Entity* near = Actor(TEAM_TYPE::B, 250);
    Entity* far = Actor(TEAM_TYPE::B, 400);
    for (Entity* e : {dead, near, far}) GiveBattleTarget(e);
    // The targets are taken from the sorted team, so a sort pass has to run before the event
    // frame.
    Tick(); // the sort pass orders team B: 200, 250, 400
    Request(caster->Guid(), 101);
    // The targets are looked up in this tick, not at the request, which named none. From x 0 with
    // a reach of 300, the enemy at 250 is hit and the one at 400 is not.
    Tick();
    EXPECT_EQ(log.Of("effect"),
              std::vector<std::string>{"effect 201 0>" + std::to_string(near->Guid()) + " lv1 g10000"})
        << "the dead one is skipped, the one at 400 is out of reach (300) and ends the walk";
    EXPECT_EQ(HpOf(near), 0);
    EXPECT_EQ(HpOf(far), 1000);

    near->GetComponent<InfoComponent>()->SetAlive(false);
    log.lines.clear();
    Tick();
    // The component of the first activation is still on the caster and is taken off so that the
    // second one starts anew.
    caster->RemoveComponent<SkillActiveComponent>();
    Request(caster->Guid(), 101);
    Tick();
    // An activation that finds nobody still takes a guid and raises its node, with -1 as the
    // target.
    EXPECT_EQ(log.Of("effect"), std::vector<std::string>{"effect 201 0>-1 lv1 g10001"})
        << "the front living enemy is out of reach: no targets, and the damage node does nothing";
    EXPECT_TRUE(log.Of("damage").empty());
}

TEST_F(SkillActivationTest, TheLocalPlayersNonCancellableSkillCoolsItsOtherAnimatedSkills) {
    Entity* player = Actor(TEAM_TYPE::A, 0);
    player->AddComponent<ClientComponent>();
    auto* slots = player->GetComponent<SkillHandlerComponent>();
    for (int32_t id : {108, 113, 114, 102}) slots->AddActiveSkill(id, 1);
    // The cooldown of 5 is shorter than the 45 ticks of skill 108, so both lengthening it and
    // starting it over would show.
    slots->AddSkillCooldown(102, 5);
    Request(player->Guid(), 108);
    EXPECT_EQ(slots->GetCooldownInfo(113).CurrentCooldownTick, 45) << "animated: as long as the running skill";
    EXPECT_FALSE(slots->IsCooldown(114)) << "not animated";
    EXPECT_EQ(slots->GetCooldownInfo(102).CurrentCooldownTick, 5) << "a running cooldown stays";
    EXPECT_FALSE(slots->IsCooldown(108)) << "the skill itself has no cooldown of its own";

    // This caster has no client component; its skill 113 is animated like the player's and must
    // stay free.
    Entity* other = Actor(TEAM_TYPE::A, 0);
    other->GetComponent<SkillHandlerComponent>()->AddActiveSkill(113, 1);
    Request(other->Guid(), 108);
    EXPECT_FALSE(other->GetComponent<SkillHandlerComponent>()->IsCooldown(113)) << "only the local player's";
}

TEST_F(SkillActivationTest, ATableErrorEndsOnlyTheEffectItHit) {
    // The capture has to exist before the request, as the error is logged while the request runs.
    LogCapture capture;
    Entity* caster = Actor(TEAM_TYPE::A, 0);
    Request(caster->Guid(), 118);
    // Both nodes are raised; the error belongs to what the first one leads to, and it must not
    // stop the loop over the nodes.
    EXPECT_EQ(log.Of("effect").size(), 2u) << "the second node is raised after the first failed";
    EXPECT_TRUE(capture.Contains("999"));
    EXPECT_EQ(Activation().GetSkillGuid(), 10001u) << "the activation completed";
    // A skill that is in no table is logged by its id and does not bring the caller down.
    Request(caster->Guid(), 424242);
    EXPECT_TRUE(capture.Contains("424242"));
}

TEST_F(SkillActivationTest, ARequestForADeadActorDoesNothing) {
    Entity* caster = Actor(TEAM_TYPE::A, 0);
    caster->GetComponent<InfoComponent>()->SetAlive(false);
    Request(caster->Guid(), 105);
    EXPECT_TRUE(log.Of("effect").empty());
    // The counter still stands at its first value, so the request was turned away before a guid
    // was taken.
    EXPECT_EQ(Activation().GetSkillGuid(), 10000u) << "a dead caster uses no guid";
}

TEST_F(SkillActivationTest, APassGoesOverTheListAsItWasWhenAnEventFrameChangesIt) {
    // Skill 101 over two ticks reaches its event frame at its second update. There, the first caster's effect
    // destroys a later caster (a new actor with a skill of its own made at once, most likely in the same pooled
    // object), ends another's skill, and ends and starts again a third's.
    Entity* first = Actor(TEAM_TYPE::A, 0);
    Entity* untouched = Actor(TEAM_TYPE::A, 10);
    Entity* destroyed = Actor(TEAM_TYPE::A, 20);
    Entity* ended = Actor(TEAM_TYPE::A, 30);
    Entity* restarted = Actor(TEAM_TYPE::A, 40);
    // All five start together and are updated in the order they joined, so everything the first
    // one changes concerns casters whose turn is still to come.
    for (Entity* e : {first, untouched, destroyed, ended, restarted}) Running(e, 101, 2);
    // The guid is stored up front and compared by value in the observer. An entity pointer would
    // say little here, since a pooled object may be handed out again.
    const uint32_t firstGuid = first->Guid();
    Entity* newcomer = nullptr;
    const auto changes = [&] {
        contexts->Monster().DestroyEntity(destroyed->Guid());
        newcomer = Actor(TEAM_TYPE::A, 20);
        // The newcomer gets the same skill and length as the actor it replaces, so if the pass
        // took it for that actor its DeltaTick would move.
        Running(newcomer, 101, 2);
        ended->RemoveComponent<SkillActiveComponent>();
        restarted->RemoveComponent<SkillActiveComponent>();
        // The skill starts again from DeltaTick 0, so the update it still gets in this pass is its
        // first and brings no event frame.
        Running(restarted, 101, 2);
    };
    bool changed = false;
    GameEventManager::Instance().AddObserver<EffectActiveEvent>(
        ObserverKey::Of(this, 100),
        EffectActiveEvent::TypedNotifyCallback([firstGuid, &changed, &changes](EffectActiveEvent& e) {
            // The guid is tested first, so the effect of another caster does not use up the flag;
            // the exchange then lets the changes happen only once.
            if (e.EntityGuid != firstGuid || std::exchange(changed, true)) return;
            changes();
        }));
    // For two ticks the event frame is at 5000 x 2 x 0.0001 = DeltaTick 1, so this first pass only
    // moves the casters from 0 to 1.
    Tick();
    log.lines.clear();
    Tick();
    ASSERT_NE(newcomer, nullptr) << "the first caster's event frame came";
    std::vector<std::string> casters;
    for (const std::string& line : log.Of("effect")) {
        // Seven characters skip "effect ", so the search finds the space after the effect id; the
        // caster stands between it and the '>'.
        const std::string caster = line.substr(line.find(' ', 7) + 1, line.find('>') - line.find(' ', 7) - 1);
        // Lines in a row from one caster are counted once, so the list gives the order of the
        // casters however many effects each raises.
        if (casters.empty() || casters.back() != caster) casters.push_back(caster);
    }
    EXPECT_EQ(casters, (std::vector<std::string>{std::to_string(firstGuid), std::to_string(untouched->Guid())}))
        << "only the casters still there reach their event frames";
    // The caster next in line lost no update and got no extra one while the list changed in front
    // of it.
    EXPECT_EQ(untouched->GetComponent<SkillActiveComponent>()->DeltaTick, 2);
    EXPECT_EQ(newcomer->GetComponent<SkillActiveComponent>()->DeltaTick, 0) << "it joined during the pass";
    EXPECT_FALSE(ended->HasComponent<SkillActiveComponent>());
    EXPECT_EQ(restarted->GetComponent<SkillActiveComponent>()->DeltaTick, 1) << "updated once, in its old place";
    // In the following pass the newcomer and the restarted skill are ordinary members and each
    // moves on by one.
    Tick();
    EXPECT_EQ(newcomer->GetComponent<SkillActiveComponent>()->DeltaTick, 1);
    EXPECT_EQ(restarted->GetComponent<SkillActiveComponent>()->DeltaTick, 2);
}

TEST_F(SkillActivationTest, TheEndOfASkillDoesNotOverrideADeathAskedInTheSameTick) {
    Entity* caster = Actor(TEAM_TYPE::A, 0);
    // With a length of one tick the skill ends in the very pass that follows the request for
    // death.
    Running(caster, 113, 1);
    caster->GetComponent<StateComponent>()->ChangeState(kActivationDeath, false);
    Tick();
    // The end of a skill asks for IDLE with interrupt, which would bring the dying actor back if
    // it replaced the state already asked for.
    EXPECT_EQ(NextStateOf(caster), kActivationDeath);
}

} // namespace
