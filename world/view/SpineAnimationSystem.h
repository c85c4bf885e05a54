// SpineAnimationSystem: advances the skeletons of rendered entities once per tick and rebuilds their meshes
// (system slot SpineAnimation).
#pragma once

#include <cstdint>
#include <vector>

#include "world/ecs/RowListSystem.h"

class SpineComponent;

/// Animations advance by the real time between two executions (the driver's animation clock), scaled by each
/// controller's speed, while each controller's frame counter advances by one per execution. A gap of more than one
/// second advances animations by nothing.
class SpineAnimationSystem : public RowListSystem<SpineComponent*> {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::SpineAnimation;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    /// The base set-up, then the clock starts now.
    void Initialize(EcsContexts& contexts) override;
    void Execute(const std::vector<Entity*>& entities) override;
    /// One tick of one entity's controller, then its mesh is rebuilt (also when nothing advanced).
    void Animate(Entity& entity, double elapsedSeconds);

private:
    /// Animation clock reading of the last execution, in microseconds.
    int64_t _prevTime = 0;
    /// A listed entity's skeleton component.
    SpineComponent* MakeRow(Entity& entity) override;
};
