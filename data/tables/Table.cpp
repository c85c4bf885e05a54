// The XML walk shared by every table: root `rows`, one `row` per data row, one child element per column.
#include "data/tables/Table.h"

#include <pugixml.hpp>

#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "data/values/CellWhiteSpace.h"
#include "engine/base/Log.h"

namespace table_detail {

namespace {
// How a cell's brackets fall short: 0 when they balance (or there are none).
enum class BracketFault { NONE, UNCLOSED, STRAY_CLOSE };

BracketFault CheckBrackets(std::string_view text) {
    // Most cells hold no bracket at all: two vectorised searches settle them.
    if (std::memchr(text.data(), '[', text.size()) == nullptr && std::memchr(text.data(), ']', text.size()) == nullptr)
        return BracketFault::NONE;
    size_t depth = 0;
    for (const char c : text) {
        if (c == '[') {
            ++depth;
        } else if (c == ']') {
            if (depth == 0) return BracketFault::STRAY_CLOSE;
            --depth;
        }
    }
    return depth == 0 ? BracketFault::NONE : BracketFault::UNCLOSED;
}

// Enough of a cell to find it; a huge cell must not make a huge log line.
std::string Quoted(std::string_view text) {
    constexpr size_t kQuoted = 80;
    std::string quoted = "'";
    quoted += text.substr(0, kQuoted);
    quoted += text.size() > kQuoted ? "...'" : "'";
    return quoted;
}

// Rows lacking a column, counted per column and reported once per table.
struct ColumnGaps {
    size_t rows = 0;
    size_t firstRow = 0;
    void Add(size_t row) {
        if (rows++ == 0) firstRow = row;
    }
};
} // namespace

void ReportDuplicateKey(std::string_view tableName, const std::string& key, size_t rowNumber) {
    engine::Log::Error("Table " + std::string(tableName) + ": duplicate key " + key + " at row " +
                       std::to_string(rowNumber) + "; the first row with this key is kept");
}

bool LoadRows(std::string_view tableName, std::string_view xml, const ColumnSink& sink, void* (*makeRow)(void*),
              void (*dropRow)(void*), void (*reserveRows)(void*, size_t), void* rows, size_t* badCells,
              std::span<const size_t> keyColumns) {
    const std::string table(tableName);
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        engine::Log::Error("Table " + table + ": not readable XML (" + result.description() + " at offset " +
                           std::to_string(result.offset) + "); the table is empty");
        return false;
    }
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "rows") {
        engine::Log::Error("Table " + table + ": root element is <" + root.name() + ">, not <rows>; the table is empty");
        return false;
    }

    std::unordered_map<std::string_view, size_t> byName;
    for (size_t c = 0; c < sink.count; ++c) byName.emplace(sink.name(c), c);
    // Columns usually stand in the same order in every row: remember the column of each child position.
    std::vector<const char*> lastName;
    std::vector<size_t> lastColumn;
    std::unordered_set<std::string> unknownReported;
    constexpr size_t kUnknown = static_cast<size_t>(-1);
    // The row number each column was last met in: a column not met in a kept row is missing from it.
    std::vector<size_t> metInRow(sink.count, 0);
    std::vector<ColumnGaps> missing(sink.count);
    std::vector<bool> isKey(sink.count, false);
    for (const size_t c : keyColumns)
        if (c < sink.count) isKey[c] = true;
    std::vector<ColumnGaps> emptyKeys(sink.count);

    // Rows are made in place; knowing their number first spares moving every row (and its strings) as the list grows.
    size_t rowElements = 0;
    for (pugi::xml_node rowNode = root.first_child(); rowNode; rowNode = rowNode.next_sibling())
        rowElements += rowNode.type() == pugi::node_element;
    reserveRows(rows, rowElements);

    size_t rowNumber = 0;
    std::string error;
    for (pugi::xml_node rowNode = root.first_child(); rowNode; rowNode = rowNode.next_sibling()) {
        if (rowNode.type() != pugi::node_element) continue;
        ++rowNumber;
        if (std::string_view(rowNode.name()) != "row") {
            engine::Log::Error("Table " + table + ": element <" + rowNode.name() + "> at row " +
                               std::to_string(rowNumber) + " is not <row>; skipped");
            continue;
        }
        void* row = makeRow(rows);
        bool rowOk = true;
        size_t position = 0;
        for (pugi::xml_node cell = rowNode.first_child(); cell; cell = cell.next_sibling()) {
            if (cell.type() != pugi::node_element) continue;
            const char* name = cell.name();
            size_t column = kUnknown;
            if (position < lastName.size() && std::strcmp(lastName[position], name) == 0) {
                column = lastColumn[position];
            } else {
                auto it = byName.find(name);
                column = it == byName.end() ? kUnknown : it->second;
                if (position >= lastName.size()) {
                    lastName.resize(position + 1);
                    lastColumn.resize(position + 1);
                }
                lastName[position] = name;
                lastColumn[position] = column;
            }
            ++position;
            if (column == kUnknown) {
                if (unknownReported.insert(name).second)
                    engine::Log::Warning("Table " + table + ": unknown column <" + name + "> ignored");
                continue;
            }
            metInRow[column] = rowNumber;
            const std::string_view text = cell.child_value();
            if (isKey[column] && TrimCellWhiteSpace(text).empty()) emptyKeys[column].Add(rowNumber);
            if (const BracketFault fault = CheckBrackets(text); fault != BracketFault::NONE)
                engine::Log::Warning("Table " + table + " row " + std::to_string(rowNumber) + " column " + name + ": " +
                                     Quoted(text) +
                                     (fault == BracketFault::UNCLOSED ? " leaves a bracket list unclosed"
                                                                      : " closes a bracket that was never opened") +
                                     "; read as far as it goes");
            error.clear();
            if (!sink.parse(column, text, row, &error)) {
                engine::Log::Error("Table " + table + " row " + std::to_string(rowNumber) + " column " + name + ": " +
                                   (error.empty() ? "cell does not parse" : error) + "; row skipped");
                if (badCells) ++*badCells;
                rowOk = false;
                break;
            }
        }
        if (!rowOk) {
            dropRow(rows);
            continue;
        }
        for (size_t c = 0; c < sink.count; ++c) {
            if (metInRow[c] == rowNumber) continue;
            missing[c].Add(rowNumber);
            if (isKey[c]) emptyKeys[c].Add(rowNumber);
        }
    }
    for (size_t c = 0; c < sink.count; ++c) {
        const std::string column(sink.name(c));
        if (missing[c].rows)
            engine::Log::Warning("Table " + table + ": column <" + column + "> missing from " +
                                 std::to_string(missing[c].rows) + " rows (first at row " +
                                 std::to_string(missing[c].firstRow) + "); those rows keep its default");
        if (emptyKeys[c].rows)
            engine::Log::Error("Table " + table + ": key column <" + column + "> empty in " +
                               std::to_string(emptyKeys[c].rows) + " rows (first at row " +
                               std::to_string(emptyKeys[c].firstRow) + "); those rows are keyed by its default");
    }
    return true;
}

} // namespace table_detail
