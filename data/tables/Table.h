// Table building blocks: the column list of a row class, the XML row loader, and the keyed table classes.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/tables/CellParse.h"
#include "data/tables/RowMap.h"
#include "data/tables/TableKeyNotFound.h"

/// Marker of the keyed table classes.
class ITable {
public:
    virtual ~ITable() = default;
};

/// One column of a row class: its name in the table file and the parser that fills its member. The row is passed
/// untyped, so the shared XML walk reaches each column's parser in one call.
struct RowField {
    std::string_view Name;
    bool (*Parse)(std::string_view text, void* row, std::string* error);
    /// The member this column fills, so a table can tell which column holds its key.
    const void* (*Member)(const void* row);
};

// A row class lists its columns once, as X(type, name) in declaration order:
//   #define ITEM_DATA_COLUMNS(X) X(int32_t, idx) X(std::string, item_name)
//   TABLE_ROW(ItemData, ITEM_DATA_COLUMNS)           (header: members + field list declaration)
//   DEFINE_TABLE_ROW_FIELDS(ItemData, ITEM_DATA_COLUMNS)   (source: the field list)
#define TABLE_COLUMN_MEMBER(type, name) type name{};
#define TABLE_COLUMN_FIELD(type, name)                                                                        \
    RowField{#name,                                                                                                 \
             [](std::string_view t, void* r, std::string* e) { return ParseCell(t, static_cast<RowType*>(r)->name, e); }, \
             [](const void* r) -> const void* { return &static_cast<const RowType*>(r)->name; }},
class TableLoadPool;

/// The threads a large table file may be parsed on: up to `count` (the calling one included), taken from `pool`
/// when the parse runs inside a registry's load, else made for the parse.
struct TableThreads {
    TableThreads(unsigned threadCount = 1, TableLoadPool* keptThreads = nullptr)
        : count(threadCount), pool(keptThreads) {}
    unsigned count;
    TableLoadPool* pool;
};

// The row loader is defined with the field list, so each row's parsing code is compiled once, in its own unit.
#define TABLE_ROW(RowName, COLUMNS)                                                                          \
    struct RowName {                                                                                         \
        COLUMNS(TABLE_COLUMN_MEMBER)                                                                         \
        /** The columns in declaration order. */                                                             \
        static std::span<const RowField> Fields();                                                          \
        /** A table file's rows, in authored order (see LoadTableRows). */                                   \
        static std::vector<RowName> LoadRows(std::string_view tableName, std::string_view xml, size_t* badCells, \
                                             bool* ok, std::span<const size_t> keyColumns, TableThreads threads); \
        bool operator==(const RowName&) const = default;                                                     \
    };
#define DEFINE_TABLE_ROW_FIELDS(RowName, COLUMNS)                                                          \
    std::span<const RowField> RowName::Fields() {                                                          \
        using RowType = RowName;                                                                           \
        static const RowField fields[] = {COLUMNS(TABLE_COLUMN_FIELD)};                                    \
        return fields;                                                                                     \
    }                                                                                                      \
    std::vector<RowName> RowName::LoadRows(std::string_view tableName, std::string_view xml, size_t* badCells, \
                                           bool* ok, std::span<const size_t> keyColumns, TableThreads threads) { \
        return table_detail::LoadRowsOf<RowName>(tableName, xml, badCells, ok, keyColumns, threads);       \
    }

namespace table_detail {
/// Walks the rows of a table file; `columns` are the row class's columns, `makeRow` appends a row and returns it,
/// `dropRow` removes the last one.
/// Reports (logs) bad XML, unknown columns and cells that do not parse; a row with a bad cell is dropped.
/// Also logs, keeping the rows as they are: columns missing from rows (one line per column), key columns
/// (`keyColumns`) left empty (one line per column) and cells whose brackets do not balance (one line per cell).
/// Returns false when the text is not a table file at all.
/// `reserveRows` is told the number of row elements before the first row is made.
/// A large file may be parsed in pieces on up to `threads` threads (the calling one included); the rows and
/// reports are exactly those of a parse of the whole file.
bool LoadRows(std::string_view tableName, std::string_view xml, std::span<const RowField> columns,
              void* (*makeRow)(void*), void (*dropRow)(void*), void (*reserveRows)(void*, size_t), void* rows,
              size_t* badCells, std::span<const size_t> keyColumns, TableThreads threads = {});
/// A table file cut into about `parts` runs of whole <row> elements, in file order, each parsable on its own (the
/// pieces a large file is parsed in on several threads); empty when the cut is in any doubt and the file must be
/// parsed whole.
std::vector<std::string_view> CutAtRows(std::string_view xml, size_t parts);
/// The column of `Row` whose member is `member` of a default row (see ColumnOf).
template <class Row>
size_t ColumnAt(const Row& probe, const void* member) {
    const auto fields = Row::Fields();
    for (size_t c = 0; c < fields.size(); ++c)
        if (fields[c].Member(&probe) == member) return c;
    return static_cast<size_t>(-1);
}
/// The column that fills `Member`.
template <class Row, auto Member>
size_t ColumnOf() {
    const Row probe{};
    return ColumnAt(probe, &(probe.*Member));
}
/// Logs a duplicate key met while building a key map.
void ReportDuplicateKey(std::string_view tableName, const std::string& key, size_t rowNumber);
} // namespace table_detail

namespace table_detail {
/// The body of a row class's LoadRows: the XML walk fed with the row's columns.
template <class Row>
std::vector<Row> LoadRowsOf(std::string_view tableName, std::string_view xml, size_t* badCells, bool* ok,
                            std::span<const size_t> keyColumns, TableThreads threads) {
    std::vector<Row> rows;
    const bool parsed = LoadRows(
        tableName, xml, Row::Fields(), [](void* v) -> void* { return &static_cast<std::vector<Row>*>(v)->emplace_back(); },
        [](void* v) { static_cast<std::vector<Row>*>(v)->pop_back(); },
        [](void* v, size_t n) { static_cast<std::vector<Row>*>(v)->reserve(n); }, &rows, badCells, keyColumns,
        threads);
    if (ok) *ok = parsed;
    return rows;
}
} // namespace table_detail

/// Parses a table file's text into rows of `Row`, in authored order. `badCells` counts the rows skipped (a cell
/// reported, or an element that is no row);
/// `keyColumns` are the columns whose empty cells are reported; a large file may be parsed on up to `threads`.
template <class Row>
std::vector<Row> LoadTableRows(std::string_view tableName, std::string_view xml, size_t* badCells = nullptr,
                               bool* ok = nullptr, std::span<const size_t> keyColumns = {}, TableThreads threads = {}) {
    return Row::LoadRows(tableName, xml, badCells, ok, keyColumns, threads);
}

/// Row list shared by every table class: the rows in authored order and the table's asset name.
template <class Row>
class TableRows {
public:
    using RowType = Row;
    explicit TableRows(std::string_view name) : _name(name) {}
    TableRows(const TableRows&) = delete;
    TableRows& operator=(const TableRows&) = delete;
    virtual ~TableRows() = default;

    /// The rows, in authored order; read-only once loaded.
    std::vector<Row> Infos;
    /// The asset name ("Item"), used in log lines and lookup errors.
    std::string_view TableName() const { return _name; }
    /// The columns that key the rows (none for an unkeyed table).
    static std::span<const size_t> KeyColumns() { return {}; }
    /// Replaces the rows (a load); the key map is rebuilt on the next keyed lookup.
    void SetRows(std::vector<Row> rows) {
        Infos = std::move(rows);
        OnRowsReplaced();
    }

protected:
    virtual void OnRowsReplaced() {}

private:
    std::string_view _name;
};

/// A table keyed by one column. The key map is built when rows are set; a duplicate key is reported with the
/// table and key and the first row is kept.
template <class Row, auto KeyMember>
class KeyedTable : public TableRows<Row>, public ITable {
public:
    using Key = std::remove_cvref_t<decltype(std::declval<Row&>().*KeyMember)>;
    using Map = RowMap<Key, Row>;
    using TableRows<Row>::TableRows;

    static std::span<const size_t> KeyColumns() {
        static const size_t columns[] = {table_detail::ColumnOf<Row, KeyMember>()};
        return columns;
    }

    /// The key map, in authored order.
    const Map& GetDataDictionary() const {
        if (!_dataDictionary) {
            _dataDictionary.emplace(&this->Infos);
            _dataDictionary->Reserve(this->Infos.size());
            for (size_t i = 0; i < this->Infos.size(); ++i)
                if (!_dataDictionary->Add(this->Infos[i].*KeyMember, static_cast<uint32_t>(i)))
                    table_detail::ReportDuplicateKey(this->TableName(), KeyText(this->Infos[i].*KeyMember), i + 1);
        }
        return *_dataDictionary;
    }
    /// The row with `key`; throws TableKeyNotFound when there is none.
    const Row& FindData(const Key& key) const {
        if (const Row* row = GetDataDictionary().Find(key)) return *row;
        throw TableKeyNotFound(this->TableName(), KeyText(key));
    }
    /// The row with `key`, or null.
    const Row* TryFindData(const Key& key) const { return GetDataDictionary().Find(key); }
    bool Contains(const Key& key) const { return GetDataDictionary().Contains(key); }

protected:
    // Built at load, so duplicate keys are reported when the table arrives rather than at the first lookup.
    void OnRowsReplaced() override {
        _dataDictionary.reset();
        GetDataDictionary();
    }

private:
    mutable std::optional<Map> _dataDictionary;
};

/// A table keyed by two columns: first key, then the second within it.
template <class Row, auto Key1Member, auto Key2Member>
class KeyedTable2 : public TableRows<Row>, public ITable {
public:
    using Key1 = std::remove_cvref_t<decltype(std::declval<Row&>().*Key1Member)>;
    using Key2 = std::remove_cvref_t<decltype(std::declval<Row&>().*Key2Member)>;
    using Map = RowMap2<Key1, Key2, Row>;
    using TableRows<Row>::TableRows;

    static std::span<const size_t> KeyColumns() {
        static const size_t columns[] = {table_detail::ColumnOf<Row, Key1Member>(),
                                         table_detail::ColumnOf<Row, Key2Member>()};
        return columns;
    }

    const Map& GetDataDictionary() const {
        if (!_dataDictionary) {
            _dataDictionary.emplace(&this->Infos);
            for (size_t i = 0; i < this->Infos.size(); ++i) {
                const Row& row = this->Infos[i];
                if (!_dataDictionary->Add(row.*Key1Member, row.*Key2Member, static_cast<uint32_t>(i)))
                    table_detail::ReportDuplicateKey(this->TableName(),
                                                     KeyText(row.*Key1Member) + ", " + KeyText(row.*Key2Member), i + 1);
            }
        }
        return *_dataDictionary;
    }
    /// The row with both keys; throws TableKeyNotFound when either misses.
    const Row& FindData(const Key1& key1, const Key2& key2) const {
        if (const Row* row = GetDataDictionary().Find(key1, key2)) return *row;
        throw TableKeyNotFound(this->TableName(), KeyText(key1) + ", " + KeyText(key2));
    }
    const Row* TryFindData(const Key1& key1, const Key2& key2) const { return GetDataDictionary().Find(key1, key2); }
    /// False when the first key is missing.
    bool Contains(const Key1& key1, const Key2& key2) const { return TryFindData(key1, key2) != nullptr; }

protected:
    // Built at load, so duplicate keys are reported when the table arrives rather than at the first lookup.
    void OnRowsReplaced() override {
        _dataDictionary.reset();
        GetDataDictionary();
    }

private:
    mutable std::optional<Map> _dataDictionary;
};

namespace table_detail {
/// Destroys a table object made by MakeTable.
struct TableDeleter {
    void (*destroy)(void*) = nullptr;
    void operator()(void* table) const {
        if (destroy) destroy(table);
    }
};
/// A table object held without its type: the registry makes, loads and destroys its tables through the functions
/// below, compiled once per table class (DEFINE_TABLE_CLASS; a row's parsing is compiled with its columns).
using TableHolder = std::unique_ptr<void, TableDeleter>;

template <class T>
TableHolder MakeTable() {
    return TableHolder(static_cast<void*>(new T()), TableDeleter{[](void* table) { delete static_cast<T*>(table); }});
}
/// Replaces the rows of a `T` held by a TableHolder with those parsed from a table file's text, a large file on up
/// to `threads` threads.
template <class T>
void LoadTableText(void* table, std::string_view xml, size_t& badCells, TableThreads threads = {}) {
    T& into = *static_cast<T*>(table);
    into.SetRows(
        LoadTableRows<typename T::RowType>(into.TableName(), xml, &badCells, nullptr, T::KeyColumns(), threads));
}
/// Empties a `T` held by a TableHolder.
template <class T>
void ClearTable(void* table) {
    static_cast<T*>(table)->SetRows({});
}
} // namespace table_detail

// The registry's functions for a table class: defined in one unit, declared wherever the class is.
#define DEFINE_TABLE_CLASS(Cls)                                                                \
    template table_detail::TableHolder table_detail::MakeTable<Cls>();                         \
    template void table_detail::LoadTableText<Cls>(void*, std::string_view, size_t&, TableThreads); \
    template void table_detail::ClearTable<Cls>(void*);
#define DECLARE_TABLE_CLASS(Cls)                                                                      \
    extern template table_detail::TableHolder table_detail::MakeTable<Cls>();                         \
    extern template void table_detail::LoadTableText<Cls>(void*, std::string_view, size_t&, TableThreads); \
    extern template void table_detail::ClearTable<Cls>(void*);
