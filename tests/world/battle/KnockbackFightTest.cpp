// One player against one monster in a battle world built by hand: walking, target search, basic attacks, an
// automatic buff, a skill with a knockback and a debuff, and the monster's death. The per-tick trace (positions,
// HP, MP, states, buffs, skill uses, damage and deaths) is the same on every run and in every build: its hash is
// pinned here, so a changed rule, a reordered system or a float contracted by the compiler shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "data/tables/ActorTables.h"
#include "data/tables/SkillTables.h"
#include "tests/support/BattleWorldSupport.h"
#include "world/battle/AttackComponent.h"
#include "world/battle/AutoSkillComponent.h"
#include "world/battle/BattleTargetComponent.h"
#include "world/battle/KnockbackComponent.h"
#include "world/battle/SkillHandlerComponent.h"
#include "world/battle/TerrainMoveComponent.h"
#include "world/driver/EntityWorld.h"
#include "world/events/BattleEvents.h"
#include "world/math/PathData.h"
#include "world/physics/Box2DComponent.h"

namespace {

/// The general random source, able to start its sequence over (one fight per seed).
class ReplayRandom final : public IRandomSource {
public:
    int32_t Range(int32_t minInclusive, int32_t maxExclusive) override { return _source->Range(minInclusive, maxExclusive); }
    // A fresh generator from the same seed drops whatever the previous fight drew, so the next
    // fight sees the same numbers from the first draw on.
    void Restart() { _source = std::make_unique<SeededRandomSource>(kSeed); }

private:
    // Another seed changes the draws, and with them the trace and its pinned hash.
    static constexpr uint32_t kSeed = 20261227;
    std::unique_ptr<SeededRandomSource> _source = std::make_unique<SeededRandomSource>(kSeed);
};

/// A battle world without a stage: the battle systems in their order, no spawner, camera or time limit.
class KnockbackWorld final : public EntityWorld {
public:
    void CreateStageSystem() override {}
};

// The characters are read as unsigned char so that bytes above 127 do not sign-extend differently
// between platforms, and the unsigned product wraps in a defined way. The pinned number depends on
// both constants and on the order of xor and multiply.
uint64_t Fnv1a(const std::string& text) {
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

struct Fighters {
    Entity* player = nullptr;
    Entity* monster = nullptr;
};

// Holds only copied text, numbers and flags, no pointers into the world, so two results can be
// compared after both fights were destroyed.
struct FightResult {
    std::string trace;
    int32_t ticks = 0;
    bool monsterDied = false;
    bool knockedBack = false;
    bool debuffed = false;
    bool buffed = false;
    int32_t powerStrikes = 0;
};

class KnockbackFightTest : public battle_world::BattleWorldTest {
protected:
    // The driver gets the same object the fixture keeps, which is why Restart in Fight reaches the
    // generator that the battle draws from.
    void PrepareDriver(GameManagerDef& def) override { def.random = random; }

    /// An actor as the factories make one: identity, team, place, stats, gauges, targeting, its basic attack,
    /// buffs, a body, a skeleton, the eight states, and terrain movement waiting for the walk state's speed.
    Entity* Fighter(TEAM_TYPE team, int32_t x, int32_t tableId, int32_t attackSkill, int32_t hp, int32_t atk,
                    int32_t def, int32_t accuracy, int32_t evade, int32_t critical, int32_t moveSpeed) {
        const bool player = team == TEAM_TYPE::A;
        Entity* e = MakeActor({.team = team, .x = x, .facing = player ? DIRECTION_TYPE::RIGHT : DIRECTION_TYPE::LEFT,
                               .moveSpeed = moveSpeed, .hp = hp, .atk = atk,
                               .type = player ? ENTITY_TYPE::ACTOR_PLAYER : ENTITY_TYPE::ACTOR_MONSTER,
                               .tableId = tableId});
        ActorStats& stats = *e->GetComponent<StatComponent>()->Stats;
        stats.SetStat(STAT_TYPE::DEF, def);
        stats.SetStat(STAT_TYPE::ACCURACY, accuracy);
        stats.SetStat(STAT_TYPE::EVADE_RATE, evade);
        stats.SetStat(STAT_TYPE::CRI_RATE, critical);
        // Ratios count in ten-thousandths: 5000 adds half, so a critical hit of 1000 becomes 1500.
        stats.SetStat(STAT_TYPE::CRI_DAMAGE, 5000);
        stats.SetStat(STAT_TYPE::ATK_SPEED, 10000);
        // The table's radius serves both the targeting distance and the hit circle, so the two
        // agree on the actor's size.
        const int32_t radius = TableManager::Instance().ActorTableData()->FindData(tableId).collider_radius;
        e->AddComponent<BattleTargetComponent>()->SetRadiusSize(radius);
        e->AddComponent<AttackComponent>()->SetAttackSkill(
            &TableManager::Instance().SkillTableData()->FindData(attackSkill));
        e->AddComponent<SkillHandlerComponent>();
        auto* body = e->AddComponent<Box2DComponent>();
        // Box2D stops simulating a body that has come to rest until something wakes it; a fighter
        // standing still must stay in the simulation.
        body->SetAutoSleeping(false);
        body->AddCircleCollider(player ? ENTITY_TYPE::ACTOR_PLAYER : ENTITY_TYPE::ACTOR_MONSTER, COLLIDER_TYPE::HIT,
                                static_cast<float>(radius), 0, static_cast<float>(radius), false);
        e->AddComponent<TerrainMoveComponent>()->SetDirection(player ? DIRECTION_TYPE::RIGHT : DIRECTION_TYPE::LEFT);
        // The first state is requested only after the components are attached, so that whatever
        // the state looks up on the entity is already there.
        Request(*e, ACTOR_STATE_TYPE::IDLE);
        return e;
    }

    // The player is made first and gets guid 0, which the count of skill uses in Fight searches
    // for. Swapping the two, or changing any number here, also changes the trace. Only the player
    // has MP, active skills and automatic skill use.
    Fighters Build() {
        Fighters f;
        f.player = Fighter(TEAM_TYPE::A, 200, 10000, 1001, 3000, 150, 30, 9500, 500, 2500, 40000);
        auto* mp = f.player->AddComponent<MpComponent>();
        mp->SetMaxMp(100);
        auto* slots = f.player->GetComponent<SkillHandlerComponent>();
        slots->AddActiveSkill(1002, 1);
        slots->AddActiveSkill(1003, 1);
        f.player->AddComponent<AutoSkillComponent>();
        f.monster = Fighter(TEAM_TYPE::B, 1400, 1, 2001, 2500, 90, 20, 9000, 800, 1000, 20000);
        return f;
    }

    // The format is part of the pinned hash, so even an added space changes it. Positions are
    // written as integers, which keeps float formatting out of the text. The mp part is left out
    // for an actor without the component, as for the monster, and kb appears only while a
    // knockback is attached.
    static std::string Line(const Entity& e) {
        std::ostringstream out;
        const Vector2Int p = e.GetComponent<TransformComponent>()->Position();
        out << e.Guid() << ":" << p.x << "," << p.y << " hp" << e.GetComponent<HpComponent>()->Hp;
        if (const auto* mp = e.GetComponent<MpComponent>()) out << " mp" << mp->Mp;
        out << " s" << e.GetComponent<StateComponent>()->CurrentState << " b"
            << e.GetComponent<BuffComponent>()->Buffs().size();
        if (e.HasComponent<KnockbackComponent>()) out << " kb";
        return out.str();
    }

    // Plays one whole fight from a clean start: the random sequence and the delayed actions are
    // reset before the world exists, and everything set up here is taken down again at the end. A
    // second call must therefore give the same trace as the first.
    FightResult Fight() {
        random->Restart();
        DelayActionManager::Instance().Initialize();
        KnockbackWorld fight;
        fight.Initialize();
        // The fixture's helpers work on this pointer, so it has to name the new fight's contexts
        // before Build makes the actors.
        world = fight.Contexts();
        fight.Create();
        const Fighters f = Build();

        FightResult result;
        // Collects the events of the current tick; the observers below write into it by reference.
        std::ostringstream events;
        GameEventManager& bus = GameEventManager::Instance();
        // The fixture's address plus a number gives each observer its own key, and the same keys
        // remove them after the fight.
        const ObserverKey damageKey = ObserverKey::Of(this, 1), deathKey = ObserverKey::Of(this, 2),
                          skillKey = ObserverKey::Of(this, 3);
        bus.AddObserver<ActorDamageEvent>(damageKey, ActorDamageEvent::TypedNotifyCallback([&](auto& e) {
            events << " dmg" << e.AttackedTarget << ">" << e.DamagedTarget << "=" << e.DamageValue << "/"
                   << static_cast<int>(e.DamageType);
        }));
        bus.AddObserver<ActorDeathEvent>(deathKey, ActorDeathEvent::TypedNotifyCallback([&](auto& e) {
            events << " death" << e.Guid;
            if (e.Guid == f.monster->Guid()) result.monsterDied = true;
        }));
        bus.AddObserver<SkillActiveEvent>(skillKey, SkillActiveEvent::TypedNotifyCallback([&](auto& e) {
            events << " use" << e.EntityGuid << ":" << e.SkillId;
        }));

        int32_t afterDeath = 0;
        // Stops after 3000 ticks if nobody dies. The tick of the death already counts as the first
        // of the 60, so a death in tick 500 ends the fight after tick 559; the extra ticks put
        // what follows the death into the trace too.
        for (int32_t tick = 1; tick <= 3000 && afterDeath < 60; ++tick) {
            // Both clocks are computed from the tick number, not from real time or a running sum,
            // so tick 30 is exactly 1.0 second on any machine and no rounding error builds up.
            // They are set before the delayed actions and the world run.
            renderClock->Set(tick / 30.0);
            animationClock->Set(tick / 30.0);
            DelayActionManager::Instance().Execute();
            fight.Update();
            result.trace += std::to_string(tick) + " " + Line(*f.player) + " | " + Line(*f.monster) + events.str() + "\n";
            // Emptied after each line, so an event appears only in the line of the tick that
            // raised it.
            events.str("");
            // Knockbacks and buffs can end before the fight does, so these flags are gathered tick
            // by tick and stay true once set.
            result.knockedBack |= f.monster->HasComponent<KnockbackComponent>();
            result.debuffed |= f.monster->GetComponent<BuffComponent>()->HasBuff(BUFF_TYPE::ATK_DOWN);
            result.buffed |= f.player->GetComponent<BuffComponent>()->HasBuff(BUFF_TYPE::ATK_UP);
            result.ticks = tick;
            if (result.monsterDied) ++afterDeath;
        }
        // Counts the player's uses of skill 1002 from the text the skill observer wrote. Each
        // search starts one character past the last match, so the same use is not found twice.
        for (size_t at = result.trace.find("use0:1002"); at != std::string::npos;
             at = result.trace.find("use0:1002", at + 1))
            ++result.powerStrikes;

        // The callbacks hold references to locals of this function, so they must be off the bus
        // before it returns.
        bus.RemoveObserver<ActorDamageEvent>(damageKey);
        bus.RemoveObserver<ActorDeathEvent>(deathKey);
        bus.RemoveObserver<SkillActiveEvent>(skillKey);
        fight.Destroy();
        // The contexts belong to the fight that was just destroyed, so the pointer must not
        // outlive it.
        world = nullptr;
        // Actions still waiting from this fight must not run in the next one.
        DelayActionManager::Instance().Clear();
        return result;
    }

    // Created together with the fixture, so it already exists when PrepareDriver hands it over.
    std::shared_ptr<ReplayRandom> random = std::make_shared<ReplayRandom>();
};

TEST_F(KnockbackFightTest, APlayerBeatsAMonsterTheSameWayOnEveryRunAndInEveryBuild) {
    const FightResult first = Fight();
    ASSERT_TRUE(first.monsterDied) << "after " << first.ticks << " ticks:\n" << first.trace.substr(first.trace.size() - 2000);
    EXPECT_TRUE(first.buffed) << "the automatic buff";
    EXPECT_GE(first.powerStrikes, 1);
    EXPECT_TRUE(first.knockedBack) << "the strike's knockback";
    EXPECT_TRUE(first.debuffed) << "the strike's debuff";
    // Runs in the same process under the same driver, so a difference between the traces points to
    // state left behind by the first fight.
    const FightResult second = Fight();
    EXPECT_EQ(second.trace, first.trace) << "a second run of the same seed";
    // Comparing two runs cannot show a change that affects both alike; the fixed number does. A
    // deliberate change of a rule or of the trace format needs a new number here.
    EXPECT_EQ(Fnv1a(first.trace), 14903678140494004780ull) << "ticks " << first.ticks;
    // With FIGHT_TRACE set to a file path, the first trace is written there, so two builds can be
    // compared line by line to find the first tick that differs. It is also written when the hash
    // check fails, as that check does not end the test.
    if (const char* dump = std::getenv("FIGHT_TRACE")) std::ofstream(dump) << first.trace;
}

} // namespace
