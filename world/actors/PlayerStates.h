// The player characters' states: the actor states with the weapon-class clips, footsteps, the stage loss on the
// client's death, the idle field's standing still, and the player's wait.
#pragma once

#include <cstdint>
#include <string>

#include "world/battle/ActorStates.h"

/// "idle" by weapon class.
class PlayerIdleState : public ActorIdleState {
public:
    std::string GetAnimationName() const override;
};

/// The idle field before the first clear: every update asks for WAIT (not forced), so the character stands.
class IdlePlayerIdleState : public PlayerIdleState {
public:
    void UpdateState() override;
};

/// "run" by weapon class; the client's steps sound every floor(run length / 2) + 2 updates.
class PlayerMoveState : public ActorMoveState {
public:
    /// The base walk, then the run clip's length in ticks is kept.
    void BeginState() override;
    void UpdateState() override;
    void EndState() override;
    std::string GetAnimationName() const override;
    void Reuse() override;

private:
    int32_t _footstepTick = 0;
    int32_t _footstepDelta = 0;
};

/// The basic attack's clip by weapon class.
class PlayerAttackState : public ActorAttackState {
public:
    std::string GetAnimationName() const override;
};

/// "dead" by weapon class; the client's death outside an arena battle loses the battle (the stage fail system).
class PlayerDeathState : public ActorDeathState {
public:
    void BeginState() override;
    std::string GetAnimationName() const override;
};

/// The arena opponent's death: the same as a player's.
class ArenaPlayerDeathState : public PlayerDeathState {};

/// The idle field's character never dies: begin does nothing, every update forces IDLE.
class IdlePlayerDeathState : public PlayerDeathState {
public:
    void BeginState() override {}
    void UpdateState() override;
};

/// Waiting with the mapped "idle" clip, weaker than the actor wait (order 4), so a walk request may end it.
class PlayerWaitState : public ActorWaitState {
public:
    static constexpr int32_t Order = 4;
    PlayerWaitState() : ActorWaitState(Order) {}
    std::string GetAnimationName() const override;
};
