// StageResultSystem: the declaration of a battle's end: every player to one state, then the hand-over.
#pragma once

#include "world/ecs/ActorStateType.h"
#include "world/ecs/ReactiveSystem.h"

/// Created once per world (CreateSystem returns an existing one without initialising it again), so a battle
/// declares its end once. Triggered by Player: each player present at the creation, and any made later, is sent
/// to `State` with interrupt.
template <EntitySystemIds Id, ACTOR_STATE_TYPE State, bool IsVictory>
class StageResultSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = Id;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    /// Every player to the state, then the world driver hears of the result (it keeps only the first).
    void Initialize(EcsContexts& contexts) override;
    void OnAddEntity(Entity& entity) override;
};

/// The battle is won.
class StageClearSystem final
    : public StageResultSystem<EntitySystemIds::StageClear, ACTOR_STATE_TYPE::VICTORY, true> {};
/// The battle is lost.
class StageFailSystem final : public StageResultSystem<EntitySystemIds::StageFail, ACTOR_STATE_TYPE::DEATH, false> {};
