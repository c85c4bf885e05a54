// The float32 rules of combat: ratios multiply in single precision left to right and truncate; the build must
// not contract or widen them (a wrong floating-point flag changes these numbers).
#include <gtest/gtest.h>

#include <cstdint>

#include "core/math/CustomMath.h"
#include "world/ecs/TickController.h"

namespace {

// Read through volatile so the compiler cannot fold the products at build time.
float Live(float v) {
    volatile float x = v;
    return x;
}
int32_t Trunc(float v) { return static_cast<int32_t>(v); }

TEST(Float32Rules, TheCombatNumbersComeOutAsTheRulesGiveThem) {
    const float ratio = Live(0.0001f);
    const struct {
        const char* name;
        int32_t got;
        int32_t want;
    } cases[] = {
        // Critical 5000, defence 100, receive 2000: 1000 -> 1500 -> 750 -> 900 (in double the last step is 899).
        {"critical", Trunc((Live(5000) * ratio + 1.0f) * Live(1000)), 1500},
        {"defence", Trunc(Live(100) / Live(200) * Live(1500)), 750},
        {"receive", Trunc((Live(2000) * ratio + 1.0f) * Live(750)), 900},
        // 0.0001 as a float lies just below 1/10000.
        {"reflect", Trunc(Live(1000) * ratio * Live(900)), 89},
        {"hp steal", Trunc(Live(500) * ratio * Live(900)), 44},
        {"mp shield", Trunc(Live(5000) * ratio * Live(100)), 50},
        {"event frame", Trunc(static_cast<float>(static_cast<int32_t>(Live(5000)) * 30) * ratio), 15},
        {"knockback", CustomMath::RoundToInt(Live(29.999998f)), 30},
        {"tick of 0.05 s", TickController::SecondToTick(Live(0.05f)), 1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

} // namespace
