// A whole fight in a world built by hand over the sample tables: a player with skills against a monster, through
// buffs, knockback and death; the per-tick trace is the same on every run and in every build.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/tables/SkillTables.h"
#include "data/tables/TableManager.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestDriver.h"
#include "tests/support/BattleWorldSupport.h"
#include "tests/support/SampleContent.h"
#include "world/actors/PlayerContext.h"
#include "world/battle/ActorStates.h"
#include "world/battle/AttackComponent.h"
#include "world/battle/AutoSkillComponent.h"
#include "world/battle/BattleTargetComponent.h"
#include "world/battle/BuffComponent.h"
#include "world/battle/HpComponent.h"
#include "world/battle/KnockbackComponent.h"
#include "world/battle/MonsterContext.h"
#include "world/battle/MpComponent.h"
#include "world/battle/SkillHandlerComponent.h"
#include "world/battle/TerrainMoveComponent.h"
#include "world/driver/EntityWorld.h"
#include "world/driver/GameManager.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/GameEventManager.h"
#include "world/ecs/StateComponent.h"
#include "world/entity/ClientComponent.h"
#include "world/entity/InfoComponent.h"
#include "world/entity/TransformComponent.h"
#include "world/events/BattleEvents.h"
#include "world/math/RandomSource.h"
#include "world/physics/Box2DComponent.h"
#include "world/physics/TeamComponent.h"
#include "world/stats/StatComponent.h"
#include "world/view/RenderComponent.h"
#include "world/view/SkeletonController.h"
#include "world/view/SpineComponent.h"
#include "core/audio/SoundManager.h"
#include "core/pools/GameObjectPoolManager.h"
#include "tests/support/Managers.h"
#include "world/math/GameRandomManager.h"

namespace {

/// The battle kind's systems in their own order, without a stage (the fight needs no spawner or background).
class FightWorld final : public EntityWorld {
public:
    // Both hooks are emptied, so the world builds its battle systems but puts no actor in by
    // itself. The test makes its two fighters after SetUp, through Fighter.
    void CreateStageSystem() override {}
    void CreateActor() override {}
};

/// What one fighter is made with.
struct FighterDef {
    // The test fills these fields by position. Most are plain int32_t, so swapping two of them
    // still compiles and only shows as a different fight and a different trace hash.
    ENTITY_TYPE type;
    int32_t tableId;
    TEAM_TYPE team;
    int32_t x;
    int32_t radius;
    int32_t attackSkill;
    int32_t hp, mp, atk, def, criRate, evade;
    /// 1/10000 of the normal animation speed: a slower attack lasts longer than its cooldown.
    int32_t atkSpeed;
};

// Fixture that plays one fight and keeps it as text. Tick adds one state line per tick, and the
// observers add a line per event to the same vector, so what happens during a tick stands above
// that tick's own line. The checks search this text instead of watching the fight as it runs.
class FightTest : public ::testing::Test {
protected:
    // The order matters here. The content and the data folder are chosen before the tables load,
    // the managers exist before they are used, and the world is built once GameManager has been
    // created with its random source and paths.
    void SetUp() override {
        test_support::UseBuiltInContent(test_support::SampleContent());
        folder = std::filesystem::temp_directory_path() /
                 ("fight_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        // The folder name repeats whenever the seed does, so files left by a run that ended early
        // are removed before this one begins.
        std::filesystem::remove_all(folder);
        engine::DataFolders::SetBase(folder);
        TableManager::Instance().Initialize();
        GameManagerDef def;
        // The fixed seed gives the same sequence of draws in each run. Another seed, or one more
        // draw anywhere in the fight, changes the rolls after it and so the pinned hash.
        def.random = std::make_shared<SeededRandomSource>(20);
        // Nothing in this fixture moves these two clocks. The fight goes forward by calls to Tick,
        // not by how fast the machine runs.
        def.renderClock = std::make_shared<engine::testing::ManualClock>();
        def.animationClock = std::make_shared<engine::testing::ManualClock>();
        // Each kind of path has its own slot, indexed by its PATH_TYPE value, and kinds not set
        // here keep their default. Points of a path that the fight uses end up in the traced
        // positions, so editing them changes the hash.
        def.pathDatas[static_cast<size_t>(PATH_TYPE::KNOCKBACK)].Points = {{1000, 0}, {2000, 0}, {3000, 0}};
        def.pathDatas[static_cast<size_t>(PATH_TYPE::RUSH)].Points = {{0, 0}, {5000, 0}, {10000, 0}};
        def.pathDatas[static_cast<size_t>(PATH_TYPE::SLIDE)].Points = {{5000, 0}, {10000, 0}};
        def.pathDatas[static_cast<size_t>(PATH_TYPE::HOMERUN)].Points = {{1000, 5000}};
        test_support::MakeManagers<SoundManager, GameEventManager, DelayActionManager, GameRandomManager,
                                   GameObjectPoolManager>();
        // The definition is moved from here, so def must not be read after this call.
        GameManager::Create(std::move(def));
        DelayActionManager::Instance().Initialize();
        world.Initialize();
        world.Create();
        // Observers are added last, so an event raised while the world is being set up would not
        // enter the trace.
        Observe();
    }
    // The world goes first, while the managers its systems may call are still filled. Clearing the
    // event manager then drops the observers, which hold a pointer to this fixture and must not
    // outlive it.
    void TearDown() override {
        world.Destroy();
        DelayActionManager::Instance().Clear();
        GameEventManager::Instance().Clear();
        std::filesystem::remove_all(folder);
    }

    EcsContexts& Contexts() { return *world.Contexts(); }

    // Builds a complete fighter from its definition and returns it standing in IDLE. The entity
    // type picks the context that creates it, while the team picks the way it faces: A looks right
    // and B looks left, so the two look at each other.
    Entity* Fighter(const FighterDef& d) {
        Entity* e = d.type == ENTITY_TYPE::ACTOR_PLAYER ? Contexts().Player().CreateEntity()
                                                        : Contexts().Monster().CreateEntity();
        auto* info = e->AddComponent<InfoComponent>();
        info->SetEntityType(d.type);
        info->SetTableId(d.tableId);
        info->SetLevel(1);
        e->AddComponent<TeamComponent>()->SetTeam(d.team);
        const DIRECTION_TYPE facing = d.team == TEAM_TYPE::A ? DIRECTION_TYPE::RIGHT : DIRECTION_TYPE::LEFT;
        auto* transform = e->AddComponent<TransformComponent>();
        transform->Initialize({d.x, 0});
        transform->SetDirection(facing);
        auto* stats = e->AddComponent<StatComponent>();
        // This has to come before the values below, because they are written through the Stats
        // pointer.
        stats->InitializeActorStats();
        ActorStats& s = *stats->Stats;
        s.SetStat(STAT_TYPE::HP_MAX, d.hp);
        s.SetStat(STAT_TYPE::ATK, d.atk);
        s.SetStat(STAT_TYPE::DEF, d.def);
        // Accuracy, critical damage and move speed are the same for both fighters. The other stats
        // come from the definition.
        s.SetStat(STAT_TYPE::ACCURACY, 9000);
        s.SetStat(STAT_TYPE::EVADE_RATE, d.evade);
        s.SetStat(STAT_TYPE::CRI_RATE, d.criRate);
        s.SetStat(STAT_TYPE::CRI_DAMAGE, 5000);
        // The monster's 6000 is 0.6 of the normal speed, so its attack animation lasts about 1.67
        // times as long. The player's 10000 is the normal speed.
        s.SetStat(STAT_TYPE::ATK_SPEED, d.atkSpeed);
        s.SetStat(STAT_TYPE::MOVE_SPEED, 40000);
        // Raising the maximum from 0 also fills the gauge by the same amount, so a fighter given
        // 120000 starts with all 120000 HP.
        e->AddComponent<HpComponent>()->SetMaxHp(d.hp);
        // A definition with 0 MP leaves the component out altogether, which is why Tick tests for
        // it before printing.
        if (d.mp > 0) e->AddComponent<MpComponent>()->SetMaxMp(d.mp);
        e->AddComponent<BuffComponent>();
        // Takes the address of the row in the loaded table, so the tables must be initialized
        // before a fighter can be made.
        e->AddComponent<AttackComponent>()->SetAttackSkill(
            &TableManager::Instance().SkillTableData()->FindData(d.attackSkill));
        e->AddComponent<BattleTargetComponent>()->SetRadiusSize(d.radius);
        auto* move = e->AddComponent<TerrainMoveComponent>();
        move->SetDirection(facing);
        // The fighter starts with a speed ratio of 0 and stands still until something raises it.
        move->SetSpeedRatio(0);
        engine::SceneObject* object = engine::SceneObject::Create("fighter_" + std::to_string(e->Guid()));
        auto* controller = object->AddComponent<SkeletonController>();
        controller->SetSkeletonData(battle_world::FighterData());
        // The render and the spine component are given the same controller, the one created on
        // this fighter's own scene object.
        auto* render = e->AddComponent<RenderComponent>();
        render->SetThisTransform(&object->GetTransform());
        render->SetRenderer(controller);
        e->AddComponent<SpineComponent>()->SetSkeleton(controller);
        auto* body = e->AddComponent<Box2DComponent>();
        // Box2D lets a body at rest fall asleep. With that off, a fighter standing still goes on
        // being simulated.
        body->SetAutoSleeping(false);
        body->AddCircleCollider(d.type, COLLIDER_TYPE::HIT, static_cast<float>(d.radius), 0.0f,
                                static_cast<float>(d.radius), false);
        auto* states = e->AddComponent<StateComponent>();
        // The number of states is set first, so that each ACTOR_STATE_TYPE value has a place
        // before SetState fills it.
        states->SetStateCount(static_cast<int32_t>(ACTOR_STATE_TYPE::MAX));
        states->SetState<ActorIdleState>(ACTOR_STATE_TYPE::IDLE);
        states->SetState<ActorMoveState>(ACTOR_STATE_TYPE::MOVE);
        states->SetState<ActorAttackState>(ACTOR_STATE_TYPE::ATTACK);
        states->SetState<ActorSkillState>(ACTOR_STATE_TYPE::SKILL);
        states->SetState<ActorStunState>(ACTOR_STATE_TYPE::STUN);
        states->SetState<ActorDeathState>(ACTOR_STATE_TYPE::DEATH);
        states->SetState<ActorVictoryState>(ACTOR_STATE_TYPE::VICTORY);
        states->SetState<ActorWaitState>(ACTOR_STATE_TYPE::WAIT);
        // IDLE must already be registered when it is entered, so the change comes after the
        // SetState calls.
        StateExtensions::ChangeState(*states, ACTOR_STATE_TYPE::IDLE);
        e->AddComponent<SkillHandlerComponent>();
        return e;
    }

    /// One world tick as the driver runs it, then one trace line of both fighters.
    void Tick() {
        // Actions put off during the last tick, such as removing a component, run before any
        // system of this tick. Calling this after Update would leave the systems looking at
        // components that should be gone.
        DelayActionManager::Instance().Execute();
        world.Update();
        std::string line = "t" + std::to_string(world.GetCurrentTick());
        // The player is printed before the monster, which keeps the layout of the line fixed from
        // tick to tick.
        for (uint32_t guid : {playerGuid, monsterGuid}) {
            const Entity* e = Contexts().GetEntities().FindEntity(guid);
            // A fighter that is no longer in the world is left out of the line instead of being
            // read through a null pointer.
            if (!e) continue;
            const auto* t = e->GetComponent<TransformComponent>();
            const auto* hp = e->GetComponent<HpComponent>();
            const auto* mp = e->GetComponent<MpComponent>();
            const auto* state = e->GetComponent<StateComponent>();
            // A fighter reads like "[1 x200 y0 hp120000 mp100 s0 pushed atk-up]". The two marks
            // appear only while they hold, and in this order, which the searches in the test
            // depend on. Transform, HP, state and buffs are read unchecked, so a fighter must have
            // them.
            line += " [" + std::to_string(guid) + " x" + std::to_string(t->Position().x) + " y" +
                    std::to_string(t->Position().y) + " hp" + std::to_string(hp->Hp) +
                    (mp ? " mp" + std::to_string(mp->Mp) : "") + " s" + std::to_string(state->CurrentState) +
                    (e->HasComponent<KnockbackComponent>() ? " pushed" : "") +
                    (e->GetComponent<BuffComponent>()->HasBuff(BUFF_TYPE::ATK_UP) ? " atk-up" : "") + "]";
        }
        trace.push_back(line);
    }

    void Ticks(int32_t count) {
        for (int32_t i = 0; i < count; ++i) Tick();
    }

    /// FNV-1a over the trace, one line after another.
    uint64_t TraceHash() const {
        uint64_t hash = 1469598103934665603ull;
        // The line break is hashed with each line, so text moving from the end of one line to the
        // start of the next also changes the result.
        for (const std::string& line : trace)
            for (char c : line + "\n") {
                // Plain char is signed on some platforms and not on others. The cast keeps a byte
                // above 127 from being sign-extended into the upper bits, which would give a
                // different hash there.
                hash ^= static_cast<unsigned char>(c);
                // The product wraps modulo 2 to the 64th, which is well defined for unsigned
                // integers and equal on all platforms.
                hash *= 1099511628211ull;
            }
        return hash;
    }
    // Counts lines, not occurrences: a line where both fighters match still adds one.
    size_t Count(std::string_view part) const {
        size_t n = 0;
        for (const std::string& line : trace)
            if (line.find(part) != std::string::npos) ++n;
        return n;
    }

    // Declared first, so it is constructed before the world and destroyed after it.
    engine::testing::TestDriver driver;
    std::filesystem::path folder;
    FightWorld world;
    std::vector<std::string> trace;
    uint32_t playerGuid = 0;
    uint32_t monsterGuid = 0;

private:
    void Observe() {
        GameEventManager& bus = GameEventManager::Instance();
        // The number in the key keeps this fixture's three observers apart. Their lines start with
        // two spaces, which the searches below use to tell them from tick lines.
        bus.AddObserver<ActorDamageEvent>(ObserverKey::Of(this, 1), ActorDamageEvent::TypedNotifyCallback(
            [this](ActorDamageEvent& e) {
                // Reads attacker, then target, then amount: "  damage 2>1 70 t0" is fighter 2
                // hitting fighter 1 for 70. The number after t is the kind of damage, not a tick.
                trace.push_back("  damage " + std::to_string(e.AttackedTarget) + ">" + std::to_string(e.DamagedTarget) +
                                " " + std::to_string(e.DamageValue) + " t" +
                                std::to_string(static_cast<int32_t>(e.DamageType)));
            }));
        bus.AddObserver<ActorDeathEvent>(ObserverKey::Of(this, 2), ActorDeathEvent::TypedNotifyCallback(
            [this](ActorDeathEvent& e) { trace.push_back("  death " + std::to_string(e.Guid)); }));
        bus.AddObserver<SkillActiveEvent>(ObserverKey::Of(this, 3), SkillActiveEvent::TypedNotifyCallback(
            [this](SkillActiveEvent& e) {
                trace.push_back("  skill " + std::to_string(e.EntityGuid) + " " + std::to_string(e.SkillId));
            }));
    }
};

TEST_F(FightTest, APlayerWithSkillsBeatsAMonsterTheSameWayEveryTime) {
    // The warrior of the sample tables with its first damage skill and its attack buff, using them by itself;
    // the sample tables' first monster.
    Entity* player = Fighter({ENTITY_TYPE::ACTOR_PLAYER, 10000, TEAM_TYPE::A, 200, 40, 10001, 120000, 100, 1000, 100,
                              2500, 500, 10000});
    player->AddComponent<ClientComponent>();
    player->AddComponent<AutoSkillComponent>();
    auto* slots = player->GetComponent<SkillHandlerComponent>();
    // 10104 is the attack buff and 10101 the damage skill whose use is checked below.
    slots->AddActiveSkill(10104, 1);
    slots->AddActiveSkill(10101, 1);
    // The monster starts 700 units from the player. With radii of 30 and 40 the gap between their
    // edges is 870 - 240 = 630, so they have to close in before they touch.
    Entity* monster =
        Fighter({ENTITY_TYPE::ACTOR_MONSTER, 1001, TEAM_TYPE::B, 900, 30, 11001, 45000, 0, 800, 50, 1000, 1500, 6000});
    // Tick finds the fighters by these two guids, so they must be stored before the first tick.
    playerGuid = player->Guid();
    monsterGuid = monster->Guid();

    // Ends at the first death of either fighter, since only the death observer writes that word.
    // The limit of 900 ticks turns a fight that never ends into failed checks instead of a hang.
    for (int32_t tick = 0; tick < 900 && Count("death") == 0; ++tick) Tick();
    // Ten more ticks let a second death event show up, and let the dead monster's state settle
    // before it is read.
    Ticks(10);

    const std::string died = "  death " + std::to_string(monsterGuid);
    EXPECT_EQ(Count(died), 1u) << "the monster died once";
    EXPECT_EQ(Count("  death " + std::to_string(playerGuid)), 0u);
    EXPECT_GT(Count("  skill " + std::to_string(playerGuid) + " 10101"), 0u) << "the damage skill was used";
    EXPECT_GT(Count(" atk-up]"), 0u) << "the attack buff was put on";
    EXPECT_GT(Count("  damage " + std::to_string(monsterGuid) + ">"), 0u) << "the monster struck back";
    // The bracket follows " pushed" directly only when the fighter has no attack buff, so this
    // counts ticks in which an unbuffed fighter was knocked back.
    EXPECT_GT(Count(" pushed]"), 0u) << "hits knocked back";
    // The monster is read through its pointer, so its entity has to stay in the world for the ten
    // ticks after its death.
    const auto* state = monster->GetComponent<StateComponent>();
    EXPECT_EQ(state->CurrentState, static_cast<int32_t>(ACTOR_STATE_TYPE::DEATH));
    EXPECT_FALSE(monster->GetComponent<InfoComponent>()->IsAlive);
    // The whole trace: positions, HP, MP and states per tick with every skill, damage, buff and death between.
    EXPECT_EQ(TraceHash(), 6192256963528700765ull) << trace.size() << " lines";
    // When FIGHT_TRACE names a file, the trace is written there. The EXPECT checks above do not
    // end the test, so a run with a wrong hash still leaves a trace to compare with an earlier
    // one.
    if (const char* dump = std::getenv("FIGHT_TRACE")) {
        std::ofstream out(dump);
        for (const auto& l : trace) out << l << "\n";
    }
}

} // namespace
