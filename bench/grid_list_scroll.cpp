// Scrolling a 10,000-entry grid list: frame time per scroll step (scroll, recycle, layout) on the recycling list,
// beside the same grid with every cell built, as a ratio.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "core/pools/BaseDynamicPool.h"
#include "engine/pool/SpawnPool.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/templates/WindowTemplate.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScreenSize.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/TestGridList.h"
#include "core/coroutine/CoroutineManager.h"
#include "core/platform/OrientationManager.h"
#include "core/resources/ResourceManager.h"
#include "tests/support/Managers.h"
#include "ui/framework/UIManager.h"

namespace {

using Clock = std::chrono::steady_clock;
// A multiple of the four columns, so the rows divide evenly into 2,500.
constexpr int kEntries = 10000;
/// Not a multiple of the 260-unit row pitch, so rows enter and leave the view at varying steps.
constexpr float kStep = 97;

struct Figures {
    double meanMs = 0;
    double p95Ms = 0;
    // Kept with the figures because the two grids are measured over different numbers of steps.
    int steps = 0;
};

/// Runs `steps` frames, each after moving the list by one step (back to the top after its end).
template <class Scroll>
Figures Measure(engine::testing::TestDriver& driver, int steps, Scroll scroll) {
    // The caller's scroll and the whole frame after it are inside the timed span; storing the
    // sample is not.
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(steps));
    for (int i = 0; i < steps; ++i) {
        const auto start = Clock::now();
        // The index is offered to the callback, but both callers ignore it and keep a position of
        // their own.
        scroll(i);
        driver.Frame();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    // The percentile is the sorted element at steps * 95 / 100: index 1900 of 2000, 95 of 100, and
    // 19 of 20, the largest. steps must be above zero, which main ensures with its minimum of 20.
    return {std::accumulate(ms.begin(), ms.end(), 0.0) / steps, sorted[static_cast<size_t>(steps * 95 / 100)], steps};
}

// Opens the fixture window on all the entries and scrolls it. Besides the timings it reports
// through its two out parameters how many rows were made and the most slots in use at once, which
// shows how far the cells are reused. Any setup failure ends the process.
Figures RecyclingGrid(int steps, int& rowsMade, size_t& mostSlotsOut) {
    engine::testing::TestDriver driver;
    test_support::MakeManagers<ResourceManager, CoroutineManager, OrientationManager, UIManager>();
    engine::ScreenSize::Set(1080, 1920);
    // The templates are cached before the pool is created, and the pool before the window opens; a
    // failure in the first skips the second.
    if (!grid_fixture::CacheGridTemplates() || !grid_fixture::CreateUiPool(driver)) {
        std::fprintf(stderr, "grid_list_scroll: the fixture templates did not load\n");
        std::exit(1);
    }
    grid_fixture::TestLayoutWindow* window = grid_fixture::OpenLayoutWindow(driver, kEntries);
    if (!window) {
        std::fprintf(stderr, "grid_list_scroll: the layout window did not open\n");
        std::exit(1);
    }
    engine::RecyclingScrollList& list = *window->grid->ScrollRectEx();
    // The UI pool that the fixture set up above. Its spawned count is how many slots are out at
    // that moment.
    engine::SpawnPool& slots = *GameObjectPoolManager::Instance().Pool(GameObjectPoolIds::Ui)->spawnPool;
    float position = 0;
    const Figures figures = Measure(driver, steps, [&](int) {
        // The step after the end is reached starts again at the top. The position may pass the end
        // by less than one step before that.
        position = position >= list.ScrollSize() ? 0 : position + kStep;
        list.SetScrollPosition(position);
        // Keeps the highest count over all steps, taken right after the scroll and before the
        // frame runs.
        mostSlotsOut = std::max(mostSlotsOut, slots.SpawnedCount());
    });
    // Read after the last step, so it covers the opening as well as the scrolling.
    rowsMade = window->grid->rowsMade;
    return figures;
}

/// The same 200 x 250 slots, 4 to a row with spacing 10, all built under a grid group in a scroll view.
Figures EveryCellBuilt(int steps) {
    engine::testing::TestDriver driver;
    test_support::MakeManagers<ResourceManager, CoroutineManager, OrientationManager, UIManager>();
    engine::ScreenSize::Set(1080, 1920);
    std::string bytes;
    engine::ReadWholeFile(grid_fixture::FixtureDir() / "Prefab/Ui/TestGridSlot.json", bytes);
    grid_fixture::CacheGridTemplates();
    engine::TemplateParseResult slot = engine::ParseWindowTemplate(bytes, "TestGridSlot.json");
    engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::SceneObject* view = engine::SceneObject::Create("List", canvas);
    auto* viewRect = view->AddComponent<engine::RectTransform>();
    viewRect->SetAnchors({0, 0}, {1, 1});
    // With stretched anchors this is relative to the parent, so the view is 160 shorter than the
    // canvas: 1760 of 1920.
    viewRect->SetSizeDelta({0, -160});
    engine::SceneObject* content = engine::SceneObject::Create("Content", view);
    auto* contentRect = content->AddComponent<engine::RectTransform>();
    // Fixed to the top edge with the pivot there, so a positive y moves the content up and brings
    // later rows into view.
    contentRect->SetAnchors({0, 1}, {1, 1});
    contentRect->SetPivot({0.5f, 1});
    auto* grid = content->AddComponent<engine::GridLayoutGroup>();
    grid->SetCellSize({200, 250});
    grid->SetSpacing({10, 10});
    grid->SetPadding({20, 20, 20, 20});
    grid->SetChildAlignment(engine::TextAnchor::UPPER_CENTER);
    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FIXED_COLUMN_COUNT);
    grid->SetConstraintCount(4);
    const int rows = kEntries / 4;
    // No size fitter is used, so the height is worked out by hand and must follow the cell size,
    // spacing and padding above: 40 of padding, 2,500 rows of 250 and 2,499 gaps of 10 make
    // 650,030.
    contentRect->SetSizeDelta({0, 40 + rows * 250.0f + (rows - 1) * 10.0f});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->SetContent(contentRect);
    scroll->SetHorizontal(false);
    for (int i = 0; i < kEntries; ++i) {
        // Every copy is made before the first timed step, so the samples hold scrolling and layout
        // but no instantiation.
        engine::SceneObject* copy = engine::InstantiateTemplate(*slot.value, content);
        copy->Find("label")->GetComponent<engine::Label>()->SetText(std::to_string(i));
    }
    driver.Frame();
    // The furthest the content can move, 650,030 - 1760 = 648,270. Read after a frame has run, so
    // that both rectangles have been laid out.
    const float end = contentRect->RectSize().y - viewRect->RectSize().y;
    float position = 0;
    return Measure(driver, steps, [&](int) {
        // Clamped, so the last step stops exactly at the end and the next one returns to the top.
        position = position >= end ? 0 : std::min(end, position + kStep);
        contentRect->SetAnchoredPosition({0, position});
    });
}

} // namespace

int main(int argc, char** argv) {
    // The default of 2,000 steps gives the fully built grid 100. Both counts are kept at 20 or
    // more.
    const int steps = argc > 1 ? std::max(20, std::atoi(argv[1])) : 2000;
    int rowsMade = 0;
    size_t mostSlotsOut = 0;
    const Figures recycling = RecyclingGrid(steps, rowsMade, mostSlotsOut);
    // Every cell built is slow enough that fewer steps give a stable mean.
    const Figures built = EveryCellBuilt(std::max(20, steps / 20));
    std::printf("grid_list_scroll: a %d-entry grid list, 4 slots of 200 x 250 per row, scrolled %.0f units per frame\n",
                kEntries, kStep);
    std::printf("  recycling list:    %8.3f ms per step (p95 %.3f) over %d steps; %d rows made, at most %zu slots out\n",
                recycling.meanMs, recycling.p95Ms, recycling.steps, rowsMade, mostSlotsOut);
    std::printf("  every cell built:  %8.3f ms per step (p95 %.3f) over %d steps\n", built.meanMs, built.p95Ms,
                built.steps);
    // Above 1 the recycling list is the faster: 40 ms against 2 ms prints 20.0.
    std::printf("  ratio built / recycling: %.1f\n", built.meanMs / recycling.meanMs);
    return 0;
}
