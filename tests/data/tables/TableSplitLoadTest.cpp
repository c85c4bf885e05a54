// A large table file parsed in pieces on several threads: the rows, bad-cell count and log lines of the whole-file
// parse, and a whole-file parse wherever the cut at row boundaries could read the file differently.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "data/tables/CostumeTables.h"
#include "data/tables/TableLoadPool.h"
#include "data/tables/TableManager.h"
#include "tests/support/LogCapture.h"

namespace {

constexpr std::string_view kProlog = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rows>\n";

// `count` rows of the costume mix reward table, with a bad key cell, an unknown column, a missing column and a
// stray bracket spread through them so every kind of report comes from rows in different pieces.
std::string GeneratedRows(size_t count) {
    std::string xml;
    for (size_t i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        xml += "  <row><idx>" + (i % 1777 == 0 ? std::string("x") : n) + "</idx>";
        if (i % 2333 != 0) xml += "<grade>" + std::to_string(i % 7) + "</grade>";
        xml += "<reward>[ITEM," + n + (i % 3001 == 0 ? ",1]]" : ",1]") + "</reward><ratio>" + std::to_string(i % 100) +
               "</ratio>";
        if (i % 2999 == 0) xml += "<colour>red</colour>";
        xml += "</row>\n";
    }
    return xml;
}

std::string Table(std::string_view prolog, std::string_view body, std::string_view epilogue = "</rows>\n") {
    return std::string(prolog) + std::string(body) + std::string(epilogue);
}

struct SplitLoad {
    std::vector<CostumeMixRewardTable::RowType> rows;
    size_t badCells = 0;
    std::vector<std::string> log;
};

SplitLoad LoadOn(const std::string& xml, TableThreads threads) {
    LogCapture log;
    CostumeMixRewardTable table;
    SplitLoad load;
    table_detail::LoadTableText<CostumeMixRewardTable>(&table, xml, load.badCells, threads);
    load.rows = table.Infos;
    load.log = log.lines;
    return load;
}

void ExpectSameLoad(const SplitLoad& whole, const SplitLoad& split) {
    ASSERT_EQ(whole.rows.size(), split.rows.size());
    for (size_t i = 0; i < whole.rows.size(); ++i) EXPECT_TRUE(whole.rows[i] == split.rows[i]) << "row " << i + 1;
    EXPECT_EQ(whole.badCells, split.badCells);
    EXPECT_EQ(whole.log, split.log);
}

TEST(TableSplitLoad, LargeTableLoadsInPiecesAsFromTheWholeFile) {
    const std::string xml = Table(kProlog, GeneratedRows(12000));
    const std::vector<std::string_view> pieces = table_detail::CutAtRows(xml, 4);
    ASSERT_EQ(pieces.size(), 4u) << "the file was not cut, so the pieces were never tried";
    // The pieces cover the rows end to end, each opening at a row.
    EXPECT_EQ(pieces.front().data(), xml.data() + xml.find("<rows>") + 6);
    for (size_t i = 1; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i - 1].data() + pieces[i - 1].size(), pieces[i].data());
        EXPECT_TRUE(pieces[i].starts_with("<row>")) << pieces[i].substr(0, 20);
    }
    EXPECT_EQ(std::string_view(pieces.back().data() + pieces.back().size()), "</rows>\n");

    const SplitLoad whole = LoadOn(xml, 1);
    ASSERT_GT(whole.rows.size(), 11000u);
    ASSERT_EQ(whole.badCells, 6u);
    ASSERT_GE(whole.log.size(), 10u);
    ExpectSameLoad(whole, LoadOn(xml, 4));
    ExpectSameLoad(whole, LoadOn(xml, 3));
    // On a registry's kept threads, twice over the same ones.
    TableLoadPool kept(3);
    ExpectSameLoad(whole, LoadOn(xml, TableThreads{4, &kept}));
    ExpectSameLoad(whole, LoadOn(xml, TableThreads{4, &kept}));
}

struct CutHazard {
    const char* name;
    std::string xml;
    bool cut; ///< whether the file may be cut at all (a cut that cannot be trusted must not be made)
};

class TableSplitHazard : public ::testing::TestWithParam<CutHazard> {};

TEST_P(TableSplitHazard, GivesTheWholeFileResult) {
    const CutHazard& c = GetParam();
    EXPECT_EQ(!table_detail::CutAtRows(c.xml, 4).empty(), c.cut);
    ExpectSameLoad(LoadOn(c.xml, 1), LoadOn(c.xml, 4));
}

std::string RowsAround(std::string_view middle) {
    return Table(kProlog, GeneratedRows(3000) + std::string(middle) + GeneratedRows(3000));
}

INSTANTIATE_TEST_SUITE_P(
    Hazards, TableSplitHazard,
    ::testing::Values(
        // A commented-out row would be cut into and read as a row.
        CutHazard{"CommentHoldingARow", RowsAround("<!-- <row><idx>1</idx></row>\n<row><idx>2</idx></row> -->\n"), false},
        CutHazard{"CdataHoldingARow",
                  RowsAround("<row><idx>9</idx><reward><![CDATA[<row><idx>1</idx></row>]]></reward></row>\n"), false},
        CutHazard{"ProcessingInstruction", RowsAround("<?pi <row> ?>\n"), false},
        CutHazard{"Doctype", Table("<?xml version=\"1.0\"?>\n<!DOCTYPE rows [<!ENTITY g \"7\">]>\n<rows>\n",
                                   GeneratedRows(6000) + "<row><idx>1</idx><grade>&g;</grade></row>\n"),
                  false},
        CutHazard{"RootWithAttributes", Table("<rows kind=\"a\">\n", GeneratedRows(6000)), false},
        CutHazard{"OtherRoot", Table("<table>\n", GeneratedRows(6000), "</table>\n"), false},
        CutHazard{"TextAfterTheRoot", Table(kProlog, GeneratedRows(6000), "</rows>\ntrailing"), false},
        CutHazard{"NulByte", RowsAround(std::string_view("<row><idx>1\0</idx></row>\n", 26)), false},
        // Rows laid out over several lines, with attributes on the row tag, or rows within rows: the cut still
        // lands on a row start, or the piece it spoils fails and the whole file is read.
        CutHazard{"RowsAcrossLines", Table(kProlog, [] {
                      std::string body;
                      for (int i = 1; i <= 6000; ++i)
                          body += "<row\n  >\n  <idx>" + std::to_string(i) + "</idx>\n  <ratio>\n" +
                                  std::to_string(i % 9) + "\n  </ratio>\n</row\n>\n";
                      return body;
                  }()),
                  true},
        CutHazard{"AttributesOnRow", Table(kProlog, [] {
                      std::string body;
                      for (int i = 1; i <= 6000; ++i)
                          body += "<row n=\"" + std::to_string(i) + "\" note='a &gt; b'><idx>" + std::to_string(i) +
                                  "</idx><ratio>3</ratio></row>\n";
                      return body;
                  }()),
                  true},
        CutHazard{"RowsWithinRows", Table(kProlog, [] {
                      std::string body;
                      for (int i = 1; i <= 6000; ++i)
                          body += "<row><idx>" + std::to_string(i) + "</idx><row><ratio>1</ratio></row></row>\n";
                      return body;
                  }()),
                  true},
        CutHazard{"UnclosedRowNearTheEnd", Table(kProlog, GeneratedRows(6000) + "<row><idx>1</idx>\n"), true},
        CutHazard{"ByteOrderMark", Table("\xEF\xBB\xBF" + std::string(kProlog), GeneratedRows(6000)), true}),
    [](const ::testing::TestParamInfo<CutHazard>& info) { return std::string(info.param.name); });

} // namespace
