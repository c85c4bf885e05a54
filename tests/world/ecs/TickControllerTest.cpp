// The tick clock: due ticks in whole milliseconds, the second and ratio conversions, long runs without overflow.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "world/ecs/TickController.h"

namespace {

// Checks the conversion from milliseconds to ticks at 30 ticks a second, and the static
// conversions from seconds and ratios to ticks. Elapsed time is counted from a start the clock
// holds, and SkipTo, AddStartTime and SetFrame are checked through what CalculateCurrentTick
// answers afterwards.
TEST(TickController, DueTicksAtTheirCutPoints) {
    const TickController clock(5000);
    const struct {
        int64_t ms;
        int64_t tick;
    } cases[] = {{0, 0}, {20, 0}, {33, 0}, {34, 1}, {66, 1}, {67, 2}, {100, 3}, {101, 3}, {1000, 30}, {-1, -1}};
    // A tick counts from the first whole millisecond that is not before its time: tick 1 at 33.3
    // ms is reached at 34, and -1 ms floors to tick -1, not 0.
    for (const auto& c : cases) EXPECT_EQ(clock.CalculateCurrentTick(5000 + c.ms), c.tick) << c.ms;
    // Thirty hours without a pause: no 32-bit product overflows.
    EXPECT_EQ(clock.CalculateCurrentTick(5000 + 30LL * 3600 * 1000), 30LL * 3600 * 30);
}

TEST(TickController, SkipAndLatencyMoveTheStart) {
    TickController clock(0);
    clock.SkipTo(10000, 3);
    EXPECT_EQ(clock.CalculateCurrentTick(10000), 3);
    EXPECT_EQ(clock.CalculateCurrentTick(9999), 2) << "tick 3 falls due at that very millisecond";
    // Thirty frames are 1000 ms at 30 a second, so tick 3 now falls due at 11000 instead of 10000.
    clock.AddStartTime(30);
    EXPECT_EQ(clock.CalculateCurrentTick(11000), 3);
    EXPECT_EQ(clock.GetLatencyFrame(), 30);
    TickController rate(0);
    rate.SetFrame(60, 1000);
    EXPECT_EQ(rate.CalculateCurrentTick(1000), 30) << "a new rate keeps the current tick";
    EXPECT_EQ(rate.FPS(), 60);
}

TEST(TickController, Conversions) {
    const struct {
        float seconds;
        int32_t ticks;
    } seconds[] = {{0.5f, 15}, {0.05f, 1}, {0.01f, 0}, {0.1f, 3}, {1.0f, 30}, {3.0f, 90}, {-0.5f, -15}};
    for (const auto& c : seconds) EXPECT_EQ(TickController::SecondToTick(c.seconds), c.ticks) << c.seconds;
    const struct {
        int32_t ratio;
        int32_t ticks;
    } ratios[] = {{10000, 30}, {500, 1}, {333, 0}, {334, 1}, {900000, 2700}, {0, 0},
                  // Beyond 71582788 (about two hours) the 32-bit product would overflow.
                  {100000000, 300000}, {std::numeric_limits<int32_t>::max(), 6442450}};
    // 10000 stands for one second: 333 * 30 / 10000 is 0.999 and truncates to 0, while 334 gives
    // 1.002 and so 1.
    for (const auto& c : ratios) EXPECT_EQ(TickController::SecondRatioToTick(c.ratio), c.ticks) << c.ratio;
    EXPECT_EQ(TickController::SecondRatioToSecond(25000), 2);
    EXPECT_FLOAT_EQ(TickController::TickToSecond(45), 1.5f);
}

} // namespace
