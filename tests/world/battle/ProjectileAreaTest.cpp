// Projectiles and area effects over rows added to the sample tables, launched in a running battle world: flight and
// its carried remainder, the distance and action budgets, enemies only, a rush carrying what it reaches; an area
// effect's activations, a row of them cast along a facing, and the removal of both.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/tables/SkillTables.h"
#include "player/UserManager.h"
#include "player/battle/BattleDefinitionBuilder.h"
#include "tests/support/StageBattleSupport.h"
#include "world/actors/PlayerContext.h"
#include "world/battle/AreaEffectContext.h"
#include "world/battle/AttackComponent.h"
#include "world/battle/BattleTargetComponent.h"
#include "world/battle/GameUtil.h"
#include "world/battle/MonsterContext.h"
#include "world/battle/ProjectileComponent.h"
#include "world/battle/ProjectileContext.h"
#include "world/battle/ProjectileMoveComponent.h"
#include "world/battle/TerrainMoveComponent.h"
#include "world/physics/TeamComponent.h"

namespace {

// Builds one row for Projectile.xml. The target and the scripts are the same for every row, so the
// tests differ only in size, speed and budgets. The string_view is turned into a string because
// the two cannot be joined with +, and the closing newline lets rows be chained.
std::string ProjectileRow(int32_t idx, int32_t radius, int32_t speed, int32_t actions, int32_t distance,
                          std::string_view rush) {
    return "<row><idx>" + std::to_string(idx) + "</idx><prefab_name>arrow</prefab_name><animation_names>[fly]"
           "</animation_names><target>ENEMY</target><collider_radius>" + std::to_string(radius) +
           "</collider_radius><move_speed_ratio>" + std::to_string(speed) + "</move_speed_ratio><action_count>" +
           std::to_string(actions) + "</action_count><action_visual_effect_idx>0</action_visual_effect_idx><distance>" +
           std::to_string(distance) + "</distance><active_script>[31000,0]</active_script><passive_script>"
           "</passive_script><rush_type>" + std::string(rush) + "</rush_type></row>\n";
}

// Builds one row for AreaEffect.xml with a radius of 120. The delay and the duration are
// ten-thousandths of a second at 30 ticks a second: 5000 is 15 ticks and 30000 is 90. move is the
// distance ahead of the caster, and multiple is the spacing between the members when a row of
// effects is cast.
std::string AreaRow(int32_t idx, int32_t move, int32_t multiple, int32_t delay, int32_t count, int32_t duration) {
    return "<row><idx>" + std::to_string(idx) + "</idx><prefab_name>fire_field</prefab_name><animation_names>[loop]"
           "</animation_names><target>ENEMY</target><collider_radius>120</collider_radius><move_type>FIX</move_type>"
           "<move_param>" + std::to_string(move) + "</move_param><height_param>0</height_param><multiple_param>" +
           std::to_string(multiple) + "</multiple_param><start_script></start_script><start_delay_ratio>0"
           "</start_delay_ratio><update_script>[31000,0]</update_script><update_delay_ratio>" +
           std::to_string(delay) + "</update_delay_ratio><update_count>" + std::to_string(count) +
           "</update_count><update_visual_effect_idx>0</update_visual_effect_idx><update_animation_loop>YES"
           "</update_animation_loop><duration_ratio>" + std::to_string(duration) + "</duration_ratio><finish_script>"
           "</finish_script><finish_visual_effect_idx>0</finish_visual_effect_idx><finish_delay_ratio>0"
           "</finish_delay_ratio></row>\n";
}

/// An area effect that follows its caster, placed `move` ahead of it at first.
std::string FollowingAreaRow(int32_t idx, int32_t move) {
    std::string row = AreaRow(idx, move, 0, 5000, 0, 30000);
    const std::string fix = "<move_type>FIX</move_type>";
    // The search text must match what AreaRow writes, letter for letter. If the tag there changes,
    // find returns npos and replace throws std::out_of_range, so the tests fail loudly instead of
    // running with a fixed area.
    row.replace(row.find(fix), fix.size(), "<move_type>FOLLOW</move_type>");
    return row;
}

// Runs projectiles and area effects in a started battle. The extra rows are added to the sample
// tables, SetUp starts the battle and listens for EffectActiveEvent, and each raise is copied into
// effects. The tests create their objects through the contexts, tick the world, and then ask the
// helpers what a given source guid raised.
class ProjectileAreaTest : public stage_battle::StageBattleTest {
protected:
    // Keyed by table file name; the same idx may appear in several tables. Projectiles: 901 flies
    // with a fraction, 902 stands still with two actions, 903 stands still with none, 904 rushes.
    // Areas: 901 activates four times, 902 not at all, 903 has no delay between activations, 904
    // is laid in a row, 905 follows its caster.
    std::map<std::string, std::string> ExtraRows() const override {
        return {
            // A battle without monsters that never ends by itself.
            {"Stage.xml",
             "<row><idx>901</idx><pre_stage_idx>0</pre_stage_idx><reward_list></reward_list><bg_name>bg_field_1"
             "</bg_name><name>test</name><limit_time_ratio>9000000</limit_time_ratio><stage_type>RUSH</stage_type>"
             "<mosnter_list></mosnter_list><wave_time_ratio>0</wave_time_ratio><event_monster_list>"
             "</event_monster_list><rush_limit_count>5</rush_limit_count><monster_count>1</monster_count><boss>"
             "</boss><idle_stage_idx>0</idle_stage_idx><bgm_idx>2</bgm_idx><boss_bgm_idx>3</boss_bgm_idx></row>\n"},
            {"Projectile.xml", ProjectileRow(901, 10, 15000, 5, 30, "NO") + ProjectileRow(902, 40, 0, 2, 30, "NO") +
                                   ProjectileRow(903, 40, 0, 0, 30, "NO") + ProjectileRow(904, 10, 10000, 0, 300, "YES")},
            {"AreaEffect.xml", AreaRow(901, 0, 0, 5000, 4, 30000) + AreaRow(902, 0, 0, 5000, 0, 30000) +
                                   AreaRow(903, 0, 0, 0, 5, 30000) + AreaRow(904, 100, 150, 5000, 0, 30000) +
                                   FollowingAreaRow(905, 100)},
        };
    }
    void SetUp() override {
        StageBattleTest::SetUp();
        Store(900, BATTLE_TYPE::STAGE);
        Driver().PlayBattleWorld(BattleDefinitionBuilder::Battle(UserManager::Instance()));
        // A fatal failure here leaves SetUp and GoogleTest then skips the test body, so no test
        // goes on to use contexts of a battle that did not start.
        ASSERT_NE(GameManager::Instance().GetWorld(), nullptr);
        client = Contexts().Player().GetClient();
        // The client stands still where the test puts it and never strikes the monsters the test sets up.
        StateExtensions::ChangeState(*client->GetComponent<StateComponent>(), ACTOR_STATE_TYPE::WAIT, true);
        client->RemoveComponent<AttackComponent>();
        Tick();
        // Added after the first tick, so whatever was raised while the battle started is not in
        // the list.
        GameEventManager::Instance().AddObserver<EffectActiveEvent>(
            ObserverKey::Of(this, 30), EffectActiveEvent::TypedNotifyCallback([this](EffectActiveEvent& e) {
                // The fields are copied out at once because the event object is shared and the
                // next raise overwrites it. The values are positional and must follow the order of
                // the members of Effect.
                effects.push_back({e.EntityGuid, e.TargetGuid, World().GetCurrentTick(), e.Level, e.IsPassive, e.SkillGuid});
            }));
    }
    /// A monster at x on team `team`, standing still in WAIT unless it is to walk.
    Entity* Standing(int32_t x, TEAM_TYPE team = TEAM_TYPE::B, bool wait = true) {
        Entity* m = Contexts().Monster().CreateMonster(1001, 1, GameUtil::EmptyGuid);
        m->GetComponent<TeamComponent>()->SetTeam(team);
        m->GetComponent<TransformComponent>()->SetPosition(x, 0);
        // The last argument forces the change. Without WAIT the monster keeps the state it was
        // created in, which the rush test uses to have a target that moves by itself.
        if (wait) StateExtensions::ChangeState(*m->GetComponent<StateComponent>(), ACTOR_STATE_TYPE::WAIT, true);
        return m;
    }
    // Sets y to 0 as well, so it also puts an actor back on the ground line.
    void Place(Entity* e, int32_t x) { e->GetComponent<TransformComponent>()->SetPosition(x, 0); }
    int32_t X(const Entity* e) { return e->GetComponent<TransformComponent>()->Position().x; }
    // Keeps the order of the raises and any repeats, so the size of the result is the number of
    // hits and not of different targets.
    std::vector<uint32_t> TargetsOf(uint32_t source) const {
        std::vector<uint32_t> out;
        for (const auto& e : effects)
            if (e.source == source) out.push_back(e.target);
        return out;
    }
    // These are counts of the world's clock, not ticks since the source was created; the caller
    // has to subtract its own start.
    std::vector<int32_t> TicksOf(uint32_t source) const {
        std::vector<int32_t> out;
        for (const auto& e : effects)
            if (e.source == source) out.push_back(e.tick);
        return out;
    }

    // A copy of one raised event. It has to be declared ahead of EffectsOf and the effects member,
    // which name it in their declarations; SetUp can use it earlier because member function bodies
    // see the whole class.
    struct Effect {
        uint32_t source, target;
        int32_t tick;
        int32_t level = 0;
        bool passive = false;
        uint32_t skill = 0;
    };
    /// What a passive skill's raise leaves in the shared effect event: its flag and its skill instance.
    static void LeavePassiveInTheSharedEvent() {
        // Changes the shared event without raising it, so nothing is recorded here; the values
        // just lie there for the next raise to overwrite or, wrongly, to pass on.
        GameEventManager::Instance().GetGameEvent<EffectActiveEvent>().SetIsPassive(true).SetSkillGuid(10004).SetLevel(9);
    }
    /// The effects `source` raised, each with the level, flag and skill it carried.
    std::vector<Effect> EffectsOf(uint32_t source) const {
        std::vector<Effect> out;
        for (const auto& e : effects)
            if (e.source == source) out.push_back(e);
        return out;
    }
    Entity* client = nullptr;
    // Grows through the whole test. GoogleTest builds a new fixture object for each test, so it
    // starts empty every time.
    std::vector<Effect> effects;
};

TEST_F(ProjectileAreaTest, AProjectileFliesWithItsCarriedFractionAndDiesAtItsDistance) {
    Place(client, 0);
    Tick();
    Entity* arrow = Contexts().Projectile().CreateProjectile(901, client->Guid(), GameUtil::EmptyGuid, 1, 10000);
    ASSERT_NE(arrow, nullptr);
    // Kept apart from the pointer, because the lookups after the entity is destroyed may no longer
    // go through arrow.
    const uint32_t guid = arrow->Guid();
    // Positions are compared with the place of creation, so the test does not depend on how far
    // from the client a projectile appears.
    const int32_t start = X(arrow);
    std::vector<int32_t> flown;
    for (int32_t i = 0; i < 6; ++i) {
        Tick();
        flown.push_back(X(arrow) - start);
    }
    EXPECT_EQ(flown, (std::vector<int32_t>{1, 3, 4, 6, 7, 9})) << "15000 a tick: 1.5 units with the fraction carried";
    // Distance 30 counts one whole unit a tick: reached on the 30th tick, no move after it, gone the tick after.
    for (int32_t i = 6; i < 30; ++i) Tick();
    EXPECT_EQ(X(arrow) - start, 45);
    // The budget counts the whole units of the speed, 15000 / 10000 = 1 a tick, and leaves out the
    // carried fraction. That is why it reads 30 after 30 ticks while x has moved 30 x 1.5 = 45.
    EXPECT_EQ(arrow->GetComponent<ProjectileComponent>()->MoveDelta, 30);
    Tick();
    EXPECT_EQ(X(arrow) - start, 45) << "DEATH begins before the move system runs";
    EXPECT_NE(Contexts().GetEntities().FindEntity(guid), nullptr);
    // The end takes two ticks: in the first the projectile is dying but can still be found, and in
    // the second it is destroyed and leaves the context's list.
    Tick();
    EXPECT_EQ(Contexts().GetEntities().FindEntity(guid), nullptr);
    EXPECT_TRUE(Contexts().Projectile().GetProjectiles().empty());
}

TEST_F(ProjectileAreaTest, AProjectileHitsEnemiesOnlyWhileItsActionsLast) {
    Place(client, 0);
    Tick();
    const int32_t at = 0;
    // Stands on the same spot as the enemies, so only its team can keep it from being hit.
    Entity* ally = Standing(at + 30, TEAM_TYPE::A);
    std::vector<uint32_t> enemies;
    for (int32_t i = 0; i < 3; ++i) enemies.push_back(Standing(at + 30)->Guid());
    Entity* arrow = Contexts().Projectile().CreateProjectile(902, client->Guid(), GameUtil::EmptyGuid, 1, 10000);
    ASSERT_NE(arrow, nullptr);
    // A still projectile over the four: it never moves, so only its actions end it.
    Place(arrow, at + 30);
    const uint32_t guid = arrow->Guid();
    // Enough for both actions and for the removal that follows them.
    for (int32_t i = 0; i < 5; ++i) Tick();
    const std::vector<uint32_t> hit = TargetsOf(guid);
    ASSERT_EQ(hit.size(), 2u) << "two actions, three enemies in reach";
    for (uint32_t target : hit) {
        EXPECT_NE(target, ally->Guid());
        EXPECT_NE(std::find(enemies.begin(), enemies.end(), target), enemies.end());
    }
    EXPECT_EQ(Contexts().GetEntities().FindEntity(guid), nullptr) << "gone after its last action";

    // No actions: it never hits and (still) never ends by distance.
    Entity* blank = Contexts().Projectile().CreateProjectile(903, client->Guid(), GameUtil::EmptyGuid, 1, 10000);
    Place(blank, at + 30);
    // Twice the 30 ticks in which a projectile at one unit a tick would use up this distance; at
    // speed 0 nothing is ever counted towards it.
    for (int32_t i = 0; i < 60; ++i) Tick();
    EXPECT_TRUE(TargetsOf(blank->Guid()).empty());
    EXPECT_NE(Contexts().GetEntities().FindEntity(blank->Guid()), nullptr);
}

TEST_F(ProjectileAreaTest, AHitAndAnAreasTouchRaiseTheirEffectsAsTheirOwnNotAsThePreviousRaiseLeftThem) {
    Place(client, 0);
    Tick();
    Standing(0);
    Standing(30);
    // Level and skill differ between the arrow, the area and the values left in the shared event
    // (3, 4 and 9; 10005, 10006 and 10004), so a mix-up of any two shows.
    Entity* arrow = Contexts().Projectile().CreateProjectile(902, client->Guid(), GameUtil::EmptyGuid, 3, 10005);
    ASSERT_NE(arrow, nullptr);
    Place(arrow, 30);
    Entity* area = Contexts().AreaEffect().CreateAreaEffect(903, client->Guid(), 4, 10006);
    ASSERT_NE(area, nullptr);
    const uint32_t arrowGuid = arrow->Guid(), areaGuid = area->Guid();
    for (int32_t i = 0; i < 10; ++i) {
        // Repeated before every tick, because a raise during the tick replaces what was left
        // there.
        LeavePassiveInTheSharedEvent();
        Tick();
    }
    const std::vector<Effect> hits = EffectsOf(arrowGuid), touches = EffectsOf(areaGuid);
    // Without these two checks, the loops below would pass on empty lists. Ten ticks are enough
    // for row 903, which affects on its sixth idle tick.
    ASSERT_FALSE(hits.empty());
    ASSERT_FALSE(touches.empty());
    for (const Effect& e : hits) {
        EXPECT_FALSE(e.passive);
        EXPECT_EQ(e.level, 3);
        EXPECT_EQ(e.skill, 10005u);
    }
    for (const Effect& e : touches) {
        EXPECT_FALSE(e.passive);
        EXPECT_EQ(e.level, 4);
        EXPECT_EQ(e.skill, 10006u);
    }
}

TEST_F(ProjectileAreaTest, ARushProjectileCarriesTheEnemyItReachesAndLetsGoAtItsEnd) {
    Place(client, 0);
    Tick();
    Entity* arrow = Contexts().Projectile().CreateProjectile(904, client->Guid(), GameUtil::EmptyGuid, 1, 10000);
    ASSERT_NE(arrow, nullptr);
    Place(arrow, 100);
    Entity* enemy = Standing(150, TEAM_TYPE::B, false);
    // Sets the near edge of the enemy at 90, behind the projectile's x of 100, although its centre
    // at 150 is still ahead.
    enemy->GetComponent<BattleTargetComponent>()->SetRadiusSize(60);
    Tick();
    Tick();
    ASSERT_EQ(arrow->GetComponent<ProjectileMoveComponent>()->RushTargets.size(), 1u) << "150 - 60 < 100: caught";
    for (int32_t i = 0; i < 20; ++i) {
        Tick();
        // The enemy was not put into WAIT, so being at the same x on all 20 ticks shows that the
        // projectile decides its place and not its own walk.
        EXPECT_EQ(X(enemy), X(arrow)) << "carried at the projectile's x";
    }
    EXPECT_TRUE(enemy->GetComponent<TerrainMoveComponent>()->CheckPause(TerrainMoveComponent::PAUSE_TYPE::RUSH_KNOCKBACK));
    // Ends the flight by hand, since a distance of 300 at one unit a tick would take 300 ticks.
    StateExtensions::ChangeState(*arrow->GetComponent<StateComponent>(), ACTOR_STATE_TYPE::DEATH);
    Tick();
    EXPECT_FALSE(enemy->GetComponent<TerrainMoveComponent>()->CheckPause(TerrainMoveComponent::PAUSE_TYPE::RUSH_KNOCKBACK))
        << "released when the flight ends";
}

// row is an idx of AreaEffect.xml. An empty list of ticks means the area lives its full time and
// affects nobody.
struct AreaCase {
    const char* name;
    int32_t row;
    /// Idle ticks (1 = the tick the idle state begins) on which the target standing inside is affected.
    std::vector<int32_t> affected;
};
class AreaActivations : public ProjectileAreaTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(AreaActivations, AffectWhatStandsInsideOncePerSwitchOn) {
    Place(client, 0);
    Tick();
    Entity* target = Standing(0);
    Entity* area = Contexts().AreaEffect().CreateAreaEffect(GetParam().row, client->Guid(), 1, 10000);
    ASSERT_NE(area, nullptr);
    const uint32_t guid = area->Guid();
    const int32_t created = World().GetCurrentTick();
    int32_t goneAt = -1;
    // The limit of 120 lies above the expected 93, so an area that is not removed ends the loop
    // with goneAt at -1 and fails the check instead of hanging.
    for (int32_t i = 0; i < 120 && goneAt < 0; ++i) {
        Tick();
        if (!Contexts().GetEntities().FindEntity(guid)) goneAt = World().GetCurrentTick() - created;
    }
    std::vector<int32_t> idleTicks;
    // The observer reads the world's count before the tick ends: the idle state's first tick reads `created`.
    for (int32_t tick : TicksOf(guid)) idleTicks.push_back(tick - created + 1);
    EXPECT_EQ(idleTicks, GetParam().affected);
    // The client stands at 0 too, inside the same circle, and must not turn up here.
    for (uint32_t t : TargetsOf(guid)) EXPECT_EQ(t, target->Guid());
    // 90 idle ticks; END asked on idle tick 91, begun on the next, destroyed at the start of the tick after.
    EXPECT_EQ(goneAt, 93);
}

// Half a second is 15 ticks, so row 901 first affects on idle tick 16 and then on 31, 46 and 61,
// where its count of four is used up. The lifetime is the same 90 ticks in all three rows,
// activations or not.
INSTANTIATE_TEST_SUITE_P(Rows, AreaActivations,
                         ::testing::Values(AreaCase{"EveryHalfSecondFourTimes", 901, {16, 31, 46, 61}},
                                           AreaCase{"NoActivation", 902, {}},
                                           AreaCase{"OneTickIntervalAffectsOnce", 903, {6}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectileAreaTest, ARowOfAreaEffectsIsLaidAlongTheFacingOfTheCast) {
    Place(client, 1000);
    // Facing left makes ahead mean a smaller x, so the row has to run downwards from 1000.
    client->GetComponent<TransformComponent>()->SetDirection(DIRECTION_TYPE::LEFT);
    Tick();
    EffectTable_EffectData effect{};
    effect.loop_count = 3;
    effect.loop_delay_ratio = 2000;
    // The first member is placed at once, at 1000 - 100 = 900. The other two follow 150 apart at
    // 750 and 600, each 2000 x 30 / 10000 = 6 ticks after the one before.
    Contexts().AreaEffect().CreateMultipleAreaEffect(904, client->Guid(), effect, 1, 10000);
    // A reference to the live list, so it grows as the later members appear; a copy would stay at
    // one entry.
    const auto& areas = Contexts().AreaEffect().GetAreaEffects();
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(X(areas[0]), 900);
    Place(client, 5000) ; // the members keep the cast's start
    std::vector<int32_t> at;
    for (int32_t i = 0; i < 12; ++i) {
        Tick();
        // The first member exists since the cast and is not recorded, hence the + 1. With at
        // empty, the second member makes 2 > 1 and its tick is noted; the third makes 3 > 2.
        if (areas.size() > at.size() + 1) at.push_back(i + 1);
    }
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_EQ(X(areas[1]), 750);
    EXPECT_EQ(X(areas[2]), 600);
    EXPECT_EQ(at, (std::vector<int32_t>{6, 12})) << "0.2 s apart: 6 and 12 ticks after the cast";
}

TEST_F(ProjectileAreaTest, AFollowingAreaEffectStandsOnItsCasterUntilTheCasterIsGone) {
    // A monster serves as caster because the test has to destroy it; team A only sets its side.
    Entity* caster = Standing(1000, TEAM_TYPE::A);
    Contexts().AreaEffect().CreateAreaEffect(905, caster->Guid(), 1, 10000);
    const auto& areas = Contexts().AreaEffect().GetAreaEffects();
    ASSERT_EQ(areas.size(), 1u);
    Entity* area = areas[0];
    EXPECT_EQ(X(area), 900) << "placed ahead of the caster (facing left) until the first following step";
    Tick();
    EXPECT_EQ(area->GetComponent<TransformComponent>()->Position(), Vector2Int(1000, 0)) << "on the caster's feet";
    Place(caster, 1400);
    Tick();
    EXPECT_EQ(X(area), 1400);
    // The area's own duration is 90 ticks, so after three it is still alive and can be asked for
    // its position.
    Contexts().Monster().DestroyMonster(*caster);
    Tick();
    EXPECT_EQ(X(area), 1400) << "a caster gone leaves it where it is";
}

} // namespace
