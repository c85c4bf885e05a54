// KnockbackComponent: a running knockback or slide along a path curve.
#pragma once

#include <cstdint>

#include "engine/base/Math.h"
#include "world/ecs/EntityComponent.h"
#include "world/math/PathData.h"

/// Pooled; resets itself in OnAdd. While it is attached the actor's walk is paused for KNOCKBACK.
class KnockbackComponent : public EntityComponentOf<EntityComponentIds::Knockback> {
public:
    /// A value up to this is a slide; above it, a knockback.
    static constexpr int32_t MaxSlideValue = 200;

    /// Distance units per 10000 path units.
    int32_t KnockbackValue = 0;
    /// Index of the next path point.
    int32_t DeltaTick = 0;
    PATH_TYPE PathType = PATH_TYPE::KNOCKBACK;
    /// The scaled path point reached so far.
    engine::Vector2 PrevPosition;

    /// The value, from the start, along SLIDE (200 and less) or KNOCKBACK (201 and more).
    void SetKnockbackValue(int32_t value);
    /// The home-run path at value 1500, from the start.
    void SetHomerun();
    void SetPrevPosition(float x, float y) { PrevPosition = {x, y}; }
    void SetDeltaTick(int32_t tick) { DeltaTick = tick; }
    /// One more tick; the new count.
    int32_t AddDeltaTick() { return ++DeltaTick; }

    /// No point reached yet.
    void OnAdd() override { PrevPosition = {}; }
    void Reuse() override;
};
