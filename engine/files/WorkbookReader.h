// Reads spreadsheet workbooks (.xlsx through libzip and pugixml, .xls through FreeXL) into sheets of cell texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"

namespace engine {

/// The two workbook file kinds.
enum class WorkbookFormat { XLS = 0, XLSX = 1 };

/// The format an extension names, compared exactly (".xls", ".xlsx"); nullopt for any other.
std::optional<WorkbookFormat> WorkbookFormatOf(const std::filesystem::path& path);

/// Bounds on a workbook from outside; a workbook past one is refused with a message, not half read.
struct WorkbookLimits {
    std::uint64_t maxFileBytes = std::uint64_t{256} << 20;  ///< the workbook file itself
    std::uint64_t maxPartBytes = std::uint64_t{64} << 20;   ///< one uncompressed XML part of an .xlsx
    std::size_t maxSheets = 1024;
    std::size_t maxRows = 1048576;     ///< Excel's own row limit
    std::size_t maxColumns = 16384;    ///< Excel's own column limit
    std::size_t maxCells = std::size_t{1} << 22;  ///< cell slots held for one workbook, empty ones included
    double maxXlsSeconds = 120;  ///< how long the .xls reader may take before it is stopped
};

/// One sheet: its name and its rows of cell texts, up to the last cell that holds a value.
/// A cell's text is what the cell shows as a value: text as written, numbers in their shortest exact form
/// (see WorkbookNumberText), booleans "True"/"False", error codes such as "#DIV/0!", dates "YYYY-MM-DD",
/// date-times "YYYY-MM-DD HH:MM:SS", times "HH:MM:SS". Formula cells give their stored result.
struct WorkbookSheet {
    std::string name;
    std::vector<std::vector<std::string>> rows;

    std::size_t RowCount() const { return rows.size(); }
    /// The text at a zero-based row and column; empty outside the stored cells.
    std::string_view Cell(std::size_t row, std::size_t column) const;
};

/// Sheets in workbook order (worksheets only: chart sheets hold no cells).
struct Workbook {
    std::vector<WorkbookSheet> sheets;
};

/// Reads a workbook file of the format its extension names.
Result<Workbook> ReadWorkbook(const std::filesystem::path& path, const WorkbookLimits& limits = {});
/// Reads an .xlsx workbook held in memory.
Result<Workbook> ReadXlsx(std::span<const std::byte> bytes, const WorkbookLimits& limits = {});
/// Reads an .xlsx workbook file.
Result<Workbook> ReadXlsxFile(const std::filesystem::path& path, const WorkbookLimits& limits = {});
/// Reads a legacy .xls (BIFF) workbook file. FreeXL runs in a child process: a file that makes it crash is an
/// error for that file and cannot take the caller down with it.
Result<Workbook> ReadXls(const std::filesystem::path& path, const WorkbookLimits& limits = {});

/// The text of a number cell: the shortest digits that read back as the same double, in fixed notation for
/// exponents from -4 to 14 ("3", "0.25", "0.0001", "2147483648") and as "1.5E+15" / "1E-05" beyond.
std::string WorkbookNumberText(double value);

} // namespace engine
