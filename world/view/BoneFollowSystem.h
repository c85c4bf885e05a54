// BoneFollowSystem: keeps bone followers at their bone (system slot BoneFollow, after the render system).
#pragma once

#include "world/ecs/ReactiveSystem.h"

/// The follower's scene object is placed at the bone through the followed object's scene transform and turned with
/// the bone; its TransformComponent is left as it is. Only followers with a skeleton are moved.
class BoneFollowSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::BoneFollow;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    void Execute(const std::vector<Entity*>& entities) override;
    void Update(Entity& entity);
};
