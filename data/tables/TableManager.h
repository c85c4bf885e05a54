// TableManager: the registry of the game data tables, loaded once at start-up and read-only afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/singleton/MonoSingleton.h"
#include "data/tables/Table.h"
#include "data/tables/TableList.h"
#include "engine/assets/Asset.h"

class TableLoadPool;

// The table classes, declared only: a unit that reads a table includes its area's rows header (ItemTables.h, ...),
// which makes the class; data/tables/Tables.h has them all.
#define TABLE_CLASS_FORWARD(Cls, ...) class Cls;
TABLE_LIST(TABLE_CLASS_FORWARD)
#undef TABLE_CLASS_FORWARD

/// The tables the game edits after the load (the town detail editor appends towns), handed out writable.
template <class T>
inline constexpr bool kWritableTable = false;
template <>
inline constexpr bool kWritableTable<TownDetailTable> = true;

/// How the registry hands out a table: read-only, unless the game edits it.
template <class T>
using TableAccess = std::conditional_t<kWritableTable<T>, T, const T>;

/// What the registry is created with.
struct TableManagerDef {
    /// The asset of a table by its path (TABLE_PATH and the table's name), or null when the run has none. The
    /// tables do not know where their bytes come from: the shell hands them the resource loader's assets, tests
    /// hand them fixture folders. Without a source every table stays empty (logged).
    /// With more than one load thread the source is asked from those threads, several tables at once, while
    /// Initialize runs.
    std::function<engine::AssetPtr(std::string_view path)> tableSource;
    /// Threads that parse the tables at Initialize: 0 lets the machine decide (serial on two cores or fewer, at
    /// most four), 1 parses on the calling thread only. The result and the log read the same either way.
    unsigned loadThreads = 0;
};

/// Every table has a property that is never null: before Initialize, and for a table whose asset is missing,
/// it holds an empty table whose FindData fails with TableKeyNotFound. A table object keeps its address for the
/// whole run; a second Initialize replaces its rows.
class TableManager : public MonoSingleton<TableManager> {
public:
    /// Path prefix of every table asset.
    static constexpr std::string_view TABLE_PATH = "TableScriptableObject/";
    /// Name of the asset bundle holding all table assets.
    static constexpr std::string_view TableScriptableObjectOneKey = "tablescriptableobject";

    /// Table asset names; the name of a value is its asset's file name. Numbers are the asset ids.
    enum class TABLE_NAME : int32_t {
#define TABLE_NAME_VALUE(Cls, Row, Name, Id, ...) Name = Id,
        TABLE_LIST(TABLE_NAME_VALUE)
#undef TABLE_NAME_VALUE
        /// An asset no table loads.
        LevelUpReward = 52,
        MAX = 92,
    };

    /// Made by CreateInstance(definition) at start-up (a default definition has no source).
    explicit TableManager(TableManagerDef definition = {});
    ~TableManager() override;

    /// Loads every table, synchronously: rows, messages and counts are committed in load order, while the
    /// fetching and parsing may run on a few threads (TableManagerDef::loadThreads), kept for the next load. A missing asset leaves
    /// its table empty (logged); a cell that does not parse is logged with table, row and column and its row is
    /// skipped.
    void Initialize();
    /// Loads one table asset from the registry's source into `into`; false (table emptied, logged) when the source
    /// has no such asset.
    template <class T>
    static bool GetTableByScriptableObject(TABLE_NAME table, T& into);
    /// The asset name of a value ("Item"); empty for values that name no asset.
    static std::string_view TableNameOf(TABLE_NAME table);
    /// The order in which Initialize loads the tables.
    static std::span<const TABLE_NAME> LoadOrder();
    /// Tables whose asset was missing at the last Initialize.
    std::span<const TABLE_NAME> MissingTables() const { return _missing; }
    /// Tables whose asset was there but held no rows at the last Initialize.
    std::span<const TABLE_NAME> EmptyTables() const { return _empty; }
    /// Tables that held rows but lost some to cells that did not parse at the last Initialize.
    std::span<const TABLE_NAME> PartialTables() const { return _partial; }
    /// Tables that hold rows since the last Initialize: what the player can play with.
    size_t LoadedTableCount() const { return LoadOrder().size() - _missing.size() - _empty.size(); }
    /// Tables loaded whole at the last Initialize: every row of their file kept.
    size_t WholeTableCount() const { return LoadedTableCount() - _partial.size(); }
    /// Cells reported (rows skipped) at the last Initialize.
    size_t BadCellCount() const { return _badCells; }
    /// Rows the tables hold since the last Initialize.
    size_t LoadedRowCount() const { return _loadedRows; }
    /// One line on the last Initialize: tables loaded whole of all, how many of the others lost rows, were
    /// missing or empty (those that occurred), and the rows kept beside those skipped.
    std::string LoadSummary() const;

#define TABLE_MANAGER_PROPERTY(Cls, Row, Name, Id, Prop, ...) \
    TableAccess<::Cls>* Prop() const { return static_cast<::Cls*>(_##Cls.get()); }
    TABLE_LIST(TABLE_MANAGER_PROPERTY)
#undef TABLE_MANAGER_PROPERTY

private:
#define TABLE_MANAGER_MEMBER(Cls, ...) table_detail::TableHolder _##Cls;
    TABLE_LIST(TABLE_MANAGER_MEMBER)
#undef TABLE_MANAGER_MEMBER
    TableManagerDef _definition;
    std::unique_ptr<TableLoadPool> _loadPool;
    std::vector<TABLE_NAME> _missing;
    std::vector<TABLE_NAME> _empty;
    std::vector<TABLE_NAME> _partial;
    size_t _badCells = 0;
    size_t _loadedRows = 0;
};
