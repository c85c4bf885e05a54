// Whole battles over the sample tables, headless and seeded: each runs to its end the same way on every run and in
// every build (the per-tick trace is hashed), and its end reaches the screens exactly once.
#include <gtest/gtest.h>

#include "tests/support/StageBattleSupport.h"
#include "world/actors/MonsterContext.h"
#include "world/actors/PlayerContext.h"
#include "world/actors/StageMonsterSystem.h"
#include "world/actors/StageResultSystem.h"
#include "world/battle/AutoSkillComponent.h"
#include "world/ecs/Systems.h"

namespace {

using stage_battle::StageBattleTest;

TEST_F(StageBattleTest, AScenarioStageIsWonWaveAfterWave) {
    Store(0, BATTLE_TYPE::STAGE);
    GameManager& gm = Driver();
    ObserveBattle();
    gm.PlayBattleWorld();
    ASSERT_NE(gm.GetWorld(), nullptr);
    Entity* client = Contexts().Player().GetClient();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->Guid(), 0u) << "the client is the world's first entity";
    client->AddComponent<AutoSkillComponent>();

    Systems& systems = Contexts().GetSystems();
    const bool won = TickUntil([&] { return systems.HasSystem<StageClearSystem>(); }, 5400);
    Tick();
    DumpTrace();
    ASSERT_TRUE(won) << trace.size() << " lines; last: " << trace.back();
    EXPECT_FALSE(systems.HasSystem<StageFailSystem>());
    EXPECT_EQ(deaths, 4) << "the four monsters of the three waves";
    EXPECT_EQ(client->GetComponent<StateComponent>()->CurrentState, static_cast<int32_t>(ACTOR_STATE_TYPE::VICTORY));
    RunHandOver();
    EXPECT_EQ(notices->Count("clear stage"), 1u);
    EXPECT_EQ(notices->Count("fail stage"), 0u);
    EXPECT_EQ(TraceHash(), 15900238725499438749ull) << trace.size() << " lines";
}

} // namespace
