// The XML walk shared by every table: root `rows`, one `row` per data row, one child element per column.
#include "data/tables/Table.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "data/tables/TableLoadPool.h"
#include "data/tables/TableXml.h"
#include "data/values/CellWhiteSpace.h"
#include "engine/base/Log.h"

namespace table_detail {

namespace {
// How a cell's brackets fall short: 0 when they balance (or there are none).
enum class BracketFault { NONE, UNCLOSED, STRAY_CLOSE };

// Most cells hold no bracket at all. Cells are mostly a few bytes, so one pass the compiler can vectorise beats
// two library searches, whose calls cost more than the scan.
bool HoldsBracket(std::string_view text) {
    unsigned found = 0;
    for (const char c : text) found |= static_cast<unsigned>(c == '[') | static_cast<unsigned>(c == ']');
    return found != 0;
}

BracketFault CheckBrackets(std::string_view text) {
    if (!HoldsBracket(text)) return BracketFault::NONE;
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

// Whether the element name `name` is `expected`. Names are short: a loop here costs less than a library call, and
// it stops at the terminator of a shorter name, since no name holds a zero byte.
bool SameName(const char* name, std::string_view expected) {
    for (size_t i = 0; i < expected.size(); ++i)
        if (name[i] != expected[i]) return false;
    return name[expected.size()] == 0;
}

// Whether a cell holds nothing but white space. A cell whose first byte starts no white-space character is not
// blank, which settles nearly every key cell without the full trim.
bool IsBlank(std::string_view text) {
    if (text.empty()) return true;
    const auto first = static_cast<unsigned char>(text.front());
    if (first > 0x20 && first != 0xC2 && (first < 0xE1 || first > 0xE3)) return false;
    return TrimCellWhiteSpace(text).empty();
}

// Enough of a cell to find it; a huge cell must not make a huge log line.
std::string Quoted(std::string_view text) {
    constexpr size_t kQuoted = 80;
    std::string quoted = "'";
    quoted += text.substr(0, kQuoted);
    quoted += text.size() > kQuoted ? "...'" : "'";
    return quoted;
}

// A file this large is parsed in pieces when threads are to be had; below it a thread costs more than it saves.
constexpr size_t kSplitBytes = 128 * 1024;
constexpr size_t kMinPieceBytes = 64 * 1024;

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

size_t SkipXmlSpace(std::string_view xml, size_t at) {
    while (at < xml.size() && IsXmlSpace(xml[at])) ++at;
    return at;
}

// Whether `mark` ever follows a '<' in `xml` from `from` on. The mark bytes are rare, so a byte search for them
// beats walking every tag.
bool HoldsMarkup(std::string_view xml, size_t from, char mark) {
    const char* const begin = xml.data();
    const char* const end = begin + xml.size();
    for (const char* p = begin + from; p < end;) {
        const void* hit = std::memchr(p, mark, static_cast<size_t>(end - p));
        if (!hit) return false;
        const char* at = static_cast<const char*>(hit);
        if (at > begin && at[-1] == '<') return true;
        p = at + 1;
    }
    return false;
}

} // namespace

// Every '<' opens a tag once comments, CDATA, processing instructions and document
// types are ruled out (none may hold a '<' of markup then), so a "<row" followed by a space or '>' starts a row
// element. A cut that lands inside a nested row leaves a piece with an unclosed element, whose parse fails and
// sends the caller back to the whole file.
std::vector<std::string_view> CutAtRows(std::string_view xml, size_t parts) {
    if (std::memchr(xml.data(), 0, xml.size())) return {};
    if (HoldsMarkup(xml, 0, '!')) return {};
    // The prolog: an optional byte-order mark, an optional XML declaration, then a bare <rows> start tag.
    size_t at = xml.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    at = SkipXmlSpace(xml, at);
    if (xml.substr(at).starts_with("<?xml") && at + 5 < xml.size() && (IsXmlSpace(xml[at + 5]) || xml[at + 5] == '?')) {
        const size_t close = xml.find("?>", at + 5);
        if (close == std::string_view::npos) return {};
        at = SkipXmlSpace(xml, close + 2);
    }
    if (!xml.substr(at).starts_with("<rows")) return {};
    at = SkipXmlSpace(xml, at + 5);
    if (at >= xml.size() || xml[at] != '>') return {};
    const size_t bodyStart = at + 1;
    if (HoldsMarkup(xml, bodyStart, '?')) return {};
    // The prolog must read as the whole-file parse reads it.
    pugi::xml_document prolog;
    const std::string shell = std::string(xml.substr(0, bodyStart)) + "</rows>";
    if (!prolog.load_buffer(shell.data(), shell.size(), kTableParseOptions, pugi::encoding_utf8)) return {};
    // The epilogue: the root's end tag and nothing but white space after it.
    const size_t bodyEnd = xml.rfind("</rows");
    if (bodyEnd == std::string_view::npos || bodyEnd < bodyStart) return {};
    at = SkipXmlSpace(xml, bodyEnd + 6);
    if (at >= xml.size() || xml[at] != '>' || SkipXmlSpace(xml, at + 1) != xml.size()) return {};

    const size_t bodySize = bodyEnd - bodyStart;
    parts = std::min(parts, bodySize / kMinPieceBytes);
    if (parts < 2) return {};
    std::vector<std::string_view> pieces;
    size_t pieceStart = bodyStart;
    for (size_t p = 1; p < parts; ++p) {
        size_t cut = std::max(bodyStart + bodySize * p / parts, pieceStart + 1);
        for (;; ++cut) {
            cut = xml.find("<row", cut);
            if (cut == std::string_view::npos || cut >= bodyEnd) break;
            const char next = xml[cut + 4];
            if (IsXmlSpace(next) || next == '>' || next == '/') break;
        }
        if (cut == std::string_view::npos || cut >= bodyEnd) break;
        pieces.push_back(xml.substr(pieceStart, cut - pieceStart));
        pieceStart = cut;
    }
    pieces.push_back(xml.substr(pieceStart, bodyEnd - pieceStart));
    if (pieces.size() < 2) return {};
    return pieces;
}

namespace {

// Parses each piece into its own document: on a registry's kept threads and this one, or else the first on this
// thread and the rest on threads of their own (or on this one when no thread is to be had). False when any piece does not parse.
bool ParsePieces(std::span<const std::string_view> pieces, std::vector<std::unique_ptr<pugi::xml_document>>& docs,
                 TableLoadPool* pool) {
    docs.clear();
    for (size_t i = 0; i < pieces.size(); ++i) docs.push_back(std::make_unique<pugi::xml_document>());
    std::vector<char> parsed(pieces.size(), 0);
    auto parse = [&](size_t i) {
        parsed[i] = static_cast<bool>(docs[i]->load_buffer(pieces[i].data(), pieces[i].size(),
                                                           kTableParseOptions | pugi::parse_fragment,
                                                           pugi::encoding_utf8));
    };
    if (pool) {
        pool->RunEach(pieces.size(), parse);
    } else {
        std::vector<std::thread> helpers;
        size_t started = 1;
        try {
            for (; started < pieces.size(); ++started) helpers.emplace_back(parse, started);
        } catch (const std::system_error&) {
            // No more threads: the rest are parsed here.
        }
        parse(0);
        for (size_t i = started; i < pieces.size(); ++i) parse(i);
        for (std::thread& helper : helpers) helper.join();
    }
    for (const char ok : parsed)
        if (!ok) return false;
    return true;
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

bool LoadRows(std::string_view tableName, std::string_view xml, std::span<const RowField> columns,
              void* (*makeRow)(void*), void (*dropRow)(void*), void (*reserveRows)(void*, size_t), void* rows,
              size_t* badCells, std::span<const size_t> keyColumns, TableThreads threads) {
    const std::string table(tableName);
    // A large file is cut at row boundaries and its pieces parsed side by side; the walk below reads their rows in
    // file order, so rows, reports and row numbers are those of the whole file. Any doubt about the cut, or a
    // piece that does not parse, sends the load to the whole-file parse, which reports as it always does.
    std::vector<std::unique_ptr<pugi::xml_document>> pieceDocs;
    if (threads.count > 1 && xml.size() >= kSplitBytes) {
        const std::vector<std::string_view> pieces = CutAtRows(xml, threads.count);
        if (pieces.empty() || !ParsePieces(pieces, pieceDocs, threads.pool)) pieceDocs.clear();
    }
    pugi::xml_document doc;
    pugi::xml_node firstRow;
    if (!pieceDocs.empty()) {
        firstRow = pieceDocs.front()->first_child();
    } else {
    // A cell's text is kept in the cell element itself rather than in a text node of its own: the walk reads one
    // text per cell, and the parse makes one node fewer per cell. A text after a cell's first child element still
    // gets a node, so what a cell reads (its first text) is the same either way.
        const pugi::xml_parse_result result =
            doc.load_buffer(xml.data(), xml.size(), kTableParseOptions, pugi::encoding_utf8);
        if (!result) {
            engine::Log::Error("Table " + table + ": not readable XML (" + result.description() + " at offset " +
                               std::to_string(result.offset) + "); the table is empty");
            return false;
        }
        const pugi::xml_node root = doc.document_element();
        if (std::string_view(root.name()) != "rows") {
            engine::Log::Error("Table " + table + ": root element is <" + root.name() +
                               ">, not <rows>; the table is empty");
            return false;
        }
        firstRow = root.first_child();
    }

    const size_t columnCount = columns.size();
    std::unordered_map<std::string_view, size_t> byName;
    for (size_t c = 0; c < columnCount; ++c) byName.emplace(columns[c].Name, c);
    // Columns usually stand in the same order in every row: remember the name and column of each child position.
    std::vector<std::string_view> lastName;
    std::vector<size_t> lastColumn;
    std::unordered_set<std::string> unknownReported;
    constexpr size_t kUnknown = static_cast<size_t>(-1);
    // The row number each column was last met in: a column not met in a kept row is missing from it.
    std::vector<size_t> metInRow(columnCount, 0);
    std::vector<ColumnGaps> missing(columnCount);
    std::vector<char> isKey(columnCount, 0);
    for (const size_t c : keyColumns)
        if (c < columnCount) isKey[c] = 1;
    std::vector<ColumnGaps> emptyKeys(columnCount);

    // The walk asks a node only for its name: under the parse flags used here the only nodes beside elements are
    // text and CDATA nodes, which have no name, and a null node has none either; each accessor is a call into the
    // library.
    // The row elements are gathered first: knowing their number spares moving every row (and its strings) as the
    // list grows, and the rows pass walks no sibling twice.
    std::vector<std::pair<pugi::xml_node, const char*>> rowNodes;
    for (size_t piece = 0;;) {
        for (pugi::xml_node rowNode = firstRow;; rowNode = rowNode.next_sibling()) {
            const char* rowName = rowNode.name();
            if (*rowName != 0) {
                rowNodes.emplace_back(rowNode, rowName);
            } else if (!rowNode) {
                break;
            }
        }
        if (++piece >= pieceDocs.size()) break;
        firstRow = pieceDocs[piece]->first_child();
    }
    reserveRows(rows, rowNodes.size());

    size_t rowNumber = 0;
    std::string error;
    for (const auto& [rowNode, rowName] : rowNodes) {
        ++rowNumber;
        if (!SameName(rowName, "row")) {
            engine::Log::Error("Table " + table + ": element <" + rowName + "> at row " + std::to_string(rowNumber) +
                               " is not <row>; skipped");
            if (badCells) ++*badCells;
            continue;
        }
        void* row = makeRow(rows);
        bool rowOk = true;
        size_t position = 0;
        for (pugi::xml_node cell = rowNode.first_child();; cell = cell.next_sibling()) {
            const char* name = cell.name();
            if (*name == 0) {
                if (!cell) break;
                continue; // text beside the cells
            }
            size_t column = kUnknown;
            if (position < lastName.size() && SameName(name, lastName[position])) {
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
            if (isKey[column] && IsBlank(text)) emptyKeys[column].Add(rowNumber);
            if (const BracketFault fault = CheckBrackets(text); fault != BracketFault::NONE)
                engine::Log::Warning("Table " + table + " row " + std::to_string(rowNumber) + " column " + name + ": " +
                                     Quoted(text) +
                                     (fault == BracketFault::UNCLOSED ? " leaves a bracket list unclosed"
                                                                      : " closes a bracket that was never opened") +
                                     "; read as far as it goes");
            error.clear();
            if (!columns[column].Parse(text, row, &error)) {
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
        for (size_t c = 0; c < columnCount; ++c) {
            if (metInRow[c] == rowNumber) continue;
            missing[c].Add(rowNumber);
            if (isKey[c]) emptyKeys[c].Add(rowNumber);
        }
    }
    for (size_t c = 0; c < columnCount; ++c) {
        const std::string column(columns[c].Name);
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
