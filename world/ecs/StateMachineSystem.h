// StateMachineSystem: switches each stateful entity's state at most once per tick, then updates it.
#pragma once

#include "world/ecs/ReactiveSystem.h"

class Entity;

/// Slot 0, so it runs first in every tick; triggered by State.
class StateMachineSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::StateMachine;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    /// The entities present when the pass began, in list order; one that joins during the pass waits for the
    /// next tick.
    void Execute(const std::vector<Entity*>& entities) override;
    /// A pending switch (end the old state, begin the new one, which becomes current), then the current
    /// state's update. A request made during the begin or the update switches at the next tick.
    static void StateUpdate(Entity& entity);
};
