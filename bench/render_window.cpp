// Offscreen drawing of a 500-widget window at the portrait reference resolution: frames per second, and the frame
// time beside the 16 ms a frame may take at 60 frames a second.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteSource.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/DrawList.h"
#include "tests/support/ListWindowFixture.h"

using namespace engine;

namespace {

constexpr double kFrameBudgetMs = 16;

MemorySpriteSource& Sprites() {
    static MemorySpriteSource sprites = [] {
        MemorySpriteSource s;
        list_window::AddSprites(s);
        return s;
    }();
    return sprites;
}

void RenderWindow(benchmark::State& state, bool tutorialMask) {
    testing::TestDriver driver; // the renderer sets the run's screen size
    RendererOptions options;
    options.sprites = &Sprites();
    options.installTextMeasurer = false;
    auto renderer = SdlRenderer::OpenOffscreen(1080, 1920, options);
    if (!renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    DrawList list = list_window::Build(static_cast<int>(state.range(0)), tutorialMask);
    renderer->Draw(list); // textures and text runs made once, as in a running game
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        renderer->Draw(list);
        benchmark::ClobberMemory();
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Beside the budget of a frame at 60 frames a second: 1 or less keeps up.
    state.counters["of_16ms"] = benchmark::Counter(ms / kFrameBudgetMs, benchmark::Counter::kAvgIterations);
    state.counters["commands"] = static_cast<double>(list.Size());
}

void BM_RenderWindow(benchmark::State& state) { RenderWindow(state, false); }
void BM_RenderWindowUnderTutorialMask(benchmark::State& state) { RenderWindow(state, true); }

BENCHMARK(BM_RenderWindow)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderWindowUnderTutorialMask)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
