// One simulated hour of the endless idle field, headless: the waves keep coming and dying, and nothing the world
// holds grows with the time it runs.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/pools/BaseDynamicPool.h"
#include "engine/pool/SpawnPool.h"
#include "player/UserManager.h"
#include "player/battle/BattleDefinitionBuilder.h"
#include "tests/support/StageBattleSupport.h"
#include "world/actors/PlayerContext.h"
#include "world/battle/BuffComponent.h"
#include "world/battle/MonsterContext.h"
#include "world/battle/MonsterStates.h"
#include "world/battle/SkillContext.h"

namespace {

using stage_battle::StageBattleTest;

/// What the world holds at one moment.
struct Holdings {
    size_t entities = 0, pending = 0, skills = 0, poolMade = 0, actorsOut = 0;
    void Max(const Holdings& o) {
        entities = std::max(entities, o.entities);
        pending = std::max(pending, o.pending);
        skills = std::max(skills, o.skills);
        poolMade = std::max(poolMade, o.poolMade);
        actorsOut = std::max(actorsOut, o.actorsOut);
    }
};

TEST_F(StageBattleTest, AnHourOfTheIdleFieldStaysBounded) {
    // Stage 1 cleared: the idle field of stage 2 (idle stage 1) walks and fights.
    Store(1, BATTLE_TYPE::STAGE);
    GameManager& gm = Driver();
    recordTrace = false;
    ObserveBattle();
    gm.PlayIdleWorld(BattleDefinitionBuilder::Idle(UserManager::Instance()));
    ASSERT_NE(gm.GetWorld(), nullptr);
    auto* actorPool = GameObjectPoolManager::Instance().Pool(GameObjectPoolIds::Actor);
    auto sample = [&] {
        Holdings h;
        h.entities = Contexts().GetEntities().GetEntityCount();
        h.pending = DelayActionManager::Instance().GetPendingCount();
        h.skills = Contexts().Skill().SkillCount();
        WorldPool& pool = Contexts().Pool();
        h.poolMade = pool.MadeCount<InfoComponent>() + pool.MadeCount<StateComponent>() +
                     pool.MadeCount<MonsterDeathState>() + pool.MadeCount<BuffComponent>();
        h.actorsOut = actorPool && actorPool->spawnPool ? actorPool->spawnPool->SpawnedCount() : 0;
        return h;
    };
    constexpr int32_t kTicksPerMinute = 30 * 60;
    Holdings firstQuarter, rest;
    for (int32_t tick = 0; tick < 60 * kTicksPerMinute; ++tick) {
        DelayActionManager::Instance().Execute();
        World().Update();
        (tick < 15 * kTicksPerMinute ? firstQuarter : rest).Max(sample());
    }
    RecordProperty("deaths", deaths);
    RecordProperty("entities", static_cast<int>(rest.entities));
    RecordProperty("pending", static_cast<int>(rest.pending));
    RecordProperty("pooled", static_cast<int>(rest.poolMade));
    EXPECT_GT(deaths, 100) << "the field kept spawning and the character kept fighting";
    // After a warm-up quarter hour nothing grows: the rest of the hour never holds more than the first quarter.
    EXPECT_LE(rest.entities, firstQuarter.entities);
    EXPECT_LE(rest.entities, 12u) << "the character, at most a few monsters and corpses, and the hit effects showing";
    EXPECT_LE(rest.pending, firstQuarter.pending);
    EXPECT_LE(rest.skills, firstQuarter.skills);
    EXPECT_LE(rest.poolMade, firstQuarter.poolMade) << "pooled objects are reused, not made anew";
    EXPECT_LE(rest.actorsOut, firstQuarter.actorsOut);
    EXPECT_EQ(Contexts().Player().GetClient()->GetComponent<HpComponent>()->Hp,
              Contexts().Player().GetClient()->GetComponent<HpComponent>()->MaxHp)
        << "the idle character is invincible";
}

} // namespace
