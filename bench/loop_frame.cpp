// One frame of the loop with 1,000 live behaviours and nothing else to do: frames per second.
#include <benchmark/benchmark.h>

#include "engine/base/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/TestDriver.h"

namespace {

// Does almost nothing per update, so the benchmark measures the cost of the frame loop reaching
// each behaviour.
class Ticker : public engine::Behaviour {
public:
    int ticks = 0;

protected:
    void OnUpdate() override { ++ticks; }
};

void BM_EmptyFrameWith1000Behaviours(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::testing::TestDriver driver;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine::SceneObject::Create("Ticker")->AddComponent<Ticker>();
    // One frame before timing, so that first-frame work for the new behaviours stays out of the
    // result.
    driver.Frame();
    for (auto _ : state) driver.Frame(1.0 / 60.0);
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate);
    // Each frame counts once per behaviour: with 1,000 of them, 2,000 frames a second show as
    // 2,000,000 updates.
    state.counters["behaviour_updates_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmptyFrameWith1000Behaviours)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
