// Stock made ahead for a fight: a world sized for its fighters shows a hit on each of them at once without making a
// scene-object copy or a world-pool block, and still shows more than that.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/pools/DynamicPools.h"
#include "engine/pool/SpawnPool.h"
#include "tests/support/StageBattleSupport.h"
#include "world/actors/FightStock.h"
#include "world/actors/PlayerContext.h"
#include "world/actors/StageMonsterSystem.h"
#include "world/actors/StageTimeLimitSystem.h"
#include "world/battle/SkillActiveComponent.h"
#include "world/ecs/Components.h"
#include "world/ecs/Entities.h"
#include "world/ecs/EntityGroup.h"
#include "world/ecs/ReactiveSystem.h"
#include "world/ecs/Systems.h"
#include "world/view/RenderComponent.h"
#include "world/view/SpineComponent.h"
#include "world/view/VisualEffectContext.h"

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
        gm.PlayBattleWorld();
        ASSERT_NE(gm.GetWorld(), nullptr);
        Contexts().GetSystems().DestroySystem<StageMonsterSystem>();
        Contexts().GetSystems().DestroySystem<StageTimeLimitSystem>();
    }
};

TEST_F(StillStageWorld, AWorldSizedForItsFightersShowsAHitOnEachWithoutMakingAnything) {
    auto* effects =
        dynamic_cast<TemplateDynamicPool*>(GameObjectPoolManager::Instance().Pool(GameObjectPoolIds::VisualEffect));
    ASSERT_NE(effects, nullptr);

    // More than the sample stage's spawner sized the world for already, for every effect counted.
    size_t kFighters = 12;
    for (const char* name : {"fx_hit", "fx_buff", "fx_heal"})
        kFighters = std::max(kFighters, effects->CopyCount(name) + 1);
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

TEST_F(StillStageWorld, AWorldSizedForItsFightersListsTheirEffectsWithoutGrowingAList) {

    // Far more than the sample stage brings, so its spawner's sizing does not already cover the fight.
    constexpr size_t kFighters = 40;
    ReserveFightStock(Contexts(), kFighters);
    const size_t entitiesBefore = Contexts().GetEntities().GetEntityCount();
    const auto before = EntityListCapacities(Contexts());

    // A hit on show on every fighter: an entity per group and per item, each with its components, joining the
    // effect systems' groups and lists; then they run and end.
    const uint32_t owner = Contexts().Player().GetClient()->Guid();
    for (size_t i = 0; i < kFighters; ++i) Contexts().VisualEffect().CreateVisualEffectGroup(kHitGroup, owner, 10000);
    Tick();
    ASSERT_GT(Contexts().GetEntities().GetEntityCount(), entitiesBefore + kFighters);
    for (int t = 0; t < 120; ++t) Tick();

    const auto after = EntityListCapacities(Contexts());
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i].second, before[i].second) << before[i].first;
}

} // namespace
