// The monsters' states: the actor states with the monster clips, and the death that removes the corpse once its
// death clip has played.
#pragma once

#include <string>

#include "world/battle/ActorStates.h"

/// "idle".
class MonsterIdleState : public ActorIdleState {
public:
    std::string GetAnimationName() const override { return "idle"; }
};

/// "run".
class MonsterMoveState : public ActorMoveState {
public:
    std::string GetAnimationName() const override { return "run"; }
};

/// "attack0".
class MonsterAttackState : public ActorAttackState {
public:
    std::string GetAnimationName() const override { return "attack0"; }
};

/// The base death, then the name plate goes at once and the monster is destroyed once the death clip has played
/// (its length in ticks at the clip's speed).
class MonsterDeathState : public ActorDeathState {
public:
    void BeginState() override;

private:
    void DestroyCorpse();
};
