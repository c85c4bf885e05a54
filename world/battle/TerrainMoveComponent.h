// TerrainMoveComponent: walking on the battle line: direction, speed, carried remainder and pause counters.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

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

    // The walk reads these four of every walker every tick: they start a cache line of their own (the base's
    // fields fill the first), where packed after the base they crossed a line in most walkers.
    alignas(64) DIRECTION_TYPE Direction = DIRECTION_TYPE::RIGHT;
    /// Speed in 1/10000 world units per tick (the MOVE_SPEED stat).
    int32_t SpeedRatio = 0;
    /// Remainder of the last step in 1/10000 units, carried to the next tick (keeps the sign of the step).
    int32_t MoveDeltaRatio = 0;
    std::array<int32_t, static_cast<size_t>(PAUSE_TYPE::MAX)> PauseFlags{};

    void SetDirection(DIRECTION_TYPE direction) { Direction = direction; }
    void SetSpeedRatio(int32_t speedRatio) { SpeedRatio = speedRatio; }
    // Inline: the walk asks them of every actor every tick.
    /// No counter is above 0. The counters never go below 0 (Play stops there), so this is "every one is 0",
    /// asked of the whole array a word at a time.
    bool IsMoveable() const {
        static_assert(sizeof(PauseFlags) == 36);
        const auto word = [this](size_t at) {
            uint64_t w;
            std::memcpy(&w, PauseFlags.data() + at, sizeof(w));
            return w;
        };
        return (word(0) | word(2) | word(4) | word(6) | static_cast<uint32_t>(PauseFlags[8])) == 0;
    }
    /// That counter is above 0.
    bool CheckPause(PAUSE_TYPE reason) const {
        return ValidReason(reason) && PauseFlags[static_cast<size_t>(reason)] > 0;
    }
    /// That counter + 1.
    void Pause(PAUSE_TYPE reason) {
        if (ValidReason(reason)) ++PauseFlags[static_cast<size_t>(reason)];
    }
    /// That counter - 1, never below 0.
    void Play(PAUSE_TYPE reason) {
        if (!ValidReason(reason)) return;
        int32_t& count = PauseFlags[static_cast<size_t>(reason)];
        if (count > 0) --count;
    }

    /// Facing RIGHT, speed 0, no remainder, no pause.
    void OnAdd() override;
    void Reuse() override {
        EntityComponentOf::Reuse();
        OnAdd();
    }

private:
    static bool ValidReason(PAUSE_TYPE reason) {
        const auto index = static_cast<int32_t>(reason);
        return index >= 0 && index < static_cast<int32_t>(PAUSE_TYPE::MAX);
    }
};
