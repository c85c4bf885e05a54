// The XML walk shared by every table: root `rows`, one `row` per data row, one child element per column.
#include "data/tables/Table.h"

#include <pugixml.hpp>

#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Log.h"

namespace table_detail {

void ReportDuplicateKey(std::string_view tableName, const std::string& key, size_t rowNumber) {
    engine::Log::Error("Table " + std::string(tableName) + ": duplicate key " + key + " at row " +
                       std::to_string(rowNumber) + "; the first row with this key is kept");
}

bool LoadRows(std::string_view tableName, std::string_view xml, const ColumnSink& sink, void* (*makeRow)(void*),
              void (*dropRow)(void*), void* rows, size_t* badCells) {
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
            error.clear();
            if (!sink.parse(column, cell.child_value(), row, &error)) {
                engine::Log::Error("Table " + table + " row " + std::to_string(rowNumber) + " column " + name + ": " +
                                   (error.empty() ? "cell does not parse" : error) + "; row skipped");
                if (badCells) ++*badCells;
                rowOk = false;
                break;
            }
        }
        if (!rowOk) dropRow(rows);
    }
    return true;
}

} // namespace table_detail
