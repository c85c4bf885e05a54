// The projectile states: flying (MOVE) and done (DEATH, removed one tick later).
#pragma once

#include <string>

#include "world/battle/ActorStates.h"

/// Adds the flight on entering and plays "idle0" looping.
class ProjectileMoveState : public ActorMoveState {
public:
    void BeginState() override;
    void SetMove() override;
    std::string GetAnimationName() const override { return "idle0"; }
};

/// No more hits or movement; the projectile goes at the next delayed-action pass.
class ProjectileDeathState : public ActorDeathState {
public:
    void BeginState() override;
    void UpdateState() override {}
    void EndState() override {}

private:
    void DestroyProjectile();
};
