// StageTimeLimitSystem: a battle's time limit, counting down to a defeat (slot StageTimeLimit).
#pragma once

#include <cstdint>

#include "world/ecs/ReactiveSystem.h"
#include "world/ecs/TickController.h"

class StageTimeLimitSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::StageTimeLimit;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    /// The limit, a table duration in 1/10000 s; the world sets it right after creating the system.
    void SetTimeLimit(int32_t timeLimitRatio) { _timeLimitTick = _deltaTick = TickController::SecondRatioToTick(timeLimitRatio); }
    int32_t GetTimeLimitTick() const { return _timeLimitTick; }
    int32_t GetDeltaTick() const { return _deltaTick; }
    // PENDING: the countdown, the remaining-time events and the stage fail at 0 (stopped once cleared).

private:
    int32_t _timeLimitTick = 0;
    int32_t _deltaTick = 0;
};
