// TownStates: the town's states of players' characters (standing, walking with footsteps) and of guest NPCs
// (waiting, then wandering to a random point of the street).
#pragma once

#include <cstdint>
#include <string>

#include "world/ecs/EntityState.h"

/// Plays the weapon's idle clip looping (order 5).
class TownIdleState : public EntityState {
public:
    static constexpr int32_t Order = 5;
    TownIdleState() : EntityState(Order) {}
    void BeginState() override;
    void UpdateState() override {}
    void EndState() override {}
};

/// Plays the weapon's run clip looping, faster with the walking speed, with a footstep every half cycle (order 3).
class TownMoveState : public EntityState {
public:
    static constexpr int32_t Order = 3;
    TownMoveState() : EntityState(Order) {}
    void BeginState() override;
    void UpdateState() override;
    void EndState() override;
    void Reuse() override;
    /// The actor row's footstep sound, when it names one.
    void PlayFootstepSound(Entity& entity);

private:
    int32_t _totalAnimationTick = 0;
    int32_t _currnetAnimationTick = 0;
};

/// A guest NPC stands for 3 s, then sets off for a random point of the street (order 5).
class NpcGuestIdleState : public EntityState {
public:
    static constexpr int32_t Order = 5;
    static constexpr float WaitSeconds = 3.0f;
    static constexpr int32_t SpeedRatio = 20000;
    NpcGuestIdleState() : EntityState(Order) {}
    void BeginState() override;
    void UpdateState() override {}
    void EndState() override {}
    /// Gives the NPC its town walk to a point drawn from the general random source.
    void PickTarget();
};

/// Plays "1hd_run" looping; the town walking step moves it (order 4).
class NpcGuestMoveState : public EntityState {
public:
    static constexpr int32_t Order = 4;
    NpcGuestMoveState() : EntityState(Order) {}
    void BeginState() override;
    void UpdateState() override {}
    void EndState() override {}
};
