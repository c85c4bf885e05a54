// Table registry: fetching and parsing the table assets on a few threads the registry keeps, and committing
// rows and messages in load order.
#include "data/tables/TableManager.h"

#include <sched.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include "core/audio/BgmLookup.h"
#include "data/tables/TableLoadPool.h"
#include "data/tables/Tables.h"
#include "data/tables/TableUtil.h"
#include "engine/assets/Asset.h"
#include "engine/base/Log.h"

namespace {
struct TableNameEntry {
    TableManager::TABLE_NAME Value;
    std::string_view Name;
};
#define TABLE_NAME_ENTRY(Cls, Row, Name, ...) TableNameEntry{TableManager::TABLE_NAME::Name, #Name},
constexpr TableNameEntry kLoadOrder[] = {TABLE_LIST(TABLE_NAME_ENTRY)};
#undef TABLE_NAME_ENTRY
// Every line of the list has an asset id of its own, below MAX and apart from the asset no table loads.
static_assert(
    [] {
        for (size_t i = 0; i < std::size(kLoadOrder); ++i) {
            const TableManager::TABLE_NAME id = kLoadOrder[i].Value;
            if (id == TableManager::TABLE_NAME::LevelUpReward || id >= TableManager::TABLE_NAME::MAX) return false;
            for (size_t j = 0; j < i; ++j)
                if (kLoadOrder[j].Value == id) return false;
        }
        return true;
    }(),
    "each table of the list needs an asset id of its own");
constexpr auto kLoadOrderValues = [] {
    std::array<TableManager::TABLE_NAME, std::size(kLoadOrder)> values{};
    for (size_t i = 0; i < values.size(); ++i) values[i] = kLoadOrder[i].Value;
    return values;
}();

// The machine's choice of load threads: leave cores to the rest of the start-up; a machine with two or fewer
// gains nothing from threads. The cores counted are those this process may run on, not all the machine has: a
// process held to one core would otherwise start threads that only take turns on it.
unsigned MachineLoadThreads() {
    cpu_set_t usable;
    CPU_ZERO(&usable);
    const int allowed = sched_getaffinity(0, sizeof(usable), &usable) == 0 ? CPU_COUNT(&usable) : 0;
    const unsigned cores = allowed > 0 ? static_cast<unsigned>(allowed) : std::thread::hardware_concurrency();
    return cores <= 2 ? 1 : std::min(4u, cores - 1);
}

// The music the sound manager plays by row number: a row of the music table, while a registry lives.
class TableBgmLookup final : public BgmLookup {
public:
    std::optional<BgmTrack> Find(int idx) const override {
        if (TableManager::IsNull()) return std::nullopt;
        const BgmTable::BgmData* row = TableManager::Instance().BgmTableData()->TryFindData(idx);
        if (!row) return std::nullopt;
        return BgmTrack{row->bgm_name, row->is_loop};
    }
};
} // namespace

TableManager::TableManager(TableManagerDef definition) : _definition(std::move(definition)) {
    // Asked once: the C library reads the count from the system on every call.
    if (_definition.loadThreads == 0) _definition.loadThreads = MachineLoadThreads();
#define TABLE_MANAGER_CREATE(Cls, ...) _##Cls = table_detail::MakeTable<::Cls>();
    TABLE_LIST(TABLE_MANAGER_CREATE)
#undef TABLE_MANAGER_CREATE
    // The sound manager sits below the tables: it reaches the music table through the lookup installed here.
    BgmLookup::Install(std::make_unique<TableBgmLookup>());
}

TableManager::~TableManager() = default;

std::string_view TableManager::TableNameOf(TABLE_NAME table) {
    for (const auto& e : kLoadOrder)
        if (e.Value == table) return e.Name;
    // LevelUpReward names an asset that no table loads.
    return table == TABLE_NAME::LevelUpReward ? std::string_view("LevelUpReward") : std::string_view();
}

std::span<const TableManager::TABLE_NAME> TableManager::LoadOrder() { return kLoadOrderValues; }

namespace {
engine::AssetPtr FetchTableAsset(const TableManagerDef& definition, TableManager::TABLE_NAME table) {
    const std::string path = std::string(TableManager::TABLE_PATH) + std::string(TableManager::TableNameOf(table));
    return definition.tableSource ? definition.tableSource(path) : nullptr;
}

// The table functions of one table class.
struct TableFunctions {
    void (*loadText)(void* table, std::string_view xml, size_t& badCells, TableThreads threads);
    void (*clear)(void* table);
    size_t (*rowCount)(const void* table);
};

template <class T>
size_t RowCountOf(const void* table) {
    return static_cast<const T*>(table)->Infos.size();
}

// Fills `into` from an asset already fetched; false (table emptied, logged) when there is no data asset.
bool LoadFetchedTable(TableManager::TABLE_NAME table, const engine::AssetPtr& asset, TableFunctions functions,
                      void* into, size_t& badCells, TableThreads threads) {
    if (!asset || asset->Kind() != engine::AssetKind::DataAsset) {
        const std::string name(TableManager::TableNameOf(table));
        engine::Log::Error("Table asset " + std::string(TableManager::TABLE_PATH) + name +
                           (asset ? " is not a data asset" : " not found") + "; the " + name + " table is empty");
        functions.clear(into);
        return false;
    }
    functions.loadText(into, asset->Bytes(), badCells, threads);
    return true;
}

// One table of an Initialize: fetched and parsed on any thread, committed in load order.
struct TableLoadJob {
    TableLoadJob(TableManager::TABLE_NAME t, TableFunctions f, void* i) : table(t), functions(f), into(i) {}

    TableManager::TABLE_NAME table;
    engine::AssetPtr asset;
    TableFunctions functions;
    void* into;
    bool found = false;
    size_t badCells = 0;
    std::vector<engine::Log::CapturedMessage> fetchMessages;
    std::vector<engine::Log::CapturedMessage> messages;
    std::exception_ptr failure;

    /// The bytes to parse, for ordering the work; 0 when there is nothing to parse.
    size_t Size() const { return asset && asset->Kind() == engine::AssetKind::DataAsset ? asset->Bytes().size() : 0; }
    void Run(TableThreads threads) { found = LoadFetchedTable(table, asset, functions, into, badCells, threads); }
};

unsigned LoadThreadCount(unsigned requested, size_t jobs) {
    return static_cast<unsigned>(std::clamp<size_t>(requested, 1, std::max<size_t>(jobs, 1)));
}
} // namespace

template <class T>
bool TableManager::GetTableByScriptableObject(TABLE_NAME table, T& into) {
    size_t bad = 0;
    const TableFunctions functions{&table_detail::LoadTableText<T>, &table_detail::ClearTable<T>, &RowCountOf<T>};
    const bool found =
        LoadFetchedTable(table, FetchTableAsset(Instance()._definition, table), functions, &into, bad, 1);
    Instance()._badCells += bad;
    return found;
}

void TableManager::Initialize() {
    _missing.clear();
    _empty.clear();
    _partial.clear();
    _badCells = 0;
    _loadedRows = 0;
    std::vector<TableLoadJob> jobs;
    jobs.reserve(std::size(kLoadOrder));
#define TABLE_MANAGER_JOB(Cls, Row, Name, ...)                                                                   \
    jobs.emplace_back(TABLE_NAME::Name,                                                                          \
                      TableFunctions{&table_detail::LoadTableText<::Cls>, &table_detail::ClearTable<::Cls>,     \
                                     &RowCountOf<::Cls>},                                                         \
                      _##Cls.get());
    TABLE_LIST(TABLE_MANAGER_JOB)
#undef TABLE_MANAGER_JOB

    const unsigned threads = LoadThreadCount(_definition.loadThreads, jobs.size());
    if (threads <= 1) {
        for (TableLoadJob& job : jobs) job.asset = FetchTableAsset(_definition, job.table);
        for (TableLoadJob& job : jobs) job.Run(1);
    } else {
        // The threads stay for the next load (the count is the definition's, fixed for the registry's life); one
        // large table is parsed in pieces on them as well.
        if (!_loadPool) _loadPool = std::make_unique<TableLoadPool>(threads - 1);
        // Each table's messages are held back and written below in load order, on this thread, so the log and
        // its hooks read exactly as a serial load; a failure is rethrown there too.
        const auto captured = [](TableLoadJob& job, std::vector<engine::Log::CapturedMessage>& into, auto&& step) {
            engine::Log::BeginThreadCapture();
            try {
                step();
            } catch (...) {
                if (!job.failure) job.failure = std::current_exception();
            }
            into = engine::Log::EndThreadCapture();
        };
        // The files are read side by side first, so their sizes are known: then the largest are parsed first,
        // and no large one starts last and keeps the others waiting. As in a serial load, what the fetches
        // write comes before what the parses write.
        _loadPool->RunEach(jobs.size(), [&](size_t i) {
            TableLoadJob& job = jobs[i];
            captured(job, job.fetchMessages, [&] { job.asset = FetchTableAsset(_definition, job.table); });
        });
        for (TableLoadJob& job : jobs) {
            for (const engine::Log::CapturedMessage& m : job.fetchMessages) engine::Log::Write(m.type, m.message, m.stackTrace);
            if (job.failure) std::rethrow_exception(job.failure);
        }
        std::vector<size_t> order(jobs.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return jobs[a].Size() > jobs[b].Size(); });
        _loadPool->RunEach(order.size(), [&](size_t i) {
            TableLoadJob& job = jobs[order[i]];
            captured(job, job.messages, [&] { job.Run(TableThreads{threads, _loadPool.get()}); });
        });
        for (TableLoadJob& job : jobs) {
            for (const engine::Log::CapturedMessage& m : job.messages) engine::Log::Write(m.type, m.message, m.stackTrace);
            if (job.failure) std::rethrow_exception(job.failure);
        }
    }
    for (const TableLoadJob& job : jobs) {
        _badCells += job.badCells;
        const size_t rows = job.found ? job.functions.rowCount(job.into) : 0;
        _loadedRows += rows;
        if (!job.found) {
            _missing.push_back(job.table);
        } else if (rows == 0) {
            // A table file that parsed to nothing (damaged, cut short, every row refused) is as good as missing.
            engine::Log::Warning("Table " + std::string(TableNameOf(job.table)) + " holds no rows");
            _empty.push_back(job.table);
        } else if (job.badCells > 0) {
            _partial.push_back(job.table);
        }
    }
    TableUtil::CheckWeightedPickTables();
    if (!_missing.empty() || !_empty.empty() || !_partial.empty()) engine::Log::Warning(LoadSummary());
}

std::string TableManager::LoadSummary() const {
    // The tables not loaded whole, by why; only the reasons that occurred are named.
    std::string notWhole;
    for (const auto& [count, what] : {std::pair{_partial.size(), " with rows skipped"}, std::pair{_missing.size(), " missing"},
                                      std::pair{_empty.size(), " empty"}}) {
        if (count == 0) continue;
        notWhole += (notWhole.empty() ? " (" : ", ") + std::to_string(count) + what;
    }
    if (!notWhole.empty()) notWhole += ")";
    return std::to_string(WholeTableCount()) + " of " + std::to_string(LoadOrder().size()) + " tables loaded whole" +
           notWhole + "; " + std::to_string(_loadedRows) + " rows loaded, " + std::to_string(_badCells) + " skipped";
}
