// GrabComponent: a pull toward a grabbing actor for a number of ticks.
#pragma once

#include <cstdint>

#include "world/ecs/EntityComponent.h"

/// Pooled; resets itself in OnAdd. Attached (or reused) by the grab buff; while it is attached the actor's walk is
/// paused for GRAB.
class GrabComponent : public EntityComponentOf<EntityComponentIds::Grab> {
public:
    /// The puller; the empty guid for none.
    uint32_t TargetGuid = 0xFFFFFFFFu;
    int32_t DurationTick = 0;
    int32_t DeltaTick = 0;
    /// Units per tick.
    int32_t GrabSpeed = 0;

    /// No puller, no duration, no tick counted.
    void OnAdd() override {
        TargetGuid = 0xFFFFFFFFu;
        DurationTick = 0;
        DeltaTick = 0;
    }
    void Reuse() override {
        EntityComponentOf::Reuse();
        OnAdd();
        GrabSpeed = 0;
    }
};
