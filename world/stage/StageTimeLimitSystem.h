// StageTimeLimitSystem: a battle's time limit, counting down to a defeat (slot StageTimeLimit).
#pragma once

#include <cstdint>

#include "world/ecs/ReactiveSystem.h"
#include "world/ecs/TickController.h"

/// Triggered by Player. Counts one tick per world tick; the HUD hears the whole seconds left; at 0 the stage
/// fail system is created at the next delayed-action pass. Once the battle is won the count stops, so the
/// winners are never sent into DEATH by the end of the clock.
class StageTimeLimitSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::StageTimeLimit;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    /// The limit, a table duration in 1/10000 s; the world sets it right after creating the system.
    void SetTimeLimit(int32_t timeLimitRatio) {
        _timeLimitTick = _deltaTick = TickController::SecondRatioToTick(timeLimitRatio);
    }
    int32_t GetTimeLimitTick() const { return _timeLimitTick; }
    /// Ticks left (negative once the limit has passed).
    int32_t GetDeltaTick() const { return _deltaTick; }
    void ExecuteOnce() override;
    void Clear() override;

private:
    void CreateFail();

    int32_t _timeLimitTick = 0;
    int32_t _deltaTick = 0;
};
