// An equipment inventory of 2,000 bag entries docked in a host: its open (build, sort, filter, first frame drawn
// offscreen) and a scroll frame drawn offscreen, beside the 500-widget window's frame, as a ratio; and how many slot
// views the grid holds at most.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "bench/support/FiveHundredWidgets.h"
#include "bench/support/SampleScreens.h"
#include "core/pools/GameObjectPoolManager.h"
#include "core/resources/AssetBundleManager.h"
#include "core/resources/ResourceManager.h"
#include "data/tables/TableManager.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/DataFolders.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/templates/WindowTemplate.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingScrollList.h"
#include "engine/ui/ScreenSize.h"
#include "engine/ui/UiBehaviour.h"
#include "player/UserManager.h"
#include "player/inventory/InventorySortHandler.h"
#include "records/NetBagData.h"
#include "records/NetPlayerData.h"
#include "screens/inventory/UiInventoryGridCellController.h"
#include "screens/inventory/UiInventoryWindows.h"
#include "shell/startup/GameStartup.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UiBaseWindow.h"
#include "ui/framework/UiDockPannel.h"
#include "ui/util/UiUtilDock.h"
#include "core/atlas/AtlasManager.h"
#include "core/coroutine/CoroutineManager.h"
#include "core/platform/OrientationManager.h"
#include "core/resources/DataLoadManager.h"
#include "core/time/TimeManager.h"
#include "player/notify/NotificationManager.h"
#include "screens/tutorial/TutorialManager.h"
#include "tests/support/Managers.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kEntries = 2000;
// Distance the list moves before each scroll frame, in the units SetScrollPosition takes.
constexpr float kStep = 97;

// Milliseconds since `start`, on the steady clock so that a change of the system time cannot
// distort a measurement.
double Ms(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// What one run of Inventory() measured, for main to print. The times are milliseconds,
// mostSlotViews is the highest count seen after any scroll frame, and cells is the grid's data
// count once the inventory is open.
struct InventoryFigures {
    double openMs = 0;
    double scrollMeanMs = 0;
    double scrollP95Ms = 0;
    int mostSlotViews = 0;
    int cells = 0;
};

// Fills the player and bag first, then builds the windows, times one opening and finally times the
// scroll frames. `frames` must be positive, because the mean divides by it and the percentile
// indexes with it; main passes at least 20.
InventoryFigures Inventory(int frames) {
    // What the inventory screens find, made as the game's wiring makes them.
    bench::SampleScreens<CoroutineManager, TimeManager, AtlasManager, OrientationManager, UIManager, TutorialManager,
                         DataLoadManager, GameObjectPoolManager, UserManager, NotificationManager>
        screens("inventory_grid");
    UserManager& store = UserManager::Instance();
    auto player = std::make_unique<NetPlayerData>();
    player->level = 50;
    // The job is written twice, as a number in the player record and as the enum in the store, and
    // the two must agree.
    player->job = static_cast<int32_t>(JOB_TYPE::FIGHTER);
    store.PlayerData = std::move(player);
    store.JobType = JOB_TYPE::FIGHTER;
    // Every tenth entry enchanted, so stacks stay small and most entries are slots of their own.
    for (int i = 0; i < kEntries; ++i) {
        auto entry = std::make_unique<NetBagData>();
        entry->serial_code = 1 + i;
        entry->type = static_cast<int32_t>(BAG_TYPE::EQUIPMENT);
        // Five thousands-steps and eight endings give 40 different indices over the 2,000 entries:
        // i = 7 gives 101001 + 2000 + 7 = 103008.
        entry->attr_idx = 101001 + (i % 5) * 1000 + i % 8;
        entry->level = i % 6;
        // Zero for i = 0, 10, 20 and so on, otherwise 1 to 7: i = 13 gives 1 + 6 = 7.
        entry->option_idx_0 = i % 10 == 0 ? 0 : 1 + i % 7;
        store.EquipmentDatas.push_back(std::move(entry));
    }

    UiBaseWindow* host = screens.Window("UiInventoryPopupWindow", true);
    // The cast gives null both for a window that was not made and for one of another type, so the
    // single check below covers either case before the pointers are used.
    auto* inventory = dynamic_cast<UiInventoryEquipmentWindow*>(screens.Window("UiInventoryEquipmentWindow"));
    UiDockPannel* panel = host ? host->Owner().Find("panel/_dockPannel")->GetComponent<UiDockPannel>() : nullptr;
    if (!inventory || !panel) screens.Fail("the inventory window did not build");
    // Runs a frame before the clock starts, so that work left over from making the windows is not
    // counted as opening time.
    screens.Frame();

    InventorySortHandler handler;
    handler.AddFilterOption(INVENTORY_FILTER_FLAG::EQUIPABLE);
    InventoryFigures figures;
    // The opening time spans the docking call and the frame after it, because the inventory counts
    // as open only once it has been drawn.
    const auto open = Clock::now();
    DockInventory(inventory, host, panel, &handler, UiInventoryBase::OnClickInvneoryDelegate{}, DockOrder::OPEN_FIRST);
    screens.Frame();
    figures.openMs = Ms(open);

    UiInventoryGridCellController& grid = *inventory->Grid();
    figures.cells = grid.GetDataCount();
    engine::RecyclingScrollList& list = *grid.ScrollRectEx();
    std::vector<double> ms;
    float position = 0;
    for (int i = 0; i < frames; ++i) {
        const auto start = Clock::now();
        // Moves down by one step and returns to the top once the position has reached the scroll
        // size. With a size of 200 the positions would be 97, 194, 291, 0, 97.
        position = position >= list.ScrollSize() ? 0 : position + kStep;
        list.SetScrollPosition(position);
        screens.Frame();
        ms.push_back(Ms(start));
        // Read after the frame's time is stored, so the count costs the measurement nothing.
        // Taking the maximum over all frames catches a peak that the last frame would not show.
        figures.mostSlotViews = std::max(figures.mostSlotViews, grid.SpawnedSlotCount());
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    figures.scrollMeanMs = std::accumulate(ms.begin(), ms.end(), 0.0) / frames;
    // Integer arithmetic keeps the index below `frames`: 300 frames take element 285 of the sorted
    // times, and 20 frames take element 19, the slowest.
    figures.scrollP95Ms = sorted[static_cast<size_t>(frames * 95 / 100)];
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    // Text that is not a number reads as 0 and is raised to 20 frames, like any smaller count.
    const int frames = argc > 1 ? std::max(20, std::atoi(argv[1])) : 300;
    const InventoryFigures inventory = Inventory(frames);
    // The inventory's screens are already destroyed when this second measurement starts. It runs a
    // fifth of the frames, but at least 20: 300 gives 60, and 50 gives 20.
    const double window = bench::FiveHundredWidgetFrameMs(std::max(20, frames / 5));
    std::printf("inventory_grid: an equipment inventory of %d entries (%d cells), drawn offscreen at 1080 x 1920\n",
                kEntries, inventory.cells);
    std::printf("  open (build, sort, filter, first frame): %8.3f ms\n", inventory.openMs);
    std::printf("  scroll frame:       %8.3f ms (p95 %.3f) over %d frames; at most %d slot views; goal <= 16 ms\n",
                inventory.scrollMeanMs, inventory.scrollP95Ms, frames, inventory.mostSlotViews);
    std::printf("  500-widget window:  %8.3f ms per frame\n", window);
    std::printf("  ratio scroll frame / 500-widget frame: %.2f\n", inventory.scrollMeanMs / window);
    return 0;
}
