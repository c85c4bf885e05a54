// The idle field's reward icons over the sample tables: which deaths drop one, how an icon settles before the
// character can pick it up, its flight into the stage tab's box, and what a closed tab or a destroyed world leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "player/UserManager.h"
#include "player/battle/BattleDefinitionBuilder.h"
#include "tests/support/StageBattleSupport.h"
#include "world/actors/PlayerContext.h"
#include "world/battle/GameUtil.h"
#include "world/battle/MonsterContext.h"
#include "world/ecs/Systems.h"
#include "world/stage/StageIdleRewardSystem.h"
#include "world/stage/StageIdleRewardView.h"
#include "world/view/RenderComponent.h"
#include "core/coroutine/CoroutineManager.h"

namespace {

using STATE = RewardObject::STATE_TYPE;

/// The stage tab's side: plain scene objects as its pool, a canvas and a box, and a record of what it was asked.
class RecordingRewardView final : public StageIdleRewardView {
public:
    RecordingRewardView() {
        canvas = &engine::SceneObject::Create("HudCanvas")->GetTransform();
        box = &engine::SceneObject::Create("IdleBox")->GetTransform();
        box->SetPosition({-4.0f, 7.0f, 0.0f});
    }
    engine::Transform* Spawn(std::string_view name) override {
        spawned.emplace_back(name);
        engine::SceneObject* object = engine::SceneObject::Create(std::string(name));
        return &object->GetTransform();
    }
    void Despawn(engine::Transform& instance) override {
        despawned.push_back({instance.Owner().Name(), instance.Position()});
        instance.Owner().SetActive(false);
    }
    engine::Transform* HudCanvas() override { return canvas; }
    bool IsShown() override { return shown; }
    engine::Transform* IdleBox() override { return box; }
    engine::Vector3 IdleBoxWorldPoint() override { return boxPoint; }
    void PlayBurst(engine::Transform& burst, std::string_view animation) override {
        bursts.push_back({std::string(animation), burst.Parent() == box, burst.LocalPosition()});
    }

    struct Returned {
        std::string name;
        engine::Vector3 at;
    };
    struct Burst {
        std::string animation;
        bool underBox;
        engine::Vector3 local;
    };
    engine::Transform* canvas;
    engine::Transform* box;
    bool shown = true;
    /// Where the box shows through the camera.
    engine::Vector3 boxPoint{-4.0f, 7.0f, 0.0f};
    std::vector<std::string> spawned;
    std::vector<Returned> despawned;
    std::vector<Burst> bursts;
};

class StageIdleRewardTest : public stage_battle::StageBattleTest {
public:
    void SetUp() override {
        StageBattleTest::SetUp();
        // The reward icons' flights run on the shared routines.
        CoroutineManager::CreateInstance();
    }
    /// The running world's contexts, for the case tables.
    EcsContexts& Ecs() { return Contexts(); }
    /// The idle field of stage 2 with the tab's side installed; no tick has run yet.
    void StartIdle() {
        Store(1, BATTLE_TYPE::STAGE);
        GameManager& gm = Driver();
        gm.InstallIdleRewardView(view);
        gm.PlayIdleWorld(BattleDefinitionBuilder::Idle(UserManager::Instance()));
        ASSERT_NE(gm.GetWorld(), nullptr);
        Tick(); // the character's render transform takes its place
    }
    StageIdleRewardSystem& Rewards() { return *Contexts().GetSystems().GetSystem<StageIdleRewardSystem>(); }
    /// A monster of that row whose scene object stands at `sceneX` (scene units) on the ground.
    Entity* MonsterAt(int32_t actorId, float sceneX) {
        Entity* monster = Contexts().Monster().CreateMonster(actorId, 1, GameUtil::EmptyGuid);
        if (monster) monster->GetComponent<RenderComponent>()->ThisTransform->SetPosition({sceneX, 0.0f, 0.0f});
        return monster;
    }
    static void Die(uint32_t guid) { GameEventManager::Instance().GetGameEvent<ActorDeathEvent>().SetGuid(guid).Notify(); }
    float ClientX() { return Contexts().Player().GetClient()->GetComponent<RenderComponent>()->ThisTransform->Position().x; }
    /// Real time for the icon tasks; the world does not tick meanwhile.
    void Seconds(double seconds) { driver.Frames(static_cast<int>(seconds * 60.0 + 0.5), 1.0 / 60.0); }

    std::shared_ptr<RecordingRewardView> view = std::make_shared<RecordingRewardView>();
};

struct DeathCase {
    const char* name;
    /// The guid of the entity that dies (made in the running idle field).
    std::function<uint32_t(StageIdleRewardTest&)> dying;
    size_t icons;
};
class DeathDrops : public StageIdleRewardTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathDrops, OnlyAMonstersDeathDropsAnIconWhereItFell) {
    StartIdle();
    const uint32_t guid = GetParam().dying(*this);
    Die(guid);
    const auto& rewards = Rewards().GetRewards();
    ASSERT_EQ(rewards.size(), GetParam().icons);
    if (rewards.empty()) {
        EXPECT_TRUE(view->spawned.empty());
        return;
    }
    const engine::Transform* icon = rewards.front()->Instance.Get();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(rewards.front()->StateType, STATE::DROP);
    const auto& names = StageIdleRewardSystem::RewardInstanceNames;
    EXPECT_NE(std::find(names.begin(), names.end(), view->spawned.front()), names.end()) << view->spawned.front();
    EXPECT_EQ(icon->Parent(), view->canvas);
    EXPECT_FLOAT_EQ(icon->LocalScale().x, 0.01f);
    EXPECT_FLOAT_EQ(icon->Position().x, 30.0f) << "at the monster's render position";
    EXPECT_FLOAT_EQ(icon->Position().y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    IdleField, DeathDrops,
    ::testing::Values(
        DeathCase{"Monster", [](StageIdleRewardTest& t) { return t.MonsterAt(1001, 30.0f)->Guid(); }, 1},
        DeathCase{"Boss", [](StageIdleRewardTest& t) { return t.MonsterAt(2001, 30.0f)->Guid(); }, 1},
        DeathCase{"TheCharacter", [](StageIdleRewardTest& t) { return t.Ecs().Player().GetClient()->Guid(); }, 0},
        DeathCase{"AGoneEntity", [](StageIdleRewardTest&) { return 4000u; }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageIdleRewardTest, AnIconSettlesBeforeItIsPickedUpThenFliesIntoTheBoxAndBursts) {
    StartIdle();
    // Fallen well behind the character: passed already, but a dropping icon is not picked up.
    const float fellAt = ClientX() - 20.0f;
    Die(MonsterAt(1001, fellAt)->Guid());
    ASSERT_EQ(Rewards().GetRewards().size(), 1u);
    const auto reward = Rewards().GetRewards().front();
    Tick();
    EXPECT_EQ(reward->StateType, STATE::DROP);
    Seconds(1.1);
    EXPECT_NEAR(reward->Instance->Position().x, fellAt + 5.0f, 1e-3) << "drifted 5 to the right";
    EXPECT_NEAR(reward->Instance->Position().y, 0.0f, 1e-3) << "bounced up and back";
    Tick();
    EXPECT_EQ(reward->StateType, STATE::DROP) << "still settling";
    Seconds(1.0);
    EXPECT_EQ(reward->StateType, STATE::IDLE);
    Tick();
    EXPECT_EQ(reward->StateType, STATE::DRAIN);
    view->boxPoint = {40.0f, -9.0f, 0.0f}; // the camera moves on during the flight
    Tick();
    EXPECT_TRUE(view->despawned.empty()) << "one flight per icon";
    Seconds(0.55);
    ASSERT_EQ(view->despawned.size(), 1u);
    // The flight and the wait are both half a second: the icon goes back within a frame of its last tween step.
    EXPECT_NEAR(view->despawned[0].at.x, -4.0f, 0.05) << "flown to where the box was when it set off";
    EXPECT_NEAR(view->despawned[0].at.y, 7.0f, 0.05);
    EXPECT_TRUE(Rewards().GetRewards().empty());
    ASSERT_EQ(view->bursts.size(), 1u);
    EXPECT_TRUE(view->bursts[0].underBox);
    EXPECT_FLOAT_EQ(view->bursts[0].local.x, 0.0f);
    const std::string& animation = view->bursts[0].animation;
    EXPECT_TRUE(animation == "idle0" || animation == "idle1" || animation == "idle2") << animation;
    Seconds(0.55);
    ASSERT_EQ(view->despawned.size(), 2u);
    EXPECT_EQ(view->despawned[1].name, StageIdleRewardSystem::BurstName);
}

TEST_F(StageIdleRewardTest, AnIconAheadOfTheCharacterWaitsWhereItSettled) {
    StartIdle();
    Die(MonsterAt(1001, ClientX() + 300.0f)->Guid());
    const auto reward = Rewards().GetRewards().front();
    Seconds(2.1);
    Tick();
    EXPECT_EQ(reward->StateType, STATE::IDLE);
    EXPECT_TRUE(view->despawned.empty());
}

TEST_F(StageIdleRewardTest, WithTheTabClosedTheIconStaysUntilTheWorldIsCleared) {
    StartIdle();
    view->shown = false;
    Die(MonsterAt(1001, ClientX() - 20.0f)->Guid());
    const auto reward = Rewards().GetRewards().front();
    Seconds(2.1);
    Tick();
    EXPECT_EQ(reward->StateType, STATE::DRAIN);
    Seconds(1.0);
    EXPECT_EQ(Rewards().GetRewards().size(), 1u);
    EXPECT_TRUE(view->despawned.empty());
    GameManager::Instance().DestroyWorld();
    ASSERT_EQ(view->despawned.size(), 1u) << "returned to the tab's pool with the world";
    EXPECT_TRUE(view->bursts.empty());
}

TEST_F(StageIdleRewardTest, TasksOutlivingTheirWorldReturnNothingTwiceAndBurstNothing) {
    StartIdle();
    Die(MonsterAt(1001, ClientX() - 20.0f)->Guid()); // will be flying
    const auto flying = Rewards().GetRewards().front();
    Seconds(2.1);
    Die(MonsterAt(1001, ClientX() - 20.0f)->Guid()); // still dropping
    Tick();
    ASSERT_EQ(flying->StateType, STATE::DRAIN);
    GameManager::Instance().DestroyWorld();
    EXPECT_EQ(view->despawned.size(), 2u) << "both icons go back with the world";
    Seconds(3.0);
    EXPECT_EQ(view->despawned.size(), 2u) << "the flight's end found its icon gone";
    EXPECT_TRUE(view->bursts.empty());
}

TEST_F(StageIdleRewardTest, WithoutTheTabsSideADeathShowsNothing) {
    Store(1, BATTLE_TYPE::STAGE);
    Driver().PlayIdleWorld(BattleDefinitionBuilder::Idle(UserManager::Instance()));
    ASSERT_NE(GameManager::Instance().GetWorld(), nullptr);
    Die(MonsterAt(1001, 0.0f)->Guid());
    EXPECT_TRUE(Rewards().GetRewards().empty());
}

} // namespace
