// TownMoveComponent: town walking: direction, speed, carried fraction, target position and target NPC.
#pragma once

#include <cstdint>
#include <limits>

#include "data/tables/TableEnums.h"
#include "world/ecs/EntityComponent.h"
#include "world/entity/ActorTypes.h"

/// Pooled; resets itself in OnAdd.
class TownMoveComponent : public EntityComponentOf<EntityComponentIds::TownMove> {
public:
    /// TargetPosition when the walk has no target.
    static constexpr int32_t NoTarget = std::numeric_limits<int32_t>::max();
    /// The street's ends: every walking position stays between them (inclusive).
    static constexpr int32_t StreetLeft = -500;
    static constexpr int32_t StreetRight = 12000;

    DIRECTION_TYPE Direction = DIRECTION_TYPE::RIGHT;
    /// 1/10000 unit per tick; 0 = standing.
    int32_t SpeedRatio = 0;
    /// The carried fraction of a unit, 1/10000, with the sign of the direction.
    int32_t MoveDeltaRatio = 0;
    int32_t TargetPosition = NoTarget;
    /// The NPC being walked to; GUEST = none.
    NPC_CATEGORY_TYPE TargetNpc = NPC_CATEGORY_TYPE::GUEST;

    void OnAdd() override {
        TargetNpc = NPC_CATEGORY_TYPE::GUEST;
        Direction = DIRECTION_TYPE::RIGHT;
        SpeedRatio = 0;
        MoveDeltaRatio = 0;
        TargetPosition = NoTarget;
    }
    void Reuse() override {
        EntityComponentOf::Reuse();
        OnAdd();
    }
};
