// Stock made ahead for a fight: a world sized for its fighters shows a hit on each of them at once without making a
// scene-object copy or a world-pool block, and still shows more than that.
#include <gtest/gtest.h>

#include "core/pools/DynamicPools.h"
#include "engine/pool/SpawnPool.h"
#include "tests/support/StageBattleSupport.h"
#include "world/actors/FightStock.h"
#include "world/actors/PlayerContext.h"
#include "world/actors/StageMonsterSystem.h"
#include "world/actors/StageTimeLimitSystem.h"
#include "world/battle/SkillActiveComponent.h"
#include "world/ecs/Systems.h"
#include "world/view/RenderComponent.h"
#include "world/view/SpineComponent.h"
#include "world/view/VisualEffectContext.h"

namespace {

using stage_battle::StageBattleTest;

constexpr int32_t kHitGroup = 1; // the sample's hit: the fx_hit skeleton and its sound

TEST_F(StageBattleTest, AWorldSizedForItsFightersShowsAHitOnEachWithoutMakingAnything) {
    Store(0, BATTLE_TYPE::STAGE);
    GameManager& gm = Driver();
    recordTrace = false;
    gm.PlayBattleWorld();
    ASSERT_NE(gm.GetWorld(), nullptr);
    // Nothing but the effects moves: no waves, no clock.
    Contexts().GetSystems().DestroySystem<StageMonsterSystem>();
    Contexts().GetSystems().DestroySystem<StageTimeLimitSystem>();
    auto* effects =
        dynamic_cast<TemplateDynamicPool*>(GameObjectPoolManager::Instance().Pool(GameObjectPoolIds::VisualEffect));
    ASSERT_NE(effects, nullptr);

    // More than any wave of the sample stage, whose spawner sized the world for it already.
    constexpr size_t kFighters = 12;
    ReserveFightStock(Contexts(), kFighters);
    // Every skeleton effect a hit can show (the sample's Effect rows name three groups), once per fighter.
    for (const char* name : {"fx_hit", "fx_buff", "fx_heal"}) EXPECT_EQ(effects->CopyCount(name), kFighters) << name;
    WorldPool& pool = Contexts().Pool();
    const size_t spinesBefore = pool.FreeCount<SpineComponent>() + pool.SpareCount<SpineComponent>();
    const size_t rendersBefore = pool.FreeCount<RenderComponent>() + pool.SpareCount<RenderComponent>();
    ASSERT_GE(spinesBefore, kFighters);
    EXPECT_GE(pool.FreeCount<SkillActiveComponent>() + pool.SpareCount<SkillActiveComponent>(), kFighters)
        << "a skill in flight on every fighter";

    const uint32_t owner = Contexts().Player().GetClient()->Guid();
    for (size_t i = 0; i < kFighters; ++i) Contexts().VisualEffect().CreateVisualEffectGroup(kHitGroup, owner, 10000);
    Tick();
    ASSERT_EQ(effects->spawnPool->SpawnedCount(), kFighters) << "a hit on show for every fighter";
    EXPECT_EQ(effects->CopyCount("fx_hit"), kFighters) << "no copy made";
    EXPECT_EQ(pool.FreeCount<SpineComponent>() + pool.SpareCount<SpineComponent>(), spinesBefore - kFighters)
        << "taken from the stock, no new block";
    EXPECT_EQ(pool.FreeCount<RenderComponent>() + pool.SpareCount<RenderComponent>(), rendersBefore - kFighters);

    // One more than the fight was sized for still shows: the pool makes its copy as it always did.
    Contexts().VisualEffect().CreateVisualEffectGroup(kHitGroup, owner, 10000);
    Tick();
    EXPECT_EQ(effects->spawnPool->SpawnedCount(), kFighters + 1);
    EXPECT_EQ(effects->CopyCount("fx_hit"), kFighters + 1);
}

} // namespace
