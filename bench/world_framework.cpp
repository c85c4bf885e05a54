// The world framework's cost per entity-system visit beside a plain loop over arrays doing the same visits, and
// the heap allocations of a steady tick (entities, components, states, delayed actions, events churning).
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "tests/support/CountingAllocator.h"
#include "engine/base/Log.h"
#include "engine/testing/TestDriver.h"
#include "world/battle/AttackComponent.h"
#include "world/battle/BattleTargetComponent.h"
#include "world/battle/BuffComponent.h"
#include "world/battle/HitComponent.h"
#include "world/battle/HpComponent.h"
#include "world/battle/SkillHandlerComponent.h"
#include "world/battle/TerrainMoveComponent.h"
#include "world/driver/WorldContexts.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/ecs/GameEventManager.h"
#include "world/ecs/ReactiveSystem.h"
#include "world/ecs/StateComponent.h"
#include "world/ecs/StateMachineSystem.h"
#include "world/ecs/Systems.h"
#include "world/entity/InfoComponent.h"
#include "world/entity/TransformComponent.h"
#include "world/events/BattleEvents.h"
#include "world/physics/Box2DComponent.h"
#include "world/physics/TeamComponent.h"
#include "world/stats/StatComponent.h"
#include "world/view/RenderComponent.h"
#include "world/view/SpineComponent.h"
#include "tests/support/Managers.h"


namespace {

using Clock = std::chrono::steady_clock;
using C = EntityComponentIds;
using S = EntitySystemIds;

/// The slots of a stage battle world (its 28 systems, camera, background, spawner and time limit).
constexpr std::array kStageSlots{S::StateMachine,   S::LifeTime,        S::VisualCostumeEquip, S::Knockback,
                                 S::TerrainMove,    S::ProjectileMove,  S::RushMove,           S::Grab,
                                 S::BattleTargetSort, S::BattleTargetSearch, S::Attack,        S::Stance,
                                 S::SkillCooldown,  S::SkillActive,     S::SkillToggle,        S::AutoSkill,
                                 S::ProjectileActive, S::AreaEffectActive, S::EffectActive,    S::SkillAnimation,
                                 S::Buff,           S::Damage,          S::Hit,                S::EntityFollow,
                                 S::Box2dCollision, S::SpineAnimation,  S::Render,             S::BoneFollow,
                                 S::StageCamera,    S::StageBg,         S::StageMonster,       S::StageTimeLimit};

uint64_t gVisitSum = 0;
uint64_t gVisits = 0;

/// A system of one stage-world slot with the slot's trigger list; its per-entity step only visits the entity
/// (reads the component that made it a member), so what is measured is the framework itself.
template <S Id>
class VisitSystem : public ReactiveSystem {
public:
    EntitySystemIds GetSystemId() const override { return Id; }
    void Execute(const std::vector<Entity*>& entities) override {
        const auto triggers = GetTriggerComponentIds();
        const C first = triggers.empty() ? C::Info : triggers[0];
        for (Entity* entity : entities) {
            gVisitSum += entity->Guid() + (entity->GetComponent(first) != nullptr);
            ++gVisits;
        }
    }
};

template <size_t... I>
void CreateStageSystems(Systems& systems, bool realStates, std::index_sequence<I...>) {
    auto create = [&](auto slot) {
        using System = VisitSystem<decltype(slot)::value>;
        if (realStates && decltype(slot)::value == S::StateMachine)
            systems.CreateSystem<StateMachineSystem>();
        else
            systems.CreateSystem<System>();
    };
    (create(std::integral_constant<S, kStageSlots[I]>{}), ...);
}

/// A state that asks to move on every third update, so the state machine switches states all the time.
template <int Order>
class CycleState : public EntityState {
public:
    CycleState() : EntityState(Order) {}
    void BeginState() override {}
    void UpdateState() override {
        if (++_updates % 3 == 0) {
            auto* states = GetEntity()->GetComponent<StateComponent>();
            states->ChangeState((states->CurrentState + 1) % 2, true);
        }
    }
    void EndState() override {}

private:
    int _updates = 0;
};

/// A battle actor: the components a monster carries in a fight.
Entity* MakeActor(EcsContexts& contexts) {
    Entity* e = contexts.GetEntities().CreateEntity();
    e->AddComponent<InfoComponent>();
    e->AddComponent<TeamComponent>()->SetTeam(TEAM_TYPE::B);
    e->AddComponent<StatComponent>();
    e->AddComponent<HpComponent>()->SetMaxHp(1000);
    auto* states = e->AddComponent<StateComponent>();
    states->SetStateCount(2);
    states->SetState<CycleState<5>>(0);
    states->SetState<CycleState<4>>(1);
    states->NextState = 0;
    e->AddComponent<Box2DComponent>();
    e->AddComponent<SpineComponent>();
    e->AddComponent<TerrainMoveComponent>();
    e->AddComponent<TransformComponent>()->SetPosition(static_cast<int32_t>(e->Guid()) * 10, 0);
    e->AddComponent<RenderComponent>();
    e->AddComponent<BuffComponent>();
    e->AddComponent<BattleTargetComponent>();
    e->AddComponent<AttackComponent>();
    e->AddComponent<SkillHandlerComponent>();
    return e;
}

/// What the framework does in a tick of a busy battle besides the visits: hits come and go, delayed actions
/// end them, an event is raised, and one actor dies while another is spawned.
struct Churn {
    EcsContexts* contexts;
    std::vector<uint32_t>* actors;
    uint32_t tick = 0;
    uint64_t heard = 0;

    void OnDeath(ActorDeathEvent& e) { heard += e.Guid; }

    void Step() {
        Entities& entities = contexts->GetEntities();
        DelayActionManager& delays = DelayActionManager::Instance();
        ++tick;
        for (size_t i = tick % 7; i < actors->size(); i += 7) {
            Entity* target = entities.FindEntity((*actors)[i]);
            if (!target || target->HasComponent<HitComponent>()) continue;
            target->AddComponent<HitComponent>();
            // The hit ends through a delayed action keyed by the entity, as the hit system's does.
            delays.AddDelayAction(DelayActionKey::Of(target, 1), [target] { target->RemoveComponent<HitComponent>(); },
                                  11, target->Handle());
        }
        const size_t victim = tick % actors->size();
        GameEventManager::Instance().GetGameEvent<ActorDeathEvent>().SetGuid((*actors)[victim]).Notify();
        entities.DestroyEntity((*actors)[victim]);
        (*actors)[victim] = MakeActor(*contexts)->Guid();
    }
};

struct World {
    WorldContexts contexts;
    std::vector<uint32_t> actors;
    /// `realStates`: the state machine of slot 0 switches the actors' states instead of only visiting them.
    World(int count, bool realStates) {
        CreateStageSystems(contexts.GetSystems(), realStates, std::make_index_sequence<kStageSlots.size()>{});
        for (int i = 0; i < count; ++i) actors.push_back(MakeActor(contexts)->Guid());
    }
    void Tick() {
        DelayActionManager::Instance().Execute();
        contexts.GetSystems().Update();
    }
};

/// The peer: the same systems' member lists as index arrays over per-entity data, visited in slot order.
struct PlainArrays {
    std::vector<uint32_t> guids;
    std::vector<uint8_t> present;
    std::vector<std::vector<uint32_t>> members;
    explicit PlainArrays(World& world) {
        for (uint32_t guid : world.actors) {
            guids.push_back(guid);
            present.push_back(1);
        }
        for (const auto& slot : world.contexts.GetSystems().GetAllSystems()) {
            if (!slot) continue;
            auto* system = static_cast<ReactiveSystem*>(slot.get());
            std::vector<uint32_t> indices;
            for (Entity* e : system->GetEntities())
                indices.push_back(static_cast<uint32_t>(std::find(guids.begin(), guids.end(), e->Guid()) - guids.begin()));
            members.push_back(std::move(indices));
        }
    }
    void Tick() {
        for (const auto& list : members)
            for (uint32_t index : list) {
                gVisitSum += guids[index] + present[index];
                ++gVisits;
            }
    }
};

template <class F>
double BestSecondsPerRun(int runs, int ticks, F&& tick) {
    double best = 1e30;
    for (int r = 0; r < runs; ++r) {
        const auto start = Clock::now();
        for (int t = 0; t < ticks; ++t) tick();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const int ticks = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2000;
    engine::Log::SetConsoleLevel(engine::LogType::Warning);
    engine::testing::TestDriver driver;
    test_support::MakeManagers<GameEventManager, DelayActionManager>();
    DelayActionManager::Instance().Initialize();

    // Visits: N actors through the stage world's systems, against index arrays of the same membership.
    {
        World world(count, false);
        PlainArrays plain(world);
        world.Tick();
        gVisits = 0;
        const double framework = BestSecondsPerRun(5, ticks, [&] { world.Tick(); });
        const uint64_t frameworkVisits = gVisits / 5;
        gVisits = 0;
        const double arrays = BestSecondsPerRun(5, ticks, [&] { plain.Tick(); });
        const uint64_t arrayVisits = gVisits / 5;
        const double perFramework = framework / static_cast<double>(frameworkVisits) * 1e9;
        const double perArrays = arrays / static_cast<double>(arrayVisits) * 1e9;
        std::printf("world_framework: %d actors, %zu systems, %llu visits per tick, best of 5 x %d ticks\n", count,
                    kStageSlots.size(), static_cast<unsigned long long>(frameworkVisits / ticks), ticks);
        std::printf("world_framework: framework %.2f ns per visit (%.1f us per tick) | plain arrays %.2f ns per visit "
                    "| ratio %.2fx\n",
                    perFramework, framework / ticks * 1e6, perArrays, perFramework / perArrays);
    }

    // Allocations: a steady battle tick with churn, after a warm-up that sizes every pool and list.
    {
        World world(count, true);
        Churn churn{&world.contexts, &world.actors};
        GameEventManager::Instance().AddObserver<ActorDeathEvent, &Churn::OnDeath>(&churn);
        for (int t = 0; t < 600; ++t) {
            churn.Step();
            world.Tick();
        }
        bench::allocations = 0;
        bench::countingAllocations = true;
        for (int t = 0; t < ticks; ++t) {
            churn.Step();
            world.Tick();
        }
        bench::countingAllocations = false;
        std::printf("world_framework: heap allocations per tick after warm-up: %.3f (%llu in %d ticks with hits, "
                    "delayed actions, events, one death and one spawn per tick; must be 0)\n",
                    static_cast<double>(bench::allocations.load()) / ticks,
                    static_cast<unsigned long long>(bench::allocations.load()), ticks);
        std::printf("world_framework: (checksum %llu, %llu deaths heard)\n",
                    static_cast<unsigned long long>(gVisitSum % 1000003), static_cast<unsigned long long>(churn.heard));
        if (bench::allocations.load() != 0) return 1;
    }
    return 0;
}
