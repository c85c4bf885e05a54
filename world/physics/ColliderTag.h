// ColliderTag: what a physics shape stands for in the game: its entity, hit or detection, and its end rule.
#pragma once

#include <cstdint>

/// A HIT shape is an entity's body outline; a DETECT shape is a sensing range, never reported as the thing touched.
enum class COLLIDER_TYPE : int32_t {
    HIT = 0,
    DETECT = 1,
    MAX = 2,
};

/// The user data of every shape; collision events name the entities involved through it. Owned by the world's
/// collision system, which keeps it alive as long as any report may still name its shape.
class ColliderTag {
public:
    ColliderTag() = default;
    ColliderTag(uint32_t entityGuid, COLLIDER_TYPE type, bool isDetectCollision)
        : EntityGuid(entityGuid), Type(type), IsDetectCollision(isDetectCollision) {}

    /// Guid of the entity that owns the body.
    uint32_t EntityGuid = 0xFFFFFFFFu;
    COLLIDER_TYPE Type = COLLIDER_TYPE::HIT;
    /// Allows end-of-overlap reports of this shape against DETECT shapes.
    bool IsDetectCollision = false;
};
