// The area effect states: lying and sensing at its interval (IDLE), a start never entered (BEGIN), ending (END).
#pragma once

#include <cstdint>

#include "world/ecs/EntityState.h"

/// The states of an area effect; every change between them is forced.
enum class AREA_EFFECT_STATE_TYPE : int32_t { IDLE = 0, BEGIN = 1, END = 2, MAX = 3 };

/// Plays one of its idle animations, and every interval (a set number of times) switches its sensing circle off
/// and on again one tick later, so everything inside is affected once more.
class AreaEffectIdleState : public EntityState {
public:
    AreaEffectIdleState() : EntityState(0) {}
    void BeginState() override;
    void UpdateState() override;
    void EndState() override;
    void Reuse() override;

private:
    void ActiveBox2d();
    void EnableBox2d();

    int32_t _deltaTick = 0;
    int32_t _deltaCount = 0;
    int32_t _durationTick = 0;
    int32_t _eventTick = 1;
    int32_t _loopCount = 0;
};

/// Present in the table; changes to IDLE on its first update.
class AreaEffectBeginState : public EntityState {
public:
    AreaEffectBeginState() : EntityState(0) {}
    void BeginState() override;
    void UpdateState() override;
    void EndState() override {}

private:
    int32_t _durationTick = 0;
    int32_t _deltaTick = 0;
};

/// Plays "end" once, shows the finish effect and goes at the next delayed-action pass.
class AreaEffectEndState : public EntityState {
public:
    AreaEffectEndState() : EntityState(0) {}
    void BeginState() override;
    void UpdateState() override {}
    void EndState() override {}

private:
    int32_t _durationTick = 0;
};
