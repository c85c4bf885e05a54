// Layout (and draw-list building) of a window of 500 widgets: rows of labels and icons in nested layout groups.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

/// A canvas with a fitted vertical list of 100 rows, each a horizontal group of an icon and three labels:
/// 500 widgets below the list.
struct Window {
    // Constructed before the constructor body runs, so the driver is in place when the first
    // object is created. The draw-list benchmark also reaches the scenes through it.
    engine::testing::TestDriver driver;
    SceneObject* canvas = nullptr;

    Window() {
        canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        auto* scaler = canvas->AddComponent<CanvasScaler>();
        scaler->SetUiScaleMode(CanvasScaler::ScaleMode::SCALE_WITH_SCREEN_SIZE);
        scaler->SetReferenceResolution({1080, 1920});
        SceneObject* list = SceneObject::Create("List", canvas);
        auto* rt = list->AddComponent<RectTransform>();
        // Both anchors and the pivot lie on the y = 1 edge, so a height set by the fitter extends
        // the list from that edge only.
        rt->SetAnchors({0, 1}, {1, 1});
        rt->SetPivot({0.5f, 1});
        auto* v = list->AddComponent<VerticalLayoutGroup>();
        v->SetSpacing(4);
        v->SetChildForceExpandHeight(false);
        // Takes the list's height from its rows: the preferred height includes 99 gaps of 4, which
        // is 396 units of spacing alone.
        list->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PREFERRED_SIZE);
        for (int r = 0; r < 100; ++r) {
            SceneObject* row = SceneObject::Create("Row" + std::to_string(r), list);
            row->AddComponent<RectTransform>();
            auto* h = row->AddComponent<HorizontalLayoutGroup>();
            h->SetSpacing(8);
            h->SetPadding({10, 10, 4, 4});
            SceneObject* icon = SceneObject::Create("Icon", row);
            icon->AddComponent<RectTransform>();
            // Cycles through seven sprite names, so row 8 shows icon_1 again.
            icon->AddComponent<Image>()->SetSprite("icon_" + std::to_string(r % 7));
            for (int k = 0; k < 3; ++k) {
                SceneObject* text = SceneObject::Create("Text" + std::to_string(k), row);
                text->AddComponent<RectTransform>();
                auto* label = text->AddComponent<Label>();
                label->SetFontSize(28);
                // Row 2, label 1 gets 2 * 3 + 1 = 7. The numbers run from 0 to 299 without
                // repeats, so no two labels share a text.
                label->SetText("<color=yellow>보상</color> " + std::to_string(r * 3 + k) + " <b>x10</b>");
            }
        }
        // Runs one frame before any timing, which keeps first-frame work out of the measured
        // loops.
        driver.Frame();
    }
};

void BM_LayoutWindowOf500Widgets(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        // Gives each iteration layout work to redo; without it, later passes could measure an
        // unchanged window.
        ui::MarkLayoutDirty();
        UiSystem::Get().UpdateCanvases();
    }
    // kIsRate divides the count by the measured time: 500 iterations in 0.25 s report 2000.
    state.counters["layouts_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LayoutWindowOf500Widgets)->Unit(benchmark::kMicrosecond);

void BM_LayoutAndDrawListOf500Widgets(benchmark::State& state) {
    Window w;
    size_t commands = 0;
    for (auto _ : state) {
        ui::MarkLayoutDirty();
        DrawList list = BuildDrawList(w.driver.App().Scenes(), 1080, 1920);
        commands = list.Size();
        // Keeps the compiler from discarding the list as an unused result.
        benchmark::DoNotOptimize(list);
    }
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Holds the size of the last iteration's list, not a sum over the iterations.
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_LayoutAndDrawListOf500Widgets)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
