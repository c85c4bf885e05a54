// BoneFollowSystem: Keeps bone followers at their bone (system slot BoneFollow).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class BoneFollowSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::BoneFollow;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: keeps bone followers at their bone.
};
