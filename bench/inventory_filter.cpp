// Sorting and filtering an inventory of 2,000 slots, and masking 10,000 chat lines with the sample word list.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/resources/AssetBundleManager.h"
#include "core/resources/ResourceManager.h"
#include "data/tables/TableManager.h"
#include "data/tables/UiTables.h"
#include "engine/base/Log.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestDriver.h"
#include "player/filter/StringFilter.h"
#include "player/inventory/InventorySlotData.h"
#include "player/inventory/InventoryUtil.h"

namespace {

// Both benchmarks call this after making their TestDriver and before their timed loop.
// ResourceManager is created before TableSource() is taken for the table manager's definition, and
// Initialize() runs last, so keep this order. Console logging goes off first so that printing does
// not land in the timings.
void StartTables() {
    engine::Log::SetConsoleEnabled(false);
    engine::DataFolders::SetBase(std::filesystem::temp_directory_path() / "bench_inventory_filter");
    ResourceManager::CreateInstance(ResourceManagerDef{std::string(CLIENT_SOURCE_DIR) + "/content"});
    AssetBundleManager::CreateInstance();
    AssetBundleManager::SetUseBundles(false);
    TableManager::CreateInstance(TableManagerDef{ResourceManager::TableSource()});
    TableManager::Instance().Initialize();
}

// Builds the same inventory on every run: the seed is fixed, and plain `%` is used because the
// standard distributions may give different values from one library to another. Adding or
// reordering a random() call changes every slot after it, so earlier timings no longer compare.
std::vector<std::unique_ptr<InventorySlotData>> MakeSlots(size_t count) {
    std::mt19937 random(7);
    const int items[] = {101, 201, 301, 401, 501};
    const EQUIP_TYPE types[] = {EQUIP_TYPE::HEAD, EQUIP_TYPE::RING, EQUIP_TYPE::CHEST, EQUIP_TYPE::SWORD,
                                EQUIP_TYPE::LOOK_HEAD};
    std::vector<std::unique_ptr<InventorySlotData>> slots;
    for (size_t i = 0; i < count; ++i) {
        // Slots 0, 4, 8 and so on are plain items, so 2,000 slots hold 500 items and 1,500 pieces
        // of equipment.
        if (i % 4 == 0) {
            auto item = std::make_unique<ItemInventorySlotData>();
            item->SetIdx(items[random() % 5]);
            slots.push_back(std::move(item));
        } else {
            auto e = std::make_unique<EquipmentInventorySlotData>();
            e->SetEquipType(types[random() % 5]).SetEquiped(random() % 10 == 0).SetMixable(random() % 2 == 0);
            // The index runs from 101001 to 101008 and the grade from 1 to 6, drawn independently
            // of the equip type set above.
            e->SetIdx(101001 + static_cast<int>(random() % 8)).SetGrade(1 + static_cast<int>(random() % 6));
            e->SetLevel(static_cast<int>(random() % 6)).SetNewMark(random() % 8 == 0);
            slots.push_back(std::move(e));
        }
    }
    return slots;
}

void BM_SortAndFilter2000Slots(benchmark::State& state) {
    engine::testing::TestDriver driver;
    StartTables();
    // Owns the slots for the whole benchmark; the lists built in the loop only borrow raw pointers
    // to them.
    auto owned = MakeSlots(2000);
    InventorySortHandler handler;
    handler.SetFilterOption(static_cast<INVENTORY_FILTER_FLAG>(63488)); // the enhance list's levels 0 to 4
    for (auto _ : state) {
        // A fresh list in creation order each time, so no iteration sorts what the previous one
        // already sorted. Building it is part of the measured time.
        std::vector<InventorySlotData*> list;
        list.reserve(owned.size());
        for (auto& slot : owned) {
            slot->SetFitlered(InventoryUtil::IsFiltered(handler, *slot));
            list.push_back(slot.get());
        }
        InventoryUtil::Sort(handler, list);
        benchmark::DoNotOptimize(list.front());
    }
    state.counters["slots"] = 2000;
}
BENCHMARK(BM_SortAndFilter2000Slots)->Unit(benchmark::kMicrosecond);

void BM_MaskTenThousandChatLines(benchmark::State& state) {
    engine::testing::TestDriver driver;
    StartTables();
    StringFilter filter;
    filter.SetWordRows(TableManager::Instance().WordFilterTableData()->Infos);
    const char* parts[] = {"안녕하세요 ", "spam ", "scam ", "abuse idiot ", "오늘 레이드 갈 사람? ", "바보 ", "광고 ",
                           "gg ", "free diamonds now ", "kr_abuse 멍청이 "};
    std::mt19937 random(11);
    std::vector<std::string> lines;
    for (int i = 0; i < 10000; ++i) {
        std::string line;
        for (int k = 0; k < 4; ++k) line += parts[random() % 10];
        lines.push_back(std::move(line));
    }
    size_t masked = 0;
    for (auto _ : state) {
        // Reset for each pass, so the counter below reports the masked lines of one pass and not a
        // sum over the iterations.
        masked = 0;
        // A line counts as masked when the filter returns different text, which adds 1; the
        // comparison is timed too.
        for (const std::string& line : lines) masked += filter.ValidSlang(line) != line;
        benchmark::DoNotOptimize(masked);
    }
    state.counters["masked_lines"] = static_cast<double>(masked);
    // The rate is lines times iterations over elapsed time, and kInvert turns it into seconds per
    // line: a pass of 20 ms gives 500,000 lines a second, shown as 2 microseconds.
    state.counters["time_per_line"] =
        benchmark::Counter(10000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MaskTenThousandChatLines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
