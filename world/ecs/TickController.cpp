// TickController: integer tick arithmetic.
#include "world/ecs/TickController.h"

#include <algorithm>
#include <limits>

#include "core/math/CustomMath.h"
#include "engine/loop/Application.h"

namespace {
/// The driver's latest tick clock, kept by the Application.
struct RunningTicks {
    const TickController* ticks = nullptr;
};

// Division in C++ truncates toward zero, so a negative inexact quotient is lowered by one: -1 /
// 1000 gives -1, and a time just before the start falls in tick -1, not tick 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
// For tick 1 at 30 a second, -1000 / 30 floors to -34, giving 34 ms.
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }
int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
} // namespace

int64_t TickController::CalculateCurrentTick(int64_t nowMs) const { return FloorDiv(_fps * (nowMs - _startMs), 1000); }

int64_t TickController::DueMs(int64_t tick) const { return CeilDiv(tick * 1000, _fps); }

// Tick 3 is due after 100 ms, so the start becomes nowMs - 100 and the tick computed at nowMs is
// 3.
void TickController::SkipTo(int64_t nowMs, int64_t tick) { _startMs = nowMs - DueMs(tick); }

void TickController::SetFrame(int32_t frame, int64_t nowMs) {
    if (frame <= 0) return;
    // The elapsed time shrinks or grows by old / new rate, so the tick due now stays the same.
    _startMs = nowMs - (nowMs - _startMs) * _fps / frame;
    // Changed only after the start is rescaled with the old rate: going from 30 to 60 turns 1000
    // ms elapsed into 500, tick 30 both ways.
    _fps = frame;
}

void TickController::AddStartTime(int32_t tick) {
    _startMs += DueMs(tick);
    _latencyFrame += tick;
}

float TickController::TickToSecond(int32_t tick) { return static_cast<float>(tick) / static_cast<float>(BaseFPS); }

int32_t TickController::SecondToTick(float seconds) {
    // Rounding first keeps a float product just under a whole number from losing a tick to the
    // truncation.
    const float rounded = CustomMath::RoundDetailToSecondDecimalPoint(static_cast<float>(BaseFPS) * seconds);
    return CustomMath::TruncToInt(rounded);
}

int32_t TickController::SecondRatioToSecond(int32_t ratio) { return ratio / 10000; }

int32_t TickController::SecondRatioToTick(int32_t ratio) { return Clamp32(int64_t{ratio} * BaseFPS / 10000); }

const TickController* TickController::Running() {
    return engine::Application::HasCurrent() ? engine::ApplicationStore<RunningTicks>().ticks : nullptr;
}

// Only the pointer is kept, so it must be replaced or set to null before that clock is destroyed.
void TickController::SetRunning(const TickController* ticks) { engine::ApplicationStore<RunningTicks>().ticks = ticks; }
