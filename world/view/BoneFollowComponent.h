// BoneFollowComponent: following a bone of another entity's skeleton.
#pragma once

#include <cstdint>

#include "world/ecs/EntityComponent.h"

namespace engine {
class Bone;
}

/// Pooled; resets itself in OnAdd. The bone belongs to the followed entity's skeleton.
class BoneFollowComponent : public EntityComponentOf<EntityComponentIds::BoneFollow> {
public:
    uint32_t FollowEntityGuid = 0xFFFFFFFFu;
    engine::Bone* BoneInstance = nullptr;

    void OnAdd() override {
        FollowEntityGuid = 0xFFFFFFFFu;
        BoneInstance = nullptr;
    }
    void Reuse() override {
        EntityComponentOf::Reuse();
        OnAdd();
    }
};
