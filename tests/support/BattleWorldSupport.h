// Test support of the battle rules: a bare world over the battle-world fixture tables, the driver's clocks and
// paths, hand-built actors with the eight actor states, and skeleton objects over the fixture skeleton.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/tables/TableManager.h"
#include "engine/anim/SkeletonData.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestDriver.h"
#include "tests/support/SampleContent.h"
#include "world/battle/ActorStates.h"
#include "world/battle/BuffComponent.h"
#include "world/battle/HpComponent.h"
#include "world/battle/MpComponent.h"
#include "world/driver/GameManager.h"
#include "world/driver/WorldContexts.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/ecs/GameEventManager.h"
#include "world/ecs/StateComponent.h"
#include "world/ecs/Systems.h"
#include "world/entity/InfoComponent.h"
#include "world/entity/TransformComponent.h"
#include "world/math/RandomSource.h"
#include "world/physics/TeamComponent.h"
#include "world/stats/StatComponent.h"
#include "world/view/RenderComponent.h"
#include "world/view/SkeletonController.h"
#include "world/view/SpineComponent.h"
#include "tests/support/Managers.h"

namespace battle_world {

inline std::filesystem::path FixtureRoot() {
    return std::filesystem::path(CLIENT_SOURCE_DIR) / "tests/fixtures/battle_world";
}

/// The fixture skeleton (idle 1 s, run 0.8 s, attack 1 s, dead 1.5 s, victory 2 s; a "fire" bone), a fresh copy.
inline engine::SkeletonDataPtr FighterData() {
    std::string text;
    EXPECT_TRUE(engine::ReadWholeFile(FixtureRoot() / "skeletons/fighter.skel", text));
    auto data = engine::SkeletonData::FromJson(text, "fighter.skel");
    EXPECT_TRUE(data.Ok()) << data.Error();
    return data.Ok() ? data.Value() : nullptr;
}

/// What an actor is made with.
struct ActorDef {
    TEAM_TYPE team = TEAM_TYPE::A;
    int32_t x = 0;
    DIRECTION_TYPE facing = DIRECTION_TYPE::RIGHT;
    int32_t moveSpeed = 40000;
    int32_t hp = 1000;
    int32_t atk = 1000;
    ENTITY_TYPE type = ENTITY_TYPE::ACTOR_MONSTER;
    int32_t tableId = 1;
    /// Gives it the eight actor states (none pending yet).
    bool states = true;
    /// Gives it a skeleton object with a controller and a render component.
    bool skeleton = true;
};

/// A running Application with the battle-world tables, a driver on manual render and animation clocks with the four
/// paths, the delayed actions initialised, and a bare world (contexts) whose systems the test creates.
class BattleWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::UseBuiltInContent(FixtureRoot());
        folder = std::filesystem::temp_directory_path() /
                 ("battle_world_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        engine::DataFolders::SetBase(folder);
        TableManager::Instance().Initialize();
        GameManagerDef def;
        def.renderClock = renderClock;
        def.animationClock = animationClock;
        def.random = std::make_shared<SeededRandomSource>(7);
        def.pathDatas[static_cast<size_t>(PATH_TYPE::KNOCKBACK)].Points = {{1000, 0}, {2000, 0}, {3000, 0}};
        def.pathDatas[static_cast<size_t>(PATH_TYPE::RUSH)].Points = {{0, 0}, {5000, 0}, {10000, 0}};
        def.pathDatas[static_cast<size_t>(PATH_TYPE::SLIDE)].Points = {{5000, 0}, {10000, 0}};
        def.pathDatas[static_cast<size_t>(PATH_TYPE::HOMERUN)].Points = {{1000, 5000}};
        PrepareDriver(def);
        test_support::MakeManagers<GameEventManager, DelayActionManager>();
        GameManager::Create(std::move(def));
        DelayActionManager::Instance().Initialize();
        contexts = std::make_unique<WorldContexts>();
    }
    void TearDown() override {
        contexts.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    /// A hook to change the driver's definition before it is made.
    virtual void PrepareDriver(GameManagerDef& def) { (void)def; }

    /// One world tick as the driver runs it: the delayed actions due, then every system in slot order.
    void Tick() {
        DelayActionManager::Instance().Execute();
        contexts->GetSystems().Update();
    }
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) Tick();
    }
    template <class T>
    T& System() {
        return contexts->GetSystems().CreateSystem<T>();
    }

    /// The world actors are made in: the test's own contexts unless `world` points elsewhere.
    EcsContexts& Ctx() { return world ? *world : *contexts; }

    Entity* MakeActor(const ActorDef& def = {}) {
        Entity* e = Ctx().GetEntities().CreateEntity();
        auto* info = e->AddComponent<InfoComponent>();
        info->SetEntityType(def.type);
        info->SetTableId(def.tableId);
        e->AddComponent<TeamComponent>()->SetTeam(def.team);
        auto* transform = e->AddComponent<TransformComponent>();
        transform->Initialize({def.x, 0});
        transform->SetDirection(def.facing);
        auto* stats = e->AddComponent<StatComponent>();
        stats->InitializeActorStats();
        stats->Stats->SetStat(STAT_TYPE::MOVE_SPEED, def.moveSpeed);
        stats->Stats->SetStat(STAT_TYPE::ATK, def.atk);
        stats->Stats->SetStat(STAT_TYPE::HP_MAX, def.hp);
        e->AddComponent<HpComponent>()->SetMaxHp(def.hp);
        e->AddComponent<BuffComponent>();
        if (def.skeleton) GiveSkeleton(*e);
        if (def.states) {
            auto* states = e->AddComponent<StateComponent>();
            states->SetStateCount(static_cast<int32_t>(ACTOR_STATE_TYPE::MAX));
            states->SetState<ActorIdleState>(ACTOR_STATE_TYPE::IDLE);
            states->SetState<ActorMoveState>(ACTOR_STATE_TYPE::MOVE);
            states->SetState<ActorAttackState>(ACTOR_STATE_TYPE::ATTACK);
            states->SetState<ActorSkillState>(ACTOR_STATE_TYPE::SKILL);
            states->SetState<ActorStunState>(ACTOR_STATE_TYPE::STUN);
            states->SetState<ActorDeathState>(ACTOR_STATE_TYPE::DEATH);
            states->SetState<ActorVictoryState>(ACTOR_STATE_TYPE::VICTORY);
            states->SetState<ActorWaitState>(ACTOR_STATE_TYPE::WAIT);
        }
        return e;
    }

    /// A scene object with a controller over the fixture skeleton, linked as the entity's render and spine.
    SkeletonController* GiveSkeleton(Entity& e) {
        engine::SceneObject* object = engine::SceneObject::Create("actor_" + std::to_string(e.Guid()));
        auto* controller = object->AddComponent<SkeletonController>();
        controller->SetSkeletonData(FighterData());
        auto* render = e.AddComponent<RenderComponent>();
        render->SetThisTransform(&object->GetTransform());
        render->SetRenderer(controller);
        e.AddComponent<SpineComponent>()->SetSkeleton(controller);
        return controller;
    }

    static SkeletonController* SkeletonOf(const Entity& e) {
        const auto* spine = e.GetComponent<SpineComponent>();
        return spine ? spine->Skeleton() : nullptr;
    }
    static int32_t X(const Entity& e) { return e.GetComponent<TransformComponent>()->Position().x; }
    static ACTOR_STATE_TYPE State(const Entity& e) {
        return static_cast<ACTOR_STATE_TYPE>(e.GetComponent<StateComponent>()->CurrentState);
    }
    static void Request(Entity& e, ACTOR_STATE_TYPE state, bool interrupt = false) {
        StateExtensions::ChangeState(*e.GetComponent<StateComponent>(), state, interrupt);
    }

    engine::testing::TestDriver driver;
    std::shared_ptr<engine::testing::ManualClock> renderClock = std::make_shared<engine::testing::ManualClock>();
    std::shared_ptr<engine::testing::ManualClock> animationClock = std::make_shared<engine::testing::ManualClock>();
    std::filesystem::path folder;
    std::unique_ptr<EcsContexts> contexts;
    EcsContexts* world = nullptr;
};

} // namespace battle_world
