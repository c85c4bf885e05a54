// The workbook-to-XML table converter: sheet and column rules, then one atomically saved file per table.
#include "tools/converter/DataParser.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/files/Utf8.h"
#include "engine/files/XmlWriter.h"

namespace XmlConverter {

namespace {

// The characters a "\s" of the table rules stands for (the regular-expression class, Unicode separators
// included).
bool IsWhitespace(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == 0x85 || c == 0xA0 ||
           c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Copies the text one code point at a time and leaves out the whitespace, so "Item Id" becomes
// "ItemId". Bytes that do not decode are kept as they are.
std::string RemoveWhitespace(std::string_view text) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = at;
        // DecodeUtf8 moves `at` past what it read, and the loop needs that step to end; `start`
        // remembers where the piece to copy begins.
        const auto c = engine::filetext::DecodeUtf8(text, at);
        if (c && IsWhitespace(*c)) continue;
        out.append(text.substr(start, at - start));
    }
    return out;
}

// The whole text must be a single whitespace code point: a three-byte U+3000 counts, two spaces do
// not.
bool IsSingleWhitespace(std::string_view text) {
    if (text.empty()) return false;
    std::size_t at = 0;
    const auto c = engine::filetext::DecodeUtf8(text, at);
    return c && at == text.size() && IsWhitespace(*c);
}

// A cell's value as a table file holds it: commented-out cells and a lone blank count as empty.
std::string_view ExportedValue(std::string_view cell) {
    // IsValidCellData is true for a commented-out cell, so "!old" and " " both export as empty,
    // while two blanks are kept.
    if (DataParser::IsValidCellData(cell) || IsSingleWhitespace(cell)) return {};
    return cell;
}

std::string InSheet(const std::string& message, const std::string& sheet) {
    return message + " (sheet: " + sheet + ")";
}

} // namespace

// The subscriber list starts empty rather than null, because adding, removing and raising all
// dereference it without a check.
DataParser::DataParser(std::filesystem::path path)
    : _appendText(std::make_shared<const Subscribers>()), _outputPath(std::move(path)) {}

DataParser::~DataParser() { Close(); }

// Copy-on-write: a published list is never changed, only replaced by a longer copy, so a Raise on
// another thread can go on reading the old one.
int DataParser::AddAppendText(AppendNotifyText handler) {
    const int id = _nextSubscriber.fetch_add(1);
    auto current = _appendText.load();
    for (;;) {
        auto next = std::make_shared<Subscribers>(*current);
        // The handler is copied, not moved, because a failed exchange runs this line again.
        next->emplace_back(id, handler);
        // A failed exchange loads the newest list into `current`, so the next round builds on the
        // other thread's change instead of losing it.
        if (_appendText.compare_exchange_weak(current, std::shared_ptr<const Subscribers>(std::move(next)))) break;
    }
    return id;
}

// Publishes a copy without the entry; an unknown id changes nothing. A Raise that has already
// taken its list can still call the removed handler.
void DataParser::RemoveAppendText(int id) {
    auto current = _appendText.load();
    for (;;) {
        auto next = std::make_shared<Subscribers>();
        for (const auto& entry : *current) {
            if (entry.first != id) next->push_back(entry);
        }
        if (_appendText.compare_exchange_weak(current, std::shared_ptr<const Subscribers>(std::move(next)))) break;
    }
}

void DataParser::Raise(const std::string& text) const {
    // Holding the snapshot keeps the list alive while handlers run, so a handler may subscribe or
    // unsubscribe; the change shows from the next message on.
    const auto subscribers = _appendText.load();
    for (const auto& [id, handler] : *subscribers) {
        if (handler) handler(text);
    }
}

bool DataParser::IsValidTableName(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const auto c = engine::filetext::DecodeUtf8(text, at);
        // The range is the precomposed Hangul syllables; one of them anywhere in the name is
        // enough.
        if (c && *c >= 0xAC00 && *c <= 0xD7A3) return true;
    }
    return false;
}

bool DataParser::IsValidCellData(std::string_view text) { return text.starts_with('!'); }

// Note the sense: true means "skip this column". "Id" and "_id" give false; "1st", " Id" and an
// empty text give true.
bool DataParser::IsValidCategory(std::string_view text) {
    if (text.empty()) return true;
    const char c = text.front();
    return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_');
}

// The name is joined to the output folder, so separators, a drive colon and the dot names are
// refused: they could lead out of that folder.
bool DataParser::IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name) {
        if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
    }
    return true;
}

// The old workbook is dropped first and the members are set only after a successful read, so a
// failed call leaves none open. The column map is untouched until DataParse. Failure is reported
// by exception; the return value is true whenever there is one.
bool DataParser::Open(const std::filesystem::path& filePath) {
    Close();
    {
        // Probing first lets a file that cannot be opened be reported with the system's reason,
        // ahead of the extension check. The block closes the probe before the real read.
        std::ifstream probe(filePath, std::ios::binary);
        if (!probe) throw DataParserError("cannot open " + filePath.string() + ": " + std::strerror(errno));
    }
    if (!engine::WorkbookFormatOf(filePath)) {
        throw DataParserError(filePath.string() + ": the extension '" + filePath.extension().string() +
                              "' is not a workbook format (.xls or .xlsx)");
    }
    auto workbook = engine::ReadWorkbook(filePath);
    if (!workbook) throw DataParserError(workbook.Error());
    _stream = filePath;
    _excelReader = std::move(workbook.Value());
    return true;
}

void DataParser::DataParse() {
    if (!_excelReader) throw DataParserError("no workbook is open");
    ClearSheet();
    for (const auto& sheet : _excelReader->sheets) {
        if (IsValidTableName(sheet.name)) continue;
        // With the name row at index 2, a sheet of fewer than three rows is skipped without an
        // error.
        if (sheet.RowCount() < static_cast<std::size_t>(_startParameterIndex) + 1) continue;
        std::vector<Category> columns;
        const auto& names = sheet.rows[_startParameterIndex];
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string_view text = names[i];
            if (IsValidCellData(text) || text.empty() || IsValidCategory(text)) continue;
            // The index is the position in the sheet, not in the list: "Id", "!Note", "Name" give
            // columns 0 and 2, which WriteSheet needs to find the cells.
            columns.push_back(Category{RemoveWhitespace(text), static_cast<int>(i)});
        }
        if (columns.empty()) {
            // The columns of earlier sheets go too, so a failed parse leaves an empty map rather
            // than a partial one.
            ClearSheet();
            throw DataParserError("Parameter 를 받아올 수 없습니다. " + sheet.name + " 을 확인하세요.");
        }
        _categoryDictionary.emplace_back(sheet.name, std::move(columns));
    }
}

void DataParser::WriteSheet(const engine::WorkbookSheet& sheet, const std::vector<Category>& columns) const {
    engine::XmlWriter writer;
    if (auto ok = writer.StartElement("rows"); !ok) throw DataParserError(ok.Error());
    std::vector<std::string_view> values(columns.size());
    // Starts at index 3, the row after the names. A sheet without such rows still gets a file
    // holding an empty root.
    for (std::size_t row = _startParameterIndex + 1; row < sheet.RowCount(); ++row) {
        bool any = false;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // Each slot is overwritten for every row, so nothing carries over from the row before.
            values[i] = ExportedValue(sheet.Cell(row, static_cast<std::size_t>(columns[i].Index)));
            any = any || !values[i].empty();
        }
        // A row whose exported cells are all blank or commented out is dropped; one filled cell is
        // enough to write all columns, the empty ones included.
        if (!any) continue;
        if (auto ok = writer.StartElement("row"); !ok) throw DataParserError(ok.Error());
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (auto ok = writer.Element(columns[i].CategoryName, values[i]); !ok) {
                // Adds one to turn the zero-based index into the row number a spreadsheet shows:
                // index 3 is reported as row 4.
                throw DataParserError(ok.Error() + " in row " + std::to_string(row + 1) + ", column " +
                                      columns[i].CategoryName);
            }
        }
        writer.EndElement();
    }
    writer.EndElement();
    const std::filesystem::path file = _outputPath / (sheet.name + ".xml");
    if (auto saved = writer.Save(file); !saved) throw DataParserError(saved.Error());
}

void DataParser::ConvertXml() {
    std::string current;
    try {
        if (!_excelReader) throw DataParserError("no workbook is open");
        // Every file name and column name is checked before the first file is written, so a bad sheet leaves
        // no half-converted set of tables behind.
        for (const auto& [name, columns] : _categoryDictionary) {
            // A copy, not a reference: the handler below clears the map before it uses the name in
            // its message.
            current = name;
            if (columns.empty()) continue;
            if (!IsPlainFileName(name)) {
                throw DataParserError("the sheet name cannot be a file name: it must not be empty, \".\" or \"..\" "
                                      "nor hold '/', '\\' or ':'");
            }
            for (const auto& column : columns) {
                if (!engine::IsXmlName(column.CategoryName)) {
                    throw DataParserError("the column name '" + column.CategoryName +
                                          "' is not a valid XML element name");
                }
            }
        }
        for (const auto& [name, columns] : _categoryDictionary) {
            current = name;
            if (columns.empty()) continue;
            const engine::WorkbookSheet* sheet = nullptr;
            for (const auto& s : _excelReader->sheets) {
                if (s.name == name) {
                    sheet = &s;
                    break;
                }
            }
            if (sheet == nullptr) throw DataParserError("the workbook has no such sheet");
            WriteSheet(*sheet, columns);
            Raise("Convert " + name + " complete !");
        }
    } catch (const std::exception& error) {
        // Any standard exception lands here, one thrown by a progress subscriber included.
        // Workbook and map are released before the rethrow, so another attempt has to begin with
        // Open.
        Close();
        ClearSheet();
        throw DataParserError(InSheet(error.what(), current));
    }
    Close();
    ClearSheet();
    // Runs outside the try block, after the workbook is released, so an exception from the hook
    // reaches the caller unchanged.
    if (_openFolder) _openFolder(_outputPath);
}

void DataParser::Close() {
    _excelReader.reset();
    _stream.clear();
}

void DataParser::ClearSheet() { _categoryDictionary.clear(); }

} // namespace XmlConverter
