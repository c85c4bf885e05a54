// ProjectileMoveComponent: a projectile's straight flight and the enemies a rush projectile carries.
#pragma once

#include <cstdint>
#include <vector>

#include "world/ecs/EntityComponent.h"
#include "world/entity/ActorTypes.h"

class Entity;

/// Pooled; resets itself in OnAdd (the carried list keeps its storage while the component is reused).
class ProjectileMoveComponent : public EntityComponentOf<EntityComponentIds::ProjectileMove> {
public:
    DIRECTION_TYPE Direction = DIRECTION_TYPE::RIGHT;
    /// 1/10000 world unit per tick.
    int32_t SpeedRatio = 0;
    /// The carried fraction of a world unit in 1/10000, with the sign of the direction.
    int32_t MoveDeltaRatio = 0;
    bool IsRush = false;
    /// The enemies carried (guids), in the order they were caught.
    std::vector<uint32_t> RushTargets;

    void SetDirection(DIRECTION_TYPE direction) { Direction = direction; }
    void SetSpeedRatio(int32_t speedRatio) { SpeedRatio = speedRatio; }
    void SetRush(bool rush) { IsRush = rush; }

    void OnAdd() override {
        Direction = DIRECTION_TYPE::RIGHT;
        IsRush = false;
        SpeedRatio = 0;
        MoveDeltaRatio = 0;
        RushTargets.clear();
    }
    void Reuse() override {
        EntityComponentOf::Reuse();
        OnAdd();
    }
};
