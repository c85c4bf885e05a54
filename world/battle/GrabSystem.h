// GrabSystem: pulls grabbed actors toward their puller (system slot Grab).
#pragma once

#include <vector>

#include "world/ecs/ReactiveSystem.h"

/// A grab of D ticks moves the actor D times (at least once); toward a puller in front of it the step is limited
/// by the distance to the puller and by the room before its front-line enemy, toward one behind it is not. The
/// grab ends when its count is reached or its puller is gone, and its component is removed at the start of the
/// next tick.
class GrabSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::Grab;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    /// Pauses the actor's walk for GRAB.
    void OnAddEntity(Entity& entity) override;
    /// Releases that pause.
    void OnRemoveEntity(Entity& entity) override;
    void Execute(const std::vector<Entity*>& entities) override;
    /// One tick of one actor's grab.
    void Update(Entity& entity);
};
