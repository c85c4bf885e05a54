// A window of 500 widgets built from a template, laid out and drawn offscreen each frame: frames per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/templates/WindowTemplate.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/ScreenSize.h"
#include "engine/ui/UiBehaviour.h"

using namespace engine;

namespace {

// Builds the JSON text of a 500-widget window and times three stages separately: parsing the text,
// instantiating the parsed template, and laying out and drawing the window offscreen. The render
// and instantiate benchmarks share one template, parsed on first use, and stop with an error when
// it is null. The parse benchmark parses the same text afresh in each iteration. Before its timed
// loop, the render benchmark runs a frame and a first render, so one-time work stays out of its
// figure.
constexpr int kRows = 100;
constexpr int kWidgetsPerRow = 5;
// kWidgetsPerRow only counts: the five nodes of a row are written out by hand in WindowJson, so a
// change to either must be matched in the other.
static_assert(kRows * kWidgetsPerRow == 500);

/// An inventory-like window: a canvas at the portrait reference resolution with a clipped, fitted vertical list
/// of rows; each row holds a frame, an icon, a name, a count and a button (five widgets).
std::string WindowJson() {
    std::string rows;
    for (int r = 0; r < kRows; ++r) {
        const std::string n = std::to_string(r);
        // JSON allows no trailing comma, so the separator goes before each row except row 0.
        if (r) rows += ",";
        // Brackets opened in one raw string piece may close in a later one, so the pieces must
        // balance as a whole. Row 15 gets sprite item_icon_3 (15 % 12) and count 5 (105 % 100).
        rows += R"({"name":"row)" + n + R"(","components":[{"kind":"Image","sprite":"slot_frame"},)"
                R"({"kind":"HorizontalLayoutGroup","spacing":12,"padding":{"left":14,"right":14,"top":8,"bottom":8},)"
                R"("childForceExpandWidth":false,"childControlWidth":true,"childControlHeight":true},)"
                R"({"kind":"LayoutElement","preferredHeight":130}],"children":[)"
                R"({"name":"icon","components":[{"kind":"Image","sprite":"item_icon_)" + std::to_string(r % 12) +
                R"("},{"kind":"LayoutElement","preferredWidth":110}]},)"
                R"({"name":"textName","components":[{"kind":"Label","fontSize":36,"alignment":"MIDDLE_LEFT",)"
                R"("text":"<b>강화석</b> )" + n + R"(단계"},{"kind":"LayoutElement","flexibleWidth":1}]},)"
                R"({"name":"textCount","components":[{"kind":"Label","fontSize":28,"color":[0.8,0.8,0.6,1],)"
                R"("text":"보유 )" + std::to_string(r * 7 % 100) + R"("},{"kind":"LayoutElement","preferredWidth":160}]},)"
                R"({"name":"button","components":[{"kind":"Image","sprite":"btn_common"},{"kind":"Button"},)"
                R"({"kind":"LayoutElement","preferredWidth":220}]}]})";
    }
    // The rows go inside the fitted content node. At a preferred height of 130 with 99 gaps of 6,
    // they ask for 13000 + 594 = 13594 units, far more than the reference height of 1920, hence
    // the RectMask on the viewport.
    return R"({"format":1,"name":"BenchInventoryWindow",)"
           R"("components":[{"kind":"Canvas"},{"kind":"CanvasScaler","scaleMode":"SCALE_WITH_SCREEN_SIZE",)"
           R"("referenceResolution":[1080,1920],"matchWidthOrHeight":0.5}],"children":[)"
           R"({"name":"viewport","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"size":[-80,-400]},)"
           R"("components":[{"kind":"Image","color":[0.17,0.19,0.23,1]},{"kind":"RectMask"}],"children":[)"
           R"({"name":"content","rect":{"anchorMin":[0,1],"anchorMax":[1,1],"pivot":[0.5,1],"size":[0,0]},)"
           R"("components":[{"kind":"VerticalLayoutGroup","spacing":6,"childForceExpandHeight":false,)"
           R"("childControlWidth":true,"childControlHeight":true},{"kind":"ContentSizeFitter","verticalFit":"PREFERRED_SIZE"}],)"
           R"("children":[)" + rows + "]}]}]}";
}

std::shared_ptr<const WindowTemplate> Template() {
    // The initializer runs once, on the first call. A null result is kept as well and not retried,
    // so callers must test it.
    static std::shared_ptr<const WindowTemplate> parsed = [] {
        TemplateParseResult result = ParseWindowTemplate(WindowJson(), "BenchInventoryWindow");
        return result.value;
    }();
    return parsed;
}

void BM_WindowLayoutAndRenderOffscreen(benchmark::State& state) {
    auto tmpl = Template();
    if (!tmpl) {
        state.SkipWithError("template does not parse");
        return;
    }
    engine::testing::TestDriver driver;
    // Set before the window is instantiated and equal to the renderer's size, so layout and
    // drawing work with the same dimensions.
    ScreenSize::Set(kPortraitWidth, kPortraitHeight);
    std::unique_ptr<Renderer> renderer = CreateRenderer(RenderMode::OFFSCREEN_PNG, kPortraitWidth, kPortraitHeight);
    if (!renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    InstantiateTemplate(*tmpl, nullptr);
    driver.Frame();
    renderer->Render(driver.App().Scenes()); // text runs and placeholder art made once, as in a running game
    for (auto _ : state) {
        // Without this mark, iterations after the first could draw an unchanged layout and leave
        // layout out of the fps figure.
        ui::MarkLayoutDirty();
        renderer->Render(driver.App().Scenes());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["widgets"] = static_cast<double>(kRows * kWidgetsPerRow);
    // Read from the template itself; the JSON has canvas, viewport and content nodes besides the
    // 500 widgets.
    state.counters["nodes"] = static_cast<double>(tmpl->NodeCount());
}
// UseRealTime bases the times and the fps rate on wall-clock time instead of CPU time, so waiting
// counts too.
BENCHMARK(BM_WindowLayoutAndRenderOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Building the same window from its parsed template, as the registry does on a window's first use.
void BM_WindowInstantiate(benchmark::State& state) {
    auto tmpl = Template();
    if (!tmpl) {
        state.SkipWithError("template does not parse");
        return;
    }
    engine::testing::TestDriver driver;
    for (auto _ : state) {
        SceneObject* root = InstantiateTemplate(*tmpl, nullptr);
        // Destroyed within the iteration so that windows don't pile up; the measured time
        // therefore covers teardown as well as building.
        DestroyImmediate(root);
    }
    state.counters["windows_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WindowInstantiate)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WindowTemplateParse(benchmark::State& state) {
    // Built once outside the loop, so only parsing is timed and not the string building.
    const std::string json = WindowJson();
    for (auto _ : state) {
        TemplateParseResult result = ParseWindowTemplate(json, "BenchInventoryWindow");
        benchmark::DoNotOptimize(result.value);
    }
    state.counters["bytes"] = static_cast<double>(json.size());
}
BENCHMARK(BM_WindowTemplateParse)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
