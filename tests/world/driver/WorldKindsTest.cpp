// World kinds: each kind's systems, the stage systems by table row, the render pass and the teardown order.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/tables/TableKeyNotFound.h"
#include "player/UserManager.h"
#include "player/battle/BattleDefinitionBuilder.h"
#include "tests/support/WorldTestSupport.h"
#include "world/actors/PetContext.h"
#include "world/actors/PlayerContext.h"
#include "world/battle/AreaEffectContext.h"
#include "world/battle/MonsterContext.h"
#include "world/battle/ProjectileContext.h"
#include "world/battle/SkillContext.h"
#include "world/battle/VisualEffectContext.h"
#include "world/driver/EntityWorld.h"
#include "world/driver/EntityWorldKinds.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Systems.h"
#include "world/entity/InfoComponent.h"
#include "world/stage/StageMonsterSystem.h"
#include "world/stage/StageTimeLimitSystem.h"
#include "world/town/BuildingContext.h"
#include "world/town/NpcContext.h"
#include "world/view/RenderSystem.h"
#include "world/view/TownBgSystem.h"
#include "world/view/TownCameraSystem.h"
#include "core/audio/SoundManager.h"
#include "core/pools/GameObjectPoolManager.h"
#include "net/NetManager.h"
#include "net/requests/NetRequestWatch.h"
#include "tests/support/Managers.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/GameEventManager.h"
#include "world/driver/GameManager.h"

namespace {

using world_test::Journal;
using world_test::ProbeSystem;

// A system's place in the list is its slot number, and a slot without a system holds null.
// Comparing sets of slots therefore catches an extra system as well as a missing one.
std::set<int32_t> Slots(EntityWorld& world) {
    std::set<int32_t> slots;
    const auto& all = world.Contexts()->GetSystems().GetAllSystems();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i]) slots.insert(static_cast<int32_t>(i));
    return slots;
}

std::set<int32_t> Union(std::set<int32_t> a, const std::set<int32_t>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// The slots that the stage, tower, arena and raid worlds have in common; each case adds its own
// from 30 upwards. 5 and 26 are left out: 5 belongs to the town kinds, and no case here has 26.
const std::set<int32_t> kBattle{0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                                25, 27, 28, 29};

enum class Kind { Stage, Tower, Arena, Raid, Idle, Town, Preview, Costume };

// The definition is built from the player store as it is at this moment, so Store() and changes to
// its data have to come first. The battle type is passed in and does not depend on the one stored.
// The costume world takes no definition.
std::unique_ptr<EntityWorld> Make(Kind kind) {
    UserManager& store = UserManager::Instance();
    switch (kind) {
        case Kind::Stage:
            return std::make_unique<EntityWorld>(BattleDefinitionBuilder::Battle(store, BATTLE_TYPE::STAGE));
        case Kind::Tower:
            return std::make_unique<EntityInfiniteTowerWorld>(
                BattleDefinitionBuilder::Battle(store, BATTLE_TYPE::INFINITE_TOWER));
        case Kind::Arena:
            return std::make_unique<EntityArenaWorld>(BattleDefinitionBuilder::Battle(store, BATTLE_TYPE::ARENA));
        case Kind::Raid:
            return std::make_unique<EntityRaidWorld>(BattleDefinitionBuilder::Battle(store, BATTLE_TYPE::RAID));
        case Kind::Idle: return std::make_unique<EntityIdleWorld>(BattleDefinitionBuilder::Idle(store));
        case Kind::Town: return std::make_unique<EntityTownWorld>(BattleDefinitionBuilder::Town(store));
        case Kind::Preview: return std::make_unique<EntityTownPreviewWorld>(BattleDefinitionBuilder::Town(store));
        case Kind::Costume: return std::make_unique<EntityCostumeWorld>();
    }
    return nullptr;
}

// clearedStages picks the stage, which is the one after the last cleared: 0 gives stage 1.
// towerStep picks the tower floor in the same way, counted from 0.
struct KindCase {
    const char* name;
    Kind kind;
    int32_t clearedStages;
    int32_t towerStep;
    std::set<int32_t> slots;
};

/// What a world finds when it is built outside the game's wiring: the driver with its default parts and the rest.
class WorldKindsBase : public world_test::WorldTablesTest {
protected:
    void SetUp() override {
        WorldTablesTest::SetUp();
        // The managers come before the driver, which is made with an empty definition and so with
        // its default parts.
        test_support::MakeManagers<NetManager, NetRequestWatch, SoundManager, GameEventManager, DelayActionManager,
                                   GameObjectPoolManager>();
        GameManager::Create({});
    }
};

class WorldKinds : public WorldKindsBase, public ::testing::WithParamInterface<KindCase> {};

TEST_P(WorldKinds, EachKindMakesItsSystems) {
    const KindCase& c = GetParam();
    // The tower step is written before Make because the definition takes the floor from the store
    // when it is built.
    Store(c.clearedStages).PlayerData->infinite_tower_step = c.towerStep;
    std::unique_ptr<EntityWorld> world = Make(c.kind);
    world->Initialize();
    // The order is fixed: Initialize makes the contexts, Create adds the kind's systems to them,
    // and CreateActor comes last, when the systems are there.
    world->Create();
    world->CreateActor();
    EXPECT_EQ(Slots(*world), c.slots);
    EXPECT_EQ(world->Contexts()->GetEntities().GetEntityCount(), 0u) << "no factory builds characters yet";
    world->Destroy();
    EXPECT_EQ(world->Contexts(), nullptr);
}

// Read against each other, the cases explain the slots: 30 is the camera, 31 the background, 33
// the spawner and 34 the time limit. An idle world has no 34 and lacks 8, 15 and 16 of the battle
// set. The town preview is the town without 38 and 39. When a system is added to a kind, its slot
// has to be added here.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorldKinds,
    ::testing::Values(
        KindCase{"ScenarioStage", Kind::Stage, 0, 0, Union(kBattle, {30, 31, 33, 34})},
        KindCase{"RushTowerFloor", Kind::Tower, 0, 0, Union(kBattle, {30, 31, 33, 34})},
        // A tower floor that is not a rush has camera, background and time limit but no spawner.
        KindCase{"ScenarioTowerFloorHasNoSpawner", Kind::Tower, 0, 1, Union(kBattle, {30, 31, 34})},
        KindCase{"Arena", Kind::Arena, 0, 0, Union(kBattle, {30, 31, 34, 40})},
        KindCase{"Raid", Kind::Raid, 0, 0, Union(kBattle, {30, 31, 34, 41})},
        KindCase{"Idle", Kind::Idle, 0, 0,
                 {0, 1, 2, 3, 4, 6, 7, 9, 10, 11, 12, 13, 14, 17, 18, 19, 20, 21, 22, 23, 24, 25, 27, 28, 29, 30, 31,
                  33, 37}},
        // A stage without an idle field: nothing to look up, still a background system and a spawner.
        KindCase{"IdleWithoutIdleStage", Kind::Idle, 2, 0,
                 {0, 1, 2, 3, 4, 6, 7, 9, 10, 11, 12, 13, 14, 17, 18, 19, 20, 21, 22, 23, 24, 25, 27, 28, 29, 30, 31,
                  33, 37}},
        KindCase{"Town", Kind::Town, 0, 0, {0, 2, 5, 25, 27, 28, 30, 31, 38, 39}},
        KindCase{"TownPreview", Kind::Preview, 0, 0, {0, 2, 5, 25, 27, 28, 30, 31}},
        KindCase{"Costume", Kind::Costume, 0, 0, {2, 25, 27, 28}}),
    [](const auto& info) { return std::string(info.param.name); });

class WorldBuild : public WorldKindsBase {
protected:
    // Stops before CreateActor, as these tests look at systems and not at characters. The caller
    // sets the store first and owns the world.
    std::unique_ptr<EntityWorld> Built(Kind kind) {
        auto world = Make(kind);
        world->Initialize();
        world->Create();
        return world;
    }
};

TEST_F(WorldBuild, TheStageRowChoosesTheSpawnerAndSetsTheTimeLimit) {
    const struct {
        int32_t cleared;
        bool scenario;
    } cases[] = {{0, true}, {1, false}, {2, false}}; // SCENARIO, RUSH, IDLE
    for (const auto& c : cases) {
        Store(c.cleared);
        auto world = Built(Kind::Stage);
        Systems& systems = world->Contexts()->GetSystems();
        EXPECT_EQ(systems.HasSystem<StageMonsterScenarioSystem>(), c.scenario) << c.cleared;
        // The idle row gets the rush spawner too, so the scenario row is the only one of the three
        // with the other class. Exactly one of the two is present in each case.
        EXPECT_EQ(systems.HasSystem<StageMonsterRushSystem>(), !c.scenario) << c.cleared;
        // 1800000 / 10000 is 180 s, at 30 ticks a second 5400. The arena's 2700 further down is 90
        // s.
        EXPECT_EQ(systems.GetSystem<StageTimeLimitSystem>()->GetTimeLimitTick(), 5400) << "1800000 in 1/10000 s";
        world->Destroy();
    }
    Store();
    auto tower = Built(Kind::Tower);
    EXPECT_TRUE(tower->Contexts()->GetSystems().HasSystem<InfiniteTowerMonsterRushSystem>());
    auto arena = Built(Kind::Arena);
    EXPECT_EQ(arena->Contexts()->GetSystems().GetSystem<StageTimeLimitSystem>()->GetTimeLimitTick(), 2700);
}

TEST_F(WorldBuild, AMissingRowEndsTheBuild) {
    Store(3); // stage 4 names idle stage 9, which the table lacks
    auto idle = Make(Kind::Idle);
    idle->Initialize();
    // Initialize does not read the missing row, so the exception has to come from Create. Testing
    // them apart shows where a bad table entry is noticed.
    EXPECT_THROW(idle->Create(), TableKeyNotFound);
    Store(9); // stage 10 does not exist
    auto stage = Make(Kind::Stage);
    stage->Initialize();
    EXPECT_THROW(stage->Create(), TableKeyNotFound);
}

/// Writes into the journal when the render pass reaches it, with the render system's interpolation flag.
Journal* gPasses = nullptr;
// The recorders are made by type with no arguments, so they reach the journal through a global
// pointer, and a null pointer means that nothing is written. Execute does not call the base, so
// nothing is drawn. Being derived from the real class, each recorder takes that class's slot.
struct RecordingRender : RenderSystem {
    void Execute() override {
        if (gPasses) gPasses->Add(std::string("render ") + (IsInterpolate() ? "interpolated" : "tick"));
    }
};
struct RecordingTownCamera : TownCameraSystem {
    void Execute() override {
        if (gPasses) gPasses->Add("camera");
    }
};
struct RecordingTownBg : TownBgSystem {
    void Execute() override {
        if (gPasses) gPasses->Add("background");
    }
};

TEST_F(WorldBuild, TheRenderPassDrivesRenderCameraAndBackgroundThroughTheirStageClasses) {
    Journal passes;
    gPasses = &passes;
    EntityTownWorld world;
    world.Initialize();
    Systems& systems = world.Contexts()->GetSystems();
    // Made before the kind's own list, so the kind's creates return them.
    systems.CreateSystem<RecordingRender>();
    systems.CreateSystem<RecordingTownCamera>();
    systems.CreateSystem<RecordingTownBg>();
    world.Create();
    // Render reaches just these three and sets the interpolation flag. Update below runs the same
    // three as part of the tick with the flag off, and moves the tick counter from 0 to 1.
    world.Render();
    EXPECT_EQ(passes.lines, (std::vector<std::string>{"render interpolated", "camera", "background"}));
    passes.lines.clear();
    world.Update();
    EXPECT_EQ(passes.lines, (std::vector<std::string>{"render tick", "camera", "background"})) << "slot order 28, 30, 31";
    EXPECT_EQ(world.GetCurrentTick(), 1);
    // The journal is local to this test, so the global pointer must not keep its address.
    gPasses = nullptr;
}

TEST_F(WorldBuild, ClearTearsTheFactoriesDownInTheirOrderNewestFirstAndGuidsRestart) {
    Store();
    Journal journal;
    using Watch = ProbeSystem<EntitySystemIds::Damage>;
    // The probe is told its journal and the component it watches before the system is created. It
    // writes "s22-" and the guid when an entity with an InfoComponent leaves.
    Watch::Reset(&journal, {EntityComponentIds::Info});
    EntityCostumeWorld world;
    world.Initialize();
    world.Contexts()->GetSystems().CreateSystem<Watch>();
    world.Create();
    EcsContexts& c = *world.Contexts();
    // Guids 0 .. 10, made in an order unlike the teardown's.
    BaseContext* makers[] = {&c.Player(),   &c.Monster(),    &c.Monster(),    &c.Skill(),      &c.Pet(),
                             &c.Npc(),      &c.Building(),   &c.Projectile(), &c.AreaEffect(), &c.VisualEffect(),
                             &c.Player()};
    // Guids follow the order of this list: 0 and 10 are players, 1 and 2 monsters, 3 the skill, 4
    // the pet. The InfoComponent is what makes the probe notice the entity.
    for (BaseContext* maker : makers) maker->CreateEntity()->AddComponent<InfoComponent>();
    // Drops what was written while the entities were made, so only the teardown is compared.
    journal.lines.clear();
    world.Clear();
    // The factories go in the order visual effect (9), area effect (8), projectile (7), building
    // (6), NPC (5), pet (4), monster, player, skill (3). Inside one factory the newest goes first,
    // hence 2 before 1 and 10 before 0. The skill comes last although it was made early.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"s22-9", "s22-8", "s22-7", "s22-6", "s22-5", "s22-4", "s22-2",
                                                        "s22-1", "s22-10", "s22-0", "s22-3"}));

    // The first world object is still in scope here, so the restart comes from the new world's own
    // set-up and not from the old one being destroyed.
    EntityCostumeWorld next;
    next.Initialize();
    next.Create();
    EXPECT_EQ(next.Contexts()->Player().CreateEntity()->Guid(), 0u) << "the next world counts from 0 again";
}

} // namespace
