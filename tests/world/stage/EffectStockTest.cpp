// Stock made ahead for a fight: a world sized for its line-up shows every hit the line-up can have on show at once
// without making a scene-object copy or a world-pool block, and still shows more than that.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/pools/DynamicPools.h"
#include "engine/pool/SpawnPool.h"
#include "player/UserManager.h"
#include "player/battle/BattleDefinitionBuilder.h"
#include "tests/support/StageBattleSupport.h"
#include "world/actors/PlayerContext.h"
#include "world/battle/SkillActiveComponent.h"
#include "world/battle/VisualEffectContext.h"
#include "world/ecs/Components.h"
#include "world/ecs/Entities.h"
#include "world/ecs/EntityGroup.h"
#include "world/ecs/ReactiveSystem.h"
#include "world/ecs/Systems.h"
#include "world/stage/FightStock.h"
#include "world/stage/StageMonsterSystem.h"
#include "world/stage/StageTimeLimitSystem.h"
#include "world/view/RenderComponent.h"
#include "world/view/SpineComponent.h"

namespace {

using stage_battle::StageBattleTest;

constexpr int32_t kHitGroup = 1; // the sample's hit: the fx_hit skeleton and its sound

/// The sample stage's world, started, in which nothing but the effects moves: no waves, no clock.
class StillStageWorld : public StageBattleTest {
protected:
    void SetUp() override {
        StageBattleTest::SetUp();
        Store(0, BATTLE_TYPE::STAGE);
        GameManager& gm = Driver();
        recordTrace = false;
        gm.PlayBattleWorld(BattleDefinitionBuilder::Battle(UserManager::Instance()));
        ASSERT_NE(gm.GetWorld(), nullptr);
        Contexts().GetSystems().DestroySystem<StageMonsterSystem>();
        Contexts().GetSystems().DestroySystem<StageTimeLimitSystem>();
    }
};

/// The client against `monsters` of the sample's first monster row.
FightLineUp AgainstMonsters(size_t monsters) { return FightLineUp{{10000}, std::vector<int32_t>(monsters, 1001)}; }

/// How many hit groups the line-up can have on show at once.
size_t HitsOnShow(EcsContexts& contexts, const FightLineUp& lineUp) {
    for (const auto& g : EffectsOnShow(contexts.VisualEffect(), lineUp))
        if (g.groupIdx == kHitGroup) return g.count;
    return 0;
}

TEST_F(StillStageWorld, AWorldSizedForItsLineUpShowsItsHitsWithoutMakingAnything) {
    auto* effects =
        dynamic_cast<TemplateDynamicPool*>(GameObjectPoolManager::Instance().Pool(GameObjectPoolIds::VisualEffect));
    ASSERT_NE(effects, nullptr);

    // Far more than the sample stage's waves, whose spawner sized the world for them already.
    const FightLineUp lineUp = AgainstMonsters(30);
    ReserveFightStock(Contexts(), lineUp);
    const size_t hits = HitsOnShow(Contexts(), lineUp);
    ASSERT_GT(hits, 30u) << "each monster's hit on the client, and the client's on several";
    EXPECT_EQ(effects->CopyCount("fx_hit"), hits);
    EXPECT_EQ(effects->WaitingCount("fx_hit"), hits);
    WorldPool& pool = Contexts().Pool();
    const size_t spinesBefore = pool.FreeCount<SpineComponent>() + pool.SpareCount<SpineComponent>();
    const size_t rendersBefore = pool.FreeCount<RenderComponent>() + pool.SpareCount<RenderComponent>();
    ASSERT_GE(spinesBefore, hits);
    EXPECT_GE(pool.FreeCount<SkillActiveComponent>() + pool.SpareCount<SkillActiveComponent>(), lineUp.sideB.size() + 1)
        << "a skill in flight on every fighter";

    const uint32_t owner = Contexts().Player().GetClient()->Guid();
    for (size_t i = 0; i < hits; ++i) Contexts().VisualEffect().CreateVisualEffectGroup(kHitGroup, owner, 10000);
    Tick();
    ASSERT_EQ(effects->spawnPool->SpawnedCount(), hits) << "every hit on show at once";
    EXPECT_EQ(effects->CopyCount("fx_hit"), hits) << "no copy made";
    EXPECT_EQ(pool.FreeCount<SpineComponent>() + pool.SpareCount<SpineComponent>(), spinesBefore - hits)
        << "taken from the stock, no new block";
    EXPECT_EQ(pool.FreeCount<RenderComponent>() + pool.SpareCount<RenderComponent>(), rendersBefore - hits);

    // One more than the fight was sized for still shows: the pool makes its copy as it always did.
    Contexts().VisualEffect().CreateVisualEffectGroup(kHitGroup, owner, 10000);
    Tick();
    EXPECT_EQ(effects->spawnPool->SpawnedCount(), hits + 1);
    EXPECT_EQ(effects->CopyCount("fx_hit"), hits + 1);
}

TEST_F(StillStageWorld, ASmallerLineUpAfterALargerOneKeepsTheLargerStock) {
    auto* effects =
        dynamic_cast<TemplateDynamicPool*>(GameObjectPoolManager::Instance().Pool(GameObjectPoolIds::VisualEffect));
    ASSERT_NE(effects, nullptr);
    ReserveFightStock(Contexts(), AgainstMonsters(30));
    WorldPool& pool = Contexts().Pool();
    const size_t copies = effects->CopyCount("fx_hit");
    const size_t spines = pool.FreeCount<SpineComponent>() + pool.SpareCount<SpineComponent>();
    ReserveFightStock(Contexts(), AgainstMonsters(3));
    EXPECT_EQ(effects->CopyCount("fx_hit"), copies);
    EXPECT_EQ(pool.FreeCount<SpineComponent>() + pool.SpareCount<SpineComponent>(), spines);
}

/// Every list the world keeps of its entities, by name, with its capacity: one that had to grow has a new one.
std::vector<std::pair<std::string, size_t>> EntityListCapacities(EcsContexts& contexts) {
    std::vector<std::pair<std::string, size_t>> out;
    out.emplace_back("entity store", contexts.GetEntities().GetAllEntities().capacity());
    for (size_t id = 0; id < EntityComponentCount; ++id)
        out.emplace_back("kind list " + std::to_string(id),
                         contexts.GetComponents().FindComponentList(static_cast<EntityComponentIds>(id)).capacity());
    for (const auto& system : contexts.GetSystems().GetAllSystems()) {
        const auto* reactive = dynamic_cast<const ReactiveSystem*>(system.get());
        if (!reactive) continue;
        const std::string slot = std::to_string(static_cast<int>(reactive->GetSystemId()));
        out.emplace_back("system " + slot, reactive->GetEntities().capacity());
        out.emplace_back("group of system " + slot, reactive->GetGroup()->GetEntities().capacity());
    }
    out.emplace_back("effect factory", contexts.VisualEffect().OwnedEntities().capacity());
    return out;
}

TEST_F(StillStageWorld, AWorldSizedForItsLineUpListsItsEffectsWithoutGrowingAList) {

    // Far more than the sample stage brings, so its spawner's sizing does not already cover the fight.
    const FightLineUp lineUp = AgainstMonsters(40);
    ReserveFightStock(Contexts(), lineUp);
    const size_t hits = HitsOnShow(Contexts(), lineUp);
    const size_t entitiesBefore = Contexts().GetEntities().GetEntityCount();
    const auto before = EntityListCapacities(Contexts());

    // Every hit the line-up can have on show: an entity per group and per item, each with its components, joining
    // the effect systems' groups and lists; then they run and end.
    const uint32_t owner = Contexts().Player().GetClient()->Guid();
    for (size_t i = 0; i < hits; ++i) Contexts().VisualEffect().CreateVisualEffectGroup(kHitGroup, owner, 10000);
    Tick();
    ASSERT_GT(Contexts().GetEntities().GetEntityCount(), entitiesBefore + hits);
    for (int t = 0; t < 120; ++t) Tick();

    const auto after = EntityListCapacities(Contexts());
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i].second, before[i].second) << before[i].first;
}

} // namespace
