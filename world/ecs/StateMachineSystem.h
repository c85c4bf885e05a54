// StateMachineSystem: switches each stateful entity's state at most once per tick, then updates it.
#pragma once

#include <vector>

#include "world/ecs/ReactiveSystem.h"

class Entity;
class StateComponent;

/// Slot 0, so it runs first in every tick; triggered by State. Keeps, beside its entity list and index for
/// index with it, each entity's state component, so a tick walks the components without going through the
/// entities.
class StateMachineSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::StateMachine;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    /// The entities present when the pass began, in list order; one that joins during the pass waits for the
    /// next tick, and one that leaves takes its place in the list with it (the one after it moves up into
    /// the place the pass has just done).
    void Execute(const std::vector<Entity*>& entities) override;
    /// A pending switch (end the old state, begin the new one, which becomes current), then the current
    /// state's update. A request made during the begin or the update switches at the next tick.
    static void StateUpdate(Entity& entity);
    void OnAddEntity(Entity& entity) override;
    void OnRemoveEntity(Entity& entity) override;
    void Reserve(size_t entities) override;

private:
    static void Step(StateComponent& component);

    /// The state component of `GetEntities()[i]` (null if it had none when it joined).
    std::vector<StateComponent*> _components;
};
