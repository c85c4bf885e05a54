// Offscreen drawing of a 500-widget window at the portrait reference resolution: frames per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteSource.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/DrawList.h"

using namespace engine;

namespace {

// A list window: header, tab bar, and a clipped scroll view of item rows (frame, icon, name, count, button),
// 500 widgets in all; some sprites are real textures, the rest placeholder art.
DrawList ListWindow(int widgets, bool tutorialMask) {
    DrawList l;
    l.AddRect({0, 0, 1080, 1920}, {0, 0, 0, 0.5f});
    l.AddImage({40, 160, 1000, 1600}, "panel_bg", Color::White());
    l.AddText({40, 170, 1000, 90}, "인벤토리", 48, Color::White(), true, TextAlignment::MIDDLE_CENTER);
    int used = 3;
    for (int t = 0; t < 5; ++t, used += 2) {
        l.AddImage({60.0f + t * 192, 270, 180, 80}, t == 0 ? "tab_on" : "tab_off", Color::White());
        l.AddText({60.0f + t * 192, 270, 180, 80}, "탭 " + std::to_string(t + 1), 32, Color::White(), false,
                  TextAlignment::MIDDLE_CENTER);
    }
    l.PushClip({60, 370, 960, 1360});
    for (int row = 0; used + 5 <= widgets; ++row, used += 5) {
        float y = 370.0f + row * 140;
        l.AddImage({60, y, 960, 130}, "slot_frame", Color::White());
        l.AddImage({75, y + 10, 110, 110}, "item_icon_" + std::to_string(row % 12), Color::White());
        l.AddText({200, y + 15, 500, 50}, "강화석 " + std::to_string(row + 1) + "단계", 36, Color::White(), true,
                  TextAlignment::MIDDLE_LEFT);
        l.AddText({200, y + 70, 500, 40}, "보유 " + std::to_string(row * 7 % 100), 28, {0.8f, 0.8f, 0.6f, 1},
                  false, TextAlignment::MIDDLE_LEFT);
        l.AddImage({780, y + 25, 220, 80}, "btn_common", Color::White());
    }
    l.PopClip();
    if (tutorialMask) {
        l.PushClip({60, 370, 960, 130}, ClipKind::SOFT_MASK, 24);
        l.AddRect({0, 0, 1080, 1920}, {0, 0, 0, 0.7f});
        l.PopClip();
    }
    return l;
}

MemorySpriteSource& Sprites() {
    static MemorySpriteSource sprites = [] {
        MemorySpriteSource s;
        for (const char* name : {"panel_bg", "slot_frame", "btn_common"}) {
            std::vector<uint8_t> px(64 * 64 * 4);
            for (size_t i = 0; i < px.size(); i += 4) {
                px[i] = 90, px[i + 1] = 70, px[i + 2] = static_cast<uint8_t>(i / 64), px[i + 3] = 230;
            }
            s.Add(name, 64, 64, std::move(px));
        }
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
    DrawList list = ListWindow(static_cast<int>(state.range(0)), tutorialMask);
    renderer->Draw(list); // textures and text runs made once, as in a running game
    for (auto _ : state) {
        renderer->Draw(list);
        benchmark::ClobberMemory();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["commands"] = static_cast<double>(list.Size());
}

void BM_RenderWindow(benchmark::State& state) { RenderWindow(state, false); }
void BM_RenderWindowUnderTutorialMask(benchmark::State& state) { RenderWindow(state, true); }

BENCHMARK(BM_RenderWindow)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderWindowUnderTutorialMask)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
