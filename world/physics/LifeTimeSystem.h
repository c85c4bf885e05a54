// LifeTimeSystem: counts life times and sends expired actors to their death (system slot LifeTime).
#pragma once

#include <vector>

#include "world/ecs/ReactiveSystem.h"

/// Triggered by LifeTime; runs right after the state machine.
class LifeTimeSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::LifeTime;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    /// Each entity lives one tick more; once its time is up, DEATH (not forced) is asked for at the next
    /// delayed-action pass. The request is made once, so an endless field never piles up pending actions.
    void Execute(const std::vector<Entity*>& entities) override;
};
