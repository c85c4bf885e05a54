// Test support of combat: a world's contexts over the combat fixture tables, scripted rolls, recorded notices and
// game events, and hand-built actors.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/tables/SkillTables.h"
#include "data/tables/TableManager.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestDriver.h"
#include "player/notices/PlayerNotices.h"
#include "tests/support/SampleContent.h"
#include "world/battle/HpComponent.h"
#include "world/battle/MonsterContext.h"
#include "world/battle/MpComponent.h"
#include "world/battle/SkillContext.h"
#include "world/battle/SkillHandlerComponent.h"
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
#include "world/events/BattleEvents.h"
#include "world/events/UiWorldEvents.h"
#include "world/math/RandomSource.h"
#include "world/physics/TeamComponent.h"
#include "world/stats/StatComponent.h"
#include "tests/support/Managers.h"

namespace combat_test {

/// The skill table row of the fixture tables.
inline const SkillTable_SkillData& SkillRow(int32_t id) {
    return TableManager::Instance().SkillTableData()->FindData(id);
}

/// Hands out the queued rolls in order (the top of the range once they run out: no critical, no lucky hit) and
/// records each range asked.
class ScriptedRandom final : public IRandomSource {
public:
    std::deque<int32_t> rolls;
    std::vector<std::pair<int32_t, int32_t>> asked;
    int32_t Range(int32_t minInclusive, int32_t maxExclusive) override {
        asked.emplace_back(minInclusive, maxExclusive);
        if (rolls.empty()) return maxExclusive > minInclusive ? maxExclusive - 1 : minInclusive;
        const int32_t roll = rolls.front();
        rolls.pop_front();
        return roll;
    }
};

/// Writes the toasts it is asked to show ("<text> / <duration>"); the other notices are not combat's.
class RecordingNotices final : public PlayerNotices {
public:
    std::vector<std::string> toasts;
    void SetSimpleMessage(std::string_view message, float duration) override {
        toasts.push_back(std::string(message) + " / " + std::to_string(static_cast<int32_t>(duration)));
    }
};

/// A state of a fixed order that writes its entry and exit ("<name>+", "<name>-").
template <int32_t OrderValue>
class TestState : public EntityState {
public:
    TestState() : EntityState(OrderValue) {}
    void BeginState() override {}
    void UpdateState() override {}
    void EndState() override {}
};

/// What the combat events carried, one line each, in the order raised.
struct EventLog {
    std::vector<std::string> lines;
    /// Lines starting with `prefix`.
    std::vector<std::string> Of(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : lines)
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }
};

/// A world's contexts (no world driver tick: Tick runs the delayed actions, then every created system) over the
/// combat fixture tables, with the world driver made for its random source, and the toasts recorded.
class CombatTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::UseBuiltInContent(std::filesystem::path(CLIENT_SOURCE_DIR) / "tests/fixtures/combat");
        folder = std::filesystem::temp_directory_path() /
                 ("combat_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        engine::DataFolders::SetBase(folder);
        TableManager::Instance().Initialize();
        auto recording = std::make_unique<RecordingNotices>();
        notices = recording.get();
        PlayerNotices::Install(std::move(recording));
        test_support::MakeManagers<GameEventManager, DelayActionManager>();
        GameManager::Create({.random = random});
        DelayActionManager::Instance().Initialize();
        contexts = std::make_unique<WorldContexts>();
        Observe();
    }
    void TearDown() override {
        if (contexts) {
            contexts->Skill().Clear();
            contexts->GetEntities().Destroy();
            contexts->GetSystems().Destroy();
            contexts.reset();
        }
        DelayActionManager::Instance().Clear();
        GameEventManager::Instance().Clear();
        std::filesystem::remove_all(folder);
    }

    template <class... S>
    void MakeSystems() {
        (contexts->GetSystems().CreateSystem<S>(), ...);
    }
    /// One world tick: the delayed actions due, then every system in slot order.
    void Tick() {
        DelayActionManager::Instance().Execute();
        contexts->GetSystems().Update();
    }
    void Ticks(int32_t count) {
        for (int32_t i = 0; i < count; ++i) Tick();
    }
    Entities& Store() { return contexts->GetEntities(); }

    /// A battle actor of `team` at x: info, team, transform, stats (accuracy 10000, the rest 0), HP, the eight
    /// state slots, skill slots; MP when `mp` >= 0.
    Entity* Actor(TEAM_TYPE team, int32_t x, int32_t hp = 1000, int32_t mp = -1,
                  ENTITY_TYPE type = ENTITY_TYPE::ACTOR_MONSTER) {
        Entity* e = contexts->Monster().CreateEntity();
        auto* info = e->AddComponent<InfoComponent>();
        info->SetEntityType(type);
        info->SetTableId(1);
        e->AddComponent<TeamComponent>()->SetTeam(team);
        e->AddComponent<TransformComponent>()->Initialize({x, 0});
        e->GetComponent<TransformComponent>()->SetDirection(team == TEAM_TYPE::A ? DIRECTION_TYPE::RIGHT
                                                                                  : DIRECTION_TYPE::LEFT);
        auto* stats = e->AddComponent<StatComponent>();
        stats->InitializeActorStats();
        stats->Stats->SetStat(STAT_TYPE::ACCURACY, 10000);
        stats->Stats->SetStat(STAT_TYPE::ATK_SPEED, 10000);
        auto* h = e->AddComponent<HpComponent>();
        h->SetMaxHp(hp);
        if (mp >= 0) {
            auto* m = e->AddComponent<MpComponent>();
            m->SetMaxMp(mp);
        }
        auto* state = e->AddComponent<StateComponent>();
        state->SetStateCount(static_cast<int32_t>(ACTOR_STATE_TYPE::MAX));
        state->SetState<TestState<5>>(ACTOR_STATE_TYPE::IDLE);
        state->SetState<TestState<4>>(ACTOR_STATE_TYPE::MOVE);
        state->SetState<TestState<2>>(ACTOR_STATE_TYPE::ATTACK);
        state->SetState<TestState<2>>(ACTOR_STATE_TYPE::STUN);
        state->SetState<TestState<0>>(ACTOR_STATE_TYPE::DEATH);
        state->CurrentState = static_cast<int32_t>(ACTOR_STATE_TYPE::IDLE);
        state->NextState = state->CurrentState;
        e->AddComponent<SkillHandlerComponent>();
        return e;
    }
    static ActorStats& StatsOf(Entity* e) { return *e->GetComponent<StatComponent>()->Stats; }
    static int32_t HpOf(Entity* e) { return e->GetComponent<HpComponent>()->Hp; }
    static int32_t MpOf(Entity* e) { return e->GetComponent<MpComponent>()->Mp; }
    static int32_t NextStateOf(Entity* e) { return e->GetComponent<StateComponent>()->NextState; }

    /// Raises a skill request as a screen button would (not the world's own).
    void Request(uint32_t guid, int32_t skillId, const std::vector<uint32_t>* targets = nullptr, int32_t level = 1,
                 bool passive = false) {
        GameEventManager::Instance()
            .GetGameEvent<SkillActiveEvent>()
            .SetEntityGuid(guid)
            .SetTargetGuids(targets)
            .SetSkillId(skillId)
            .SetLevel(level)
            .SetIsPassive(passive)
            .Notify();
    }

    engine::testing::TestDriver driver;
    std::filesystem::path folder;
    std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
    /// Installed as the run's player notices (which own it).
    RecordingNotices* notices = nullptr;
    std::unique_ptr<EcsContexts> contexts;
    EventLog log;

private:
    // Keys of the test's own observers (removed with the bus at teardown).
    void Observe() {
        GameEventManager& bus = GameEventManager::Instance();
        bus.AddObserver<EffectActiveEvent>(
            ObserverKey::Of(this, 1), EffectActiveEvent::TypedNotifyCallback([this](EffectActiveEvent& e) {
                log.lines.push_back(
                    "effect " + std::to_string(e.EffectNode ? e.EffectNode->EffectIdx : -1) + " " +
                    std::to_string(e.EntityGuid) + ">" + std::to_string(static_cast<int32_t>(e.TargetGuid)) + " lv" +
                    std::to_string(e.Level) + (e.IsPassive ? " passive" : "") + " g" + std::to_string(e.SkillGuid));
            }));
        bus.AddObserver<ActorDamageEvent>(
            ObserverKey::Of(this, 2), ActorDamageEvent::TypedNotifyCallback([this](ActorDamageEvent& e) {
                log.lines.push_back("damage " + std::to_string(e.AttackedTarget) + ">" +
                                    std::to_string(e.DamagedTarget) + " " + std::to_string(e.DamageValue) + " t" +
                                    std::to_string(static_cast<int32_t>(e.DamageType)));
            }));
        bus.AddObserver<UiDamageEvent>(ObserverKey::Of(this, 3), UiDamageEvent::TypedNotifyCallback(
            [this](UiDamageEvent& e) {
                log.lines.push_back("number " + std::to_string(e.EntityGuid) + " " + std::to_string(e.DamageValue) +
                                    " t" + std::to_string(static_cast<int32_t>(e.DamageType)));
            }));
        bus.AddObserver<UiUpdateBattleHudEvent>(ObserverKey::Of(this, 4), UiUpdateBattleHudEvent::TypedNotifyCallback(
            [this](UiUpdateBattleHudEvent& e) {
                log.lines.push_back("hud " + std::to_string(e.EntityGuid) + " hp" + std::to_string(e.Hp) + "/" +
                                    std::to_string(e.MaxHp) + " mp" + std::to_string(e.Mp) + "/" +
                                    std::to_string(e.MaxMp));
            }));
        bus.AddObserver<SkillToggleEvent>(
            ObserverKey::Of(this, 5), SkillToggleEvent::TypedNotifyCallback([this](SkillToggleEvent& e) {
                log.lines.push_back("toggle " + std::to_string(e.EntityGuid) + " " + std::to_string(e.SkillId) +
                                    (e.Enable ? " on" : " off") + " g" +
                                    std::to_string(static_cast<int32_t>(e.SkillGuid)));
            }));
        bus.AddObserver<UiChangeSkillCooldownEvent>(
            ObserverKey::Of(this, 6),
            UiChangeSkillCooldownEvent::TypedNotifyCallback([this](UiChangeSkillCooldownEvent& e) {
                log.lines.push_back("cooldown " + std::to_string(e.SkillId) + " " +
                                    std::to_string(e.CurrentCooldownTick) + "/" + std::to_string(e.MaxCooldownTick));
            }));
        bus.AddObserver<UiChangeSkillToggleEvent>(
            ObserverKey::Of(this, 7),
            UiChangeSkillToggleEvent::TypedNotifyCallback([this](UiChangeSkillToggleEvent& e) {
                log.lines.push_back("ui toggle " + std::to_string(e.SkillId) + (e.IsOn ? " on" : " off"));
            }));
    }
};

} // namespace combat_test
