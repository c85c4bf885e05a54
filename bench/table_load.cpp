// Loading the whole sample table set through the registry, key maps included, vs a bare pugixml parse of the same
// files on one thread under the same allocator settings: the registry on its load threads (kept from one load to
// the next) and on one thread, each taking turns with the bare parse; prints medians, the ratios and the load
// average.
#include <malloc.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/LoadAverage.h"
#include "core/resources/AssetBundleManager.h"
#include "core/resources/ResourceManager.h"
#include "data/tables/TableManager.h"
#include "data/tables/TableXml.h"
#include "data/tables/Tables.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/base/Log.h"
#include "engine/testing/TestDriver.h"

namespace {
using Clock = std::chrono::steady_clock;

template <class F>
double Seconds(F&& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
// A table's key map, built as its first lookup would build it.
template <class T>
void BuildKeyMap(const T& table) {
    if constexpr (requires { table.GetDataDictionary(); }) table.GetDataDictionary();
    if constexpr (requires { table.GetCostumeDictionary(); }) table.GetCostumeDictionary();
}
} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path content = argc > 1 ? argv[1] : std::string(CLIENT_SOURCE_DIR) + "/content";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    // Both sides keep freed memory in the process: otherwise the C library hands large blocks back after each
    // iteration and the next one pays page faults that have nothing to do with parsing.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    engine::Log::SetConsoleLevel(engine::LogType::Warning);
    engine::testing::TestDriver driver;
    ResourceManager::CreateInstance(ResourceManagerDef{content});
    AssetBundleManager::CreateInstance();
    AssetBundleManager::SetUseBundles(false);

    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(content / "tables"))
        if (e.path().extension() == ".xml") files.push_back(e.path());
    std::sort(files.begin(), files.end());

    size_t nodes = 0;
    // The peer: read each file and parse it into a DOM with the registry's own options, touching every cell's text
    // once (with the text embedded in the cell element, child_value reads it from there). Its buffers and document
    // live across iterations, so it pays no allocation the registry would not pay as well.
    std::vector<std::string> buffers(files.size());
    pugi::xml_document doc;
    auto bareParse = [&] {
        nodes = 0;
        for (size_t i = 0; i < files.size(); ++i) {
            std::string& bytes = buffers[i];
            engine::ReadWholeFile(files[i], bytes);
            doc.load_buffer(bytes.data(), bytes.size(), table_detail::kTableParseOptions, pugi::encoding_utf8);
            for (pugi::xml_node row : doc.document_element().children())
                for (pugi::xml_node cell : row.children()) nodes += cell.child_value()[0] != 0;
        }
    };
    // The registry: every table parsed into rows and every key map built, as the game's first lookups would.
    auto loadWithKeyMaps = [](TableManager& tables) {
        tables.Initialize();
#define BUILD_KEY_MAP(Cls, Row, Name, Id, Prop, ...) BuildKeyMap(*tables.Prop());
        TABLE_LIST(BUILD_KEY_MAP)
#undef BUILD_KEY_MAP
    };
    // One registry at a time (the registry is the run's one): first on a single thread, then on the machine's
    // choice of threads, each taking turns with the bare parse, so a burst of other work on the machine slows both
    // sides of a ratio rather than one.
    std::vector<double> bare, registry, serial, bareBesideSerial;
    TableManager::DestroyInstance();
    TableManager::CreateInstance(TableManagerDef{ResourceManager::TableSource(), 1});
    for (int i = 0; i < runs; ++i) {
        bareBesideSerial.push_back(Seconds(bareParse));
        serial.push_back(Seconds([&] { loadWithKeyMaps(TableManager::Instance()); }));
    }
    TableManager::DestroyInstance();
    TableManager::CreateInstance(TableManagerDef{ResourceManager::TableSource()});
    TableManager& tables = TableManager::Instance();
    for (int i = 0; i < runs; ++i) {
        bare.push_back(Seconds(bareParse));
        registry.push_back(Seconds([&] { loadWithKeyMaps(tables); }));
    }
    const double bareMedian = Median(bare), registryMedian = Median(registry), serialMedian = Median(serial);

    size_t rows = 0;
#define COUNT_ROWS(Cls, Row, Name, Id, Prop, ...) rows += tables.Prop()->Infos.size();
    TABLE_LIST(COUNT_ROWS)
#undef COUNT_ROWS
    std::printf("table_load: %zu files, %zu rows, %zu non-empty cells, medians of %d runs; load average %s\n",
                files.size(), rows, nodes, runs, bench::LoadAverage().c_str());
    std::printf("table_load: registry Initialize + key maps on its threads %.2f ms | bare pugixml parse on one thread "
                "%.2f ms | ratio %.2fx (target < 1x)\n",
                registryMedian * 1e3, bareMedian * 1e3, registryMedian / bareMedian);
    std::printf("table_load: the registry on one thread %.2f ms | bare parse beside it %.2f ms | ratio %.2fx (target "
                "<= 2x)\n",
                serialMedian * 1e3, Median(bareBesideSerial) * 1e3, serialMedian / Median(bareBesideSerial));
    return 0;
}
