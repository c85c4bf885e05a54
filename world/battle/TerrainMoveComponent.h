// TerrainMoveComponent: walking on the battle line: direction, speed, carried remainder and pause counters.
#pragma once

#include <array>
#include <cstdint>

#include "world/ecs/EntityComponent.h"
#include "world/entity/ActorTypes.h"

/// Pooled; resets itself in OnAdd. Movements and states stop and release the walk independently, each through
/// its own counter; the walk goes on only while every counter is 0.
class TerrainMoveComponent : public EntityComponentOf<EntityComponentIds::TerrainMove> {
public:
    /// Why the walk is stopped; each reason counts separately.
    enum class PAUSE_TYPE : int32_t {
        COLLISION_ENEMY = 0,
        DEBUFF = 1,
        ATTACK = 2,
        KNOCKBACK = 3,
        RUSH = 4,
        RUSH_KNOCKBACK = 5,
        STUN = 6,
        HOLD = 7,
        GRAB = 8,
        MAX = 9,
    };

    DIRECTION_TYPE Direction = DIRECTION_TYPE::RIGHT;
    /// Speed in 1/10000 world units per tick (the MOVE_SPEED stat).
    int32_t SpeedRatio = 0;
    /// Remainder of the last step in 1/10000 units, carried to the next tick (keeps the sign of the step).
    int32_t MoveDeltaRatio = 0;
    std::array<int32_t, static_cast<size_t>(PAUSE_TYPE::MAX)> PauseFlags{};

    void SetDirection(DIRECTION_TYPE direction) { Direction = direction; }
    void SetSpeedRatio(int32_t speedRatio) { SpeedRatio = speedRatio; }
    /// No counter is above 0.
    bool IsMoveable() const;
    /// That counter is above 0.
    bool CheckPause(PAUSE_TYPE reason) const;
    /// That counter + 1.
    void Pause(PAUSE_TYPE reason);
    /// That counter - 1, never below 0.
    void Play(PAUSE_TYPE reason);

    /// Facing RIGHT, speed 0, no remainder, no pause.
    void OnAdd() override;
    void Reuse() override {
        EntityComponentOf::Reuse();
        OnAdd();
    }
};
