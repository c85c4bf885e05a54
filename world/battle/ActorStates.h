// The eight actor states every battle character shares: idle, move, attack, skill, stun, death, victory, wait.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "world/ecs/EntityState.h"

class Entity;

/// Waits a few ticks (searching for targets meanwhile), then asks to walk unless a knockback is running.
class ActorIdleState : public EntityState {
public:
    static constexpr int32_t Order = 5;
    /// Updates after entry (the entry tick counting as the first) before the walk is asked for.
    static constexpr int32_t DelayTick = 5;

    ActorIdleState() : EntityState(Order) {}
    /// Plays its animation looping at speed 1, starts the target search, restarts the delay.
    void BeginState() override;
    void UpdateState() override;
    void EndState() override {}
    /// Subclasses name it; empty here.
    virtual std::string GetAnimationName() const { return {}; }
    void Reuse() override;

protected:
    explicit ActorIdleState(int32_t order) : EntityState(order) {}
    int32_t _delayTick = DelayTick;
    int32_t _delayDelta = 0;
};

/// Walks: terrain movement at the current MOVE_SPEED, the animation sped up with the walk.
class ActorMoveState : public EntityState {
public:
    static constexpr int32_t Order = 4;

    ActorMoveState() : EntityState(Order) {}
    /// SetMove, then the animation looping at speed SpeedRatio x 0.0001 x 0.25 (normal speed at 40000).
    void BeginState() override;
    void EndState() override {}
    virtual std::string GetAnimationName() const { return {}; }
    /// Attaches terrain movement facing the actor's way when missing, sets its speed from MOVE_SPEED (so speed
    /// buffs act at the next entry) and releases an ATTACK pause.
    virtual void SetMove();
    /// The actor row's footstep sound, when it has one that is not blank.
    static void PlayFootstepSound(const Entity& entity);

protected:
    explicit ActorMoveState(int32_t order) : EntityState(order) {}
};

/// A skill with an animation plays; a ranged attack stops the walk while it lasts.
class ActorAttackState : public EntityState {
public:
    static constexpr int32_t Order = 2;

    ActorAttackState() : EntityState(Order) {}
    /// A ranged basic attack pauses terrain movement for ATTACK (once, not again while paused).
    void BeginState() override;
    /// Removes the skill in progress.
    void EndState() override;
    virtual std::string GetAnimationName() const { return {}; }
    void Reuse() override;

protected:
    explicit ActorAttackState(int32_t order) : EntityState(order) {}
    int32_t _deltaFrame = 0;
    int32_t _animationFrame = 0;
};

/// Has no behaviour of its own.
class ActorSkillState : public EntityState {
public:
    static constexpr int32_t Order = 3;

    ActorSkillState() : EntityState(Order) {}
    void BeginState() override {}
    void EndState() override {}

protected:
    explicit ActorSkillState(int32_t order) : EntityState(order) {}
};

/// Stops the walk, the target search and the skill in progress until the stun ends.
class ActorStunState : public EntityState {
public:
    static constexpr int32_t Order = 2;

    ActorStunState() : EntityState(Order) {}
    void BeginState() override;
    /// Releases the STUN pause.
    void EndState() override;
    virtual std::string GetAnimationName() const { return {}; }

protected:
    explicit ActorStunState(int32_t order) : EntityState(order) {}
};

/// Overrides every state: "dead" once, the death sound, no longer alive, the fighting components gone, and the
/// death announced.
class ActorDeathState : public EntityState {
public:
    static constexpr int32_t Order = 0;

    ActorDeathState() : EntityState(Order) {}
    void BeginState() override;
    void EndState() override {}
    virtual std::string GetAnimationName() const { return "dead"; }
    /// The actor row's death sound; a player's gets "_f" or "_m" after its costume gender (none for another).
    static void PlayDeathSound(const Entity& entity);

protected:
    explicit ActorDeathState(int32_t order) : EntityState(order) {}
};

/// The end of a won battle: the walk gone, "victory" looping.
class ActorVictoryState : public EntityState {
public:
    static constexpr int32_t Order = 1;
    static constexpr std::string_view PLAYER_MOVE_ANIMATION_NAME = "victory";

    ActorVictoryState() : EntityState(Order) {}
    void BeginState() override;
    void EndState() override {}
    /// "victory" as the actor plays it (a player's by its weapon).
    virtual std::string GetAnimationName() const;
    void Reuse() override;

protected:
    explicit ActorVictoryState(int32_t order) : EntityState(order) {}
    int32_t _totalAnimationTick = 0;
    int32_t _currnetAnimationTick = 0;
};

/// Waiting: the walk gone, "idle" looping.
class ActorWaitState : public EntityState {
public:
    static constexpr int32_t Order = 1;

    ActorWaitState() : EntityState(Order) {}
    void BeginState() override;
    void EndState() override {}
    virtual std::string GetAnimationName() const { return "idle"; }

protected:
    explicit ActorWaitState(int32_t order) : EntityState(order) {}
};
