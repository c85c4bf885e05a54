// What a table load tells the developer about a damaged file: missing columns, empty keys, brackets that do not
// balance and duplicate keys, each in one log line at load, with the rows handled as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tables/CostumeTables.h"
#include "data/tables/EquipmentTables.h"
#include "data/tables/TableManager.h"
#include "tests/support/LogCapture.h"

namespace {

// Wraps the strings unescaped, in order; the string at index n is what the log calls row n + 1.
std::string Rows(const std::vector<std::string>& rows) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><rows>";
    for (const auto& r : rows) xml += "<row>" + r + "</row>";
    return xml + "</rows>";
}

// Builds the cells of one row. With withGrade false the <grade> element is left out altogether,
// which is reported as a missing column, unlike a cell that is present but empty. The key is taken
// as text so that a case can pass blanks.
std::string Row(const std::string& idx, const std::string& reward, bool withGrade = true) {
    return "<idx>" + idx + "</idx>" + (withGrade ? "<grade>1</grade>" : "") + "<reward>" + reward +
           "</reward><ratio>5</ratio>";
}

// An empty lines list is a demand too: the log must then stay silent. keptRows counts the rows in
// Infos, not the distinct keys.
struct ReportCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::string> lines; ///< each must appear in the log
    size_t keptRows;
};

class TableLoadReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(TableLoadReport, LogsOneLineAndKeepsTheRows) {
    const ReportCase& c = GetParam();
    LogCapture log;
    CostumeMixRewardTable table;
    size_t badCells = 0;
    // No lookup by key follows, so the expected lines, the duplicate key included, have to come
    // from the load itself.
    table_detail::LoadTableText<CostumeMixRewardTable>(&table, Rows(c.rows), badCells);
    for (const std::string& line : c.lines) EXPECT_TRUE(log.Contains(line)) << line;
    EXPECT_EQ(table.Infos.size(), c.keptRows);
    // The message calls front() on the log, which is evaluated just when the check fails and a
    // line therefore exists.
    if (c.lines.empty()) {
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    }
}

// Rows missing the same column share one line with a count and the first row: rows 2 and 3 give "2
// rows (first at row 2)". An absent key column yields two lines, one for the empty key and one for
// the missing column. Unbalanced brackets do not always drop the row: "[GOLD,100][ITEM," is kept,
// "[[[[" and "DIAMOND,10]" are not. Both rows of a duplicate key stay in Infos.
INSTANTIATE_TEST_SUITE_P(
    Damage, TableLoadReport,
    ::testing::Values(
        ReportCase{"Clean", {Row("1", "[GOLD,100]"), Row("2", "[ITEM,1001,2]")}, {}, 2},
        ReportCase{"ColumnMissingFromSomeRows",
                   {Row("1", "[GOLD,100]"), Row("2", "[GOLD,1]", false), Row("3", "[GOLD,1]", false)},
                   {"Table CostumeMixReward: column <grade> missing from 2 rows (first at row 2); those rows keep its "
                    "default"},
                   3},
        ReportCase{"EmptyKeyCell",
                   {Row("1", "[GOLD,100]"), Row(" ", "[GOLD,1]")},
                   {"Table CostumeMixReward: key column <idx> empty in 1 rows (first at row 2)"},
                   2},
        // Spaces that XML keeps (no-break, ideographic) still leave a key cell blank.
        ReportCase{"KeyCellOfWideSpaces",
                   {Row("1", "[GOLD,100]"), Row("\u00A0\u3000", "[GOLD,1]")},
                   {"Table CostumeMixReward: key column <idx> empty in 1 rows (first at row 2)"},
                   2},
        ReportCase{"KeyColumnAbsent",
                   {"<grade>1</grade><reward>[GOLD,1]</reward><ratio>5</ratio>"},
                   {"Table CostumeMixReward: key column <idx> empty in 1 rows (first at row 1)",
                    "Table CostumeMixReward: column <idx> missing from 1 rows (first at row 1)"},
                   1},
        ReportCase{"UnclosedList",
                   {Row("1", "[GOLD,100]"), Row("2", "[GOLD,100][ITEM,")},
                   {"Table CostumeMixReward row 2 column reward: '[GOLD,100][ITEM,' leaves a bracket list unclosed"},
                   2},
        ReportCase{"OnlyOpeningBrackets",
                   {Row("1", "[[[[")},
                   {"Table CostumeMixReward row 1 column reward: '[[[[' leaves a bracket list unclosed"},
                   0},
        ReportCase{"ClosingWithoutOpening",
                   {Row("1", "DIAMOND,10]")},
                   {"Table CostumeMixReward row 1 column reward: 'DIAMOND,10]' closes a bracket that was never opened"},
                   0},
        ReportCase{"DuplicateKeyAtLoadWithoutALookup",
                   {Row("7", "[GOLD,1]"), Row("7", "[GOLD,2]")},
                   {"Table CostumeMixReward: duplicate key 7 at row 2; the first row with this key is kept"},
                   2}),
    [](const auto& info) { return std::string(info.param.name); });

// A table keyed by two columns reports either key left empty.
TEST(TableLoadReportTwoKeys, EitherKeyColumnEmptyIsReported) {
    LogCapture log;
    EquipEnhanceRatioTable table;
    size_t badCells = 0;
    // The grade is filled and the level is present but empty, so the report must name <level>
    // alone.
    table_detail::LoadTableText<EquipEnhanceRatioTable>(&table, Rows({"<grade>1</grade><level></level>"}), badCells);
    EXPECT_TRUE(log.Contains("Table EquipEnhanceRatio: key column <level> empty in 1 rows (first at row 1)"));
    EXPECT_FALSE(log.Contains("key column <grade>"));
}

// A huge cell with bad brackets is quoted in part: the log line stays short.
TEST(TableLoadReportLongCell, QuotesOnlyTheStartOfTheCell) {
    LogCapture log;
    CostumeMixRewardTable table;
    size_t badCells = 0;
    // The cell is 1 << 20, or 1048576, opening brackets, so quoting it whole would exceed the
    // limit of 400 characters many times over.
    table_detail::LoadTableText<CostumeMixRewardTable>(&table, Rows({Row("1", std::string(1 << 20, '['))}), badCells);
    // Without this check an empty log would let the loop below pass without testing anything.
    ASSERT_FALSE(log.lines.empty());
    for (const std::string& line : log.lines) EXPECT_LT(line.size(), 400u);
}

} // namespace
