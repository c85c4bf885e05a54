// LifeTimeComponent: the ticks an actor lives before it dies on its own.
#pragma once

#include <cstdint>

#include "world/ecs/EntityComponent.h"
#include "world/ecs/TickController.h"

/// Pooled; resets itself in OnAdd.
class LifeTimeComponent : public EntityComponentOf<EntityComponentIds::LifeTime> {
public:
    /// Ticks lived so far.
    int32_t LifeTick = 0;
    /// Ticks to live.
    int32_t DurationTick = 0;
    /// The death has been asked for (it is asked once).
    bool IsExpired = false;

    /// The duration in 1/10000 s (truncated to whole ticks).
    void SetDurationRatio(int32_t ratio) { DurationTick = TickController::SecondRatioToTick(ratio); }
    void SetDurationTick(int32_t tick) { DurationTick = tick; }

    void OnAdd() override {
        LifeTick = 0;
        DurationTick = 0;
        IsExpired = false;
    }
    void Reuse() override {
        EntityComponentOf::Reuse();
        OnAdd();
    }
};
