// RushMoveComponent: a rush along the rush path, with the enemies it carries.
#pragma once

#include <cstdint>
#include <vector>

#include "world/ecs/EntityComponent.h"
#include "world/ecs/EntityHandle.h"

/// Pooled; attached by the rush stance. While it is attached the rusher's walk is paused for RUSH and every carried
/// enemy's for RUSH_KNOCKBACK.
class RushMoveComponent : public EntityComponentOf<EntityComponentIds::RushMove> {
public:
    /// The enemies carried along, in the order they were caught.
    std::vector<EntityHandle> RushTargets;
    /// Index of the next path point.
    int32_t DeltaTick = 0;
    /// Scale of the rush path (distance units per 10000 path units).
    int32_t Distance = 0;
    /// x where the rush began.
    int32_t StartPositionX = 0;

    void SetRushDistance(int32_t distance) {
        Distance = distance;
        DeltaTick = 0;
    }
    int32_t AddDeltaTick() { return ++DeltaTick; }
    /// Nothing carried yet.
    void OnAdd() override { RushTargets.clear(); }
    void Reuse() override {
        EntityComponentOf::Reuse();
        RushTargets.clear();
        DeltaTick = 0;
        Distance = 0;
        StartPositionX = 0;
    }
};
