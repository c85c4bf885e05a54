// Turns the table sheets of a designers' workbook into one XML table file per sheet.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/files/WorkbookReader.h"
#include "tools/converter/Category.h"

namespace XmlConverter {

/// The converter's one error kind: what went wrong, naming the file or sheet at fault.
class DataParserError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads a workbook and writes each table sheet to "<output>/<sheet>.xml": root "rows", one "row" per data row,
/// one child per column named after the column. Rows 1-2 are notes, row 3 names the columns, data from row 4.
/// Call order: construct, subscribe to AppendText, Open, DataParse, ConvertXml.
class DataParser {
public:
    /// A progress message subscriber.
    using AppendNotifyText = std::function<void(const std::string& text)>;
    /// Shows the output folder to the person converting; the command line leaves it a no-op.
    using OpenFolderHook = std::function<void(const std::filesystem::path& folder)>;
    /// The sheets in workbook order, each with its exported columns.
    using CategoryMap = std::vector<std::pair<std::string, std::vector<Category>>>;

    explicit DataParser(std::filesystem::path path);
    ~DataParser();
    DataParser(const DataParser&) = delete;
    DataParser& operator=(const DataParser&) = delete;

    /// The folder the XML files go to.
    const std::filesystem::path& OutputPath() const { return _outputPath; }

    /// Subscribes to progress messages; returns the id for RemoveAppendText. Safe from any thread.
    int AddAppendText(AppendNotifyText handler);
    void RemoveAppendText(int id);
    /// Replaces the step that shows the output folder after a successful conversion.
    void SetOpenFolderHook(OpenFolderHook hook) { _openFolder = std::move(hook); }

    /// Opens and reads a workbook (".xls" or ".xlsx", letter case included). Throws DataParserError when the
    /// file cannot be read or its extension names no workbook format.
    bool Open(const std::filesystem::path& filePath);
    /// Finds each table sheet's columns. Throws DataParserError for a table sheet with no column name.
    void DataParse();
    /// Writes one XML file per parsed sheet, announcing each after it is saved; then closes the workbook,
    /// empties the map and, on success only, shows the output folder. Throws DataParserError naming the sheet.
    void ConvertXml();
    /// Lets go of the open workbook.
    void Close();
    /// Empties the map of sheets and columns.
    void ClearSheet();
    /// The sheets and columns DataParse found.
    const CategoryMap& Categories() const { return _categoryDictionary; }

    /// True when a sheet name holds a Hangul syllable: such a sheet holds notes, not a table.
    static bool IsValidTableName(std::string_view text);
    /// True when a cell starts with "!": commented out.
    static bool IsValidCellData(std::string_view text);
    /// True when a name does not start with an ASCII letter or "_", so it names no column.
    static bool IsValidCategory(std::string_view text);
    /// True when a sheet name can be used as a file name inside the output folder.
    static bool IsPlainFileName(std::string_view name);

private:
    using Subscribers = std::vector<std::pair<int, AppendNotifyText>>;

    void Raise(const std::string& text) const;
    void WriteSheet(const engine::WorkbookSheet& sheet, const std::vector<Category>& columns) const;

    std::atomic<std::shared_ptr<const Subscribers>> _appendText;
    std::atomic<int> _nextSubscriber{1};
    CategoryMap _categoryDictionary;
    std::filesystem::path _stream;                  // the open workbook file
    std::optional<engine::Workbook> _excelReader;   // what was read from it
    std::string _filePath;
    std::filesystem::path _outputPath;
    OpenFolderHook _openFolder;
    static constexpr int _startParameterIndex = 2;
};

} // namespace XmlConverter
