// EntityFollowSystem: keeps followers at their followed entity (system slot EntityFollow).
#pragma once

#include "world/ecs/ReactiveSystem.h"

/// The follower's position becomes the followed entity's centre plus the offset, and its angle the followed one's
/// when asked; nothing while the followed entity is gone.
class EntityFollowSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::EntityFollow;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    void Execute(const std::vector<Entity*>& entities) override;
    void UpdateFollow(Entity& entity);
};
