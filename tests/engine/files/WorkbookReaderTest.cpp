// The workbook reader: real writers' files in every form read alike, and the package details other writers use.
#include "engine/files/WorkbookReader.h"

#include <string>
#include <unistd.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "engine/files/ZipReader.h"
#include "tests/support/MiniWorkbook.h"

namespace {

// Reads the fixture workbooks and compares them with the cells listed in tables.json, then writes
// small packages of its own to pin single details of the format, and last feeds the reader files
// that are damaged or no workbooks. SourceCells gives the expectation for the fixtures, while each
// package case carries its own rows or a part of the error. Tests that write files put the process
// id in the folder's name, so test processes running side by side do not share one.
const std::filesystem::path kWorkbooks = std::filesystem::path(CLIENT_SOURCE_DIR) / "tests/fixtures/workbooks";

// The cells as the fixture script wrote them, as text.
std::vector<std::pair<std::string, std::vector<std::vector<std::string>>>> SourceCells() {
    // A missing or empty file makes parse throw, so the test fails there rather than comparing
    // against nothing.
    std::ifstream in(kWorkbooks / "tables.json");
    const auto json = nlohmann::json::parse(in);
    std::vector<std::pair<std::string, std::vector<std::vector<std::string>>>> sheets;
    for (const auto& sheet : json["sheets"]) {
        // Every cell has to be a JSON string: get throws on a bare number, so numbers stand in the
        // file as the text the reader should give.
        sheets.emplace_back(sheet["name"].get<std::string>(),
                            sheet["rows"].get<std::vector<std::vector<std::string>>>());
    }
    return sheets;
}

class WorkbookFormsTest : public ::testing::TestWithParam<const char*> {};

TEST_P(WorkbookFormsTest, EveryFormHoldsTheWrittenCells) {
    auto workbook = engine::ReadWorkbook(kWorkbooks / GetParam());
    ASSERT_TRUE(workbook) << workbook.Error();
    const auto source = SourceCells();
    ASSERT_EQ(workbook.Value().sheets.size(), source.size());
    for (std::size_t s = 0; s < source.size(); ++s) {
        const auto& sheet = workbook.Value().sheets[s];
        const auto& [name, rows] = source[s];
        EXPECT_EQ(sheet.name, name);
        // The reader may hold fewer rows than the source but never more. The loops below still run
        // over the source's full size, so a row it left out is compared through Cell too.
        EXPECT_LE(sheet.RowCount(), rows.size()) << name;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                // Rows and columns count from 0 here and from 1 in a spreadsheet, so the message
                // adds one to match what a person sees there.
                EXPECT_EQ(sheet.Cell(r, c), rows[r][c]) << name << " row " << r + 1 << " column " << c + 1;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, WorkbookFormsTest,
                         ::testing::Values("tables_shared.xlsx", "tables_str.xlsx", "tables_inline.xlsx",
                                           "tables_exceljs.xlsx", "tables.xls"));

// Guards the test above: if the fixtures were all saved with the same string form, reading them
// alike would prove nothing. The raw sheet XML is searched for the cell type, and the shared
// string part must be present for the first form and absent for the others.
TEST(WorkbookFixtureTest, EachFixtureUsesTheStringFormItStandsFor) {
    struct Form {
        const char* file;
        const char* cellType;
        bool sharedStrings;
    };
    for (const Form form : {Form{"tables_shared.xlsx", "t=\"s\"", true}, Form{"tables_str.xlsx", "t=\"str\"", false},
                            Form{"tables_inline.xlsx", "t=\"inlineStr\"", false}}) {
        auto zip = engine::ZipReader::OpenFile(kWorkbooks / form.file);
        ASSERT_TRUE(zip) << zip.Error();
        auto sheet = zip.Value().ReadEntryText("xl/worksheets/sheet1.xml", 1 << 20);
        ASSERT_TRUE(sheet) << sheet.Error();
        EXPECT_NE(sheet.Value().find(form.cellType), std::string::npos) << form.file;
        EXPECT_EQ(zip.Value().Find("xl/sharedStrings.xml") != nullptr, form.sharedStrings) << form.file;
    }
    std::ifstream xls(kWorkbooks / "tables.xls", std::ios::binary);
    // Zeroed first, so a missing or short file compares unequal instead of leaving bytes unset.
    // The length is passed explicitly below because these four bytes carry no terminator.
    char magic[4] = {};
    xls.read(magic, 4);
    EXPECT_EQ(std::string(magic, 4), "\xD0\xCF\x11\xE0");  // a compound file, as BIFF8 workbooks are
}

struct NumberCase {
    double value;
    const char* text;
};

class NumberTextTest : public ::testing::TestWithParam<NumberCase> {};

// The text is compared exactly, so both the digits and the form of the exponent are fixed by the
// table.
TEST_P(NumberTextTest, ShortestExactDigits) { EXPECT_EQ(engine::WorkbookNumberText(GetParam().value), GetParam().text); }

// The neighbours mark where the form changes: 123456789012345 is written out but 1e15 becomes
// "1E+15", and 0.0001 is written out but 0.00001 becomes "1E-05". The exponent has a sign and at
// least two digits. Negative zero loses its sign, and 0.30000000000000004 keeps all its digits
// because fewer would read back as 0.3.
INSTANTIATE_TEST_SUITE_P(Numbers, NumberTextTest,
                         ::testing::Values(NumberCase{0, "0"}, NumberCase{-0.0, "0"}, NumberCase{3, "3"},
                                           NumberCase{-4, "-4"}, NumberCase{0.25, "0.25"}, NumberCase{0.1, "0.1"},
                                           NumberCase{100.125, "100.125"}, NumberCase{2147483648.0, "2147483648"},
                                           NumberCase{123456789012345.0, "123456789012345"},
                                           NumberCase{1e15, "1E+15"}, NumberCase{1.5e16, "1.5E+16"},
                                           NumberCase{0.0001, "0.0001"}, NumberCase{0.00001, "1E-05"},
                                           NumberCase{1e-7, "1E-07"}, NumberCase{-2.5e-10, "-2.5E-10"},
                                           NumberCase{0.30000000000000004, "0.30000000000000004"},
                                           NumberCase{1e300, "1E+300"}));

// Hand-made packages: what other writers put in a workbook and what a damaged one holds.
struct PackageCase {
    const char* label;
    std::string sheetData;
    // Left empty in the cases that expect an error, as the rows are not looked at then.
    std::vector<std::vector<std::string>> cells = {};  // expected rows of the first sheet
    std::string error = "";  // expected part of the error, when reading must fail
    // When this is not empty the package gets a styles part; otherwise the test adds none.
    std::string styles = "";
    std::string workbookPr = "";
};

class XlsxPackageTest : public ::testing::TestWithParam<PackageCase> {};

// Writes the case as a real package, reads it under a small cell limit and compares either the
// error or the exact rows. Each case has a file of its own, named by its label.
TEST_P(XlsxPackageTest, ReadsAsExcelShowsIt) {
    const auto& param = GetParam();
    std::vector<std::pair<std::string, fixtures::ZipPart>> extra;
    // Every case gets these two shared strings: index 0 is "zero" and index 1 is "one ", joined
    // from two runs with the blank kept. The phonetic text in rPh must not be joined in, and index
    // 7 in shared_string_out_of_range lies past the end.
    extra.push_back({"sharedStrings",
                     {"xl/sharedStrings.xml",
                      "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>zero</t></si>"
                      "<si><r><t>o</t></r><r><t xml:space=\"preserve\">ne </t></r><rPh><t>ワン</t></rPh></si></sst>"}});
    if (!param.styles.empty()) {
        extra.push_back({"styles",
                         {"xl/styles.xml",
                          "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
                              param.styles + "</styleSheet>"}});
    }
    const auto folder = std::filesystem::temp_directory_path() / (std::string("workbook_package_test-") + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto path = folder / (std::string(param.label) + ".xlsx");
    fixtures::WriteZip(path, fixtures::MiniXlsxParts({{"Sheet", param.sheetData}}, extra, param.workbookPr));
    engine::WorkbookLimits limits;
    // Small enough for too_many_cells: its only written cell is Z1000, so the limit has to count
    // the blank positions before it, not just the cells present in the XML.
    limits.maxCells = 1000;
    auto workbook = engine::ReadXlsxFile(path, limits);
    // Removed before the checks, since a failing ASSERT returns at once and would leave the file
    // behind.
    std::filesystem::remove(path);
    if (!param.error.empty()) {
        ASSERT_FALSE(workbook) << param.label;
        EXPECT_NE(workbook.Error().find(param.error), std::string::npos) << workbook.Error();
        return;
    }
    ASSERT_TRUE(workbook) << workbook.Error();
    ASSERT_EQ(workbook.Value().sheets.size(), 1u);
    // Compares the row lengths as well as the texts. A sheet that starts at row 2 has an empty
    // first row, and the formula in D1 that has no stored result adds no fourth cell.
    EXPECT_EQ(workbook.Value().sheets[0].rows, param.cells);
}

// A cell's s attribute is an index into cellXfs, not a format number: s="2" leads to format 164, a
// date with a time. Format 165 has d and y only inside the quoted word "day", so 3 must stay "3"
// and not turn into a date. Format 10 is a percentage, yet 0.5 is still read as "0.5". Index 9
// lies past the list, and its cell reads as a plain number.
const std::string kDateStyles =
    "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"yyyy\\-mm\\-dd hh:mm\"/>"
    "<numFmt numFmtId=\"165\" formatCode=\"&quot;day&quot;0.00\"/></numFmts>"
    "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf numFmtId=\"20\"/>"
    "<xf numFmtId=\"165\"/><xf numFmtId=\"10\"/></cellXfs>";

// In escaped_characters, _x005F_ stands for an underscore, so the text after it stays "_x0041_"
// and is not decoded again to "A"; the halves D83D and DE00 join into one four-byte character. In
// dates_by_style the whole part counts days and the fraction is the time: 45352.5 is noon on
// 2024-03-01 and 0.75 is 18:00:00. Day 60 is 1900-02-29, a date Excel counts although that year
// had none. With date1904, day 0 is 1904-01-01.
INSTANTIATE_TEST_SUITE_P(
    Packages, XlsxPackageTest,
    ::testing::Values(
        PackageCase{"no_references",
                    "<row><c t=\"inlineStr\"><is><t>a</t></is></c><c><v>2</v></c></row><row><c t=\"b\"><v>1</v></c>"
                    "<c t=\"b\"><v>0</v></c></row>",
                    {{"a", "2"}, {"True", "False"}}},
        PackageCase{"shared_runs_without_phonetics",
                    "<row r=\"2\"><c r=\"B2\" t=\"s\"><v>1</v></c><c r=\"D2\" t=\"s\"><v>0</v></c></row>",
                    {{}, {"", "one ", "", "zero"}}},
        PackageCase{"escaped_characters",
                    "<row><c r=\"A1\" t=\"inlineStr\"><is><t>a_x000A_b_x005F_x0041_</t></is></c>"
                    "<c r=\"B1\" t=\"inlineStr\"><is><t>_xD83D__xDE00_</t></is></c></row>",
                    {{"a\nb_x0041_", "\xF0\x9F\x98\x80"}}},
        PackageCase{"formula_results_and_errors",
                    "<row><c r=\"A1\" t=\"str\"><f>B1&amp;\"x\"</f><v>yx</v></c><c r=\"B1\" t=\"e\"><v>#DIV/0!</v></c>"
                    "<c r=\"C1\"><f>1+1</f><v>2</v></c><c r=\"D1\"><f>NA()</f></c></row>",
                    {{"yx", "#DIV/0!", "2"}}},
        PackageCase{"number_texts",
                    "<row><c r=\"A1\"><v>1.0</v></c><c r=\"B1\"><v>1e-7</v></c><c r=\"C1\"><v>+3</v></c>"
                    "<c r=\"D1\"><v>abc</v></c><c r=\"E1\"><v>  </v></c></row>",
                    {{"1", "1E-07", "3", "abc", "  "}}},
        PackageCase{"single_blank_kept",
                    "<row><c r=\"A1\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> </t></is></c></row>", {{" "}}},
        PackageCase{"dates_by_style",
                    "<row><c r=\"A1\" s=\"1\"><v>45352</v></c><c r=\"B1\" s=\"2\"><v>45352.5</v></c>"
                    "<c r=\"C1\" s=\"3\"><v>0.75</v></c><c r=\"D1\" s=\"4\"><v>3</v></c><c r=\"E1\" s=\"5\"><v>0.5</v></c>"
                    "<c r=\"F1\" s=\"1\"><v>60</v></c><c r=\"G1\" s=\"1\"><v>1</v></c><c r=\"H1\" s=\"9\"><v>7</v></c></row>",
                    {{"2024-03-01", "2024-03-01 12:00:00", "18:00:00", "3", "0.5", "1900-02-29", "1900-01-01", "7"}},
                    "", kDateStyles},
        PackageCase{"dates_1904", "<row><c r=\"A1\" s=\"1\"><v>0</v></c><c r=\"B1\" s=\"1\"><v>1</v></c></row>",
                    {{"1904-01-01", "1904-01-02"}}, "", kDateStyles, "<workbookPr date1904=\"1\"/>"},
        PackageCase{"shared_string_out_of_range", "<row><c r=\"A1\" t=\"s\"><v>7</v></c></row>", {}, "shared string 7"},
        PackageCase{"row_zero", "<row r=\"0\"><c t=\"inlineStr\"><is><t>a</t></is></c></row>", {}, "row numbered '0'"},
        PackageCase{"row_past_excel", "<row r=\"99999999\"><c><v>1</v></c></row>", {}, "row numbered"},
        PackageCase{"bad_reference", "<row><c r=\"1A\"><v>1</v></c></row>", {}, "cell at '1A'"},
        PackageCase{"too_many_cells", "<row r=\"1000\"><c r=\"Z1000\"><v>1</v></c></row>", {}, "cells allowed"},
        PackageCase{"malformed_xml", "<row><c r=\"A1\"><v>1</v></row>", {}, "not well-formed"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(WorkbookReaderTest, PackagesMissingPartsOrTooLargeAreRefused) {
    const auto folder = std::filesystem::temp_directory_path() / (std::string("workbook_reader_limits-") + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto noWorkbook = folder / "no_workbook.xlsx";
    // A sound zip with the wrong contents, so the refusal has to come from looking for the
    // workbook part and not from opening the archive.
    fixtures::WriteZip(noWorkbook, {{"hello.txt", "hi"}});
    auto missing = engine::ReadXlsxFile(noWorkbook);
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.Error().find("xl/workbook.xml"), std::string::npos) << missing.Error();

    const auto big = folder / "big.xlsx";
    std::string data;
    // Each row takes more than 30 bytes, so the sheet comes to over 60000 and is far past the 4096
    // allowed below.
    for (int r = 1; r <= 2000; ++r) data += "<row r=\"" + std::to_string(r) + "\"><c><v>1</v></c></row>";
    fixtures::WriteZip(big, fixtures::MiniXlsxParts({{"Sheet", data}}));
    engine::WorkbookLimits limits;
    limits.maxPartBytes = 4096;
    auto refused = engine::ReadXlsxFile(big, limits);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.Error().find("sheet1.xml"), std::string::npos) << refused.Error();
    // The same file under the default limits: it reads, so the refusal above came from the limit
    // and not from the package.
    EXPECT_TRUE(engine::ReadXlsxFile(big));
    std::filesystem::remove_all(folder);
}

TEST(WorkbookReaderTest, FilesThatAreNotWorkbooksAreErrors) {
    const auto folder = std::filesystem::temp_directory_path() / (std::string("workbook_reader_not-") + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    { std::ofstream(folder / "fake.xls") << "this is no compound file"; }
    { std::ofstream(folder / "fake.xlsx") << "this is no zip"; }
    // Two files hold the wrong content and the other three are never written. Whatever the cause,
    // the error must contain the file's name.
    for (const char* name : {"fake.xls", "fake.xlsx", "absent.xls", "absent.xlsx", "table.csv"}) {
        auto workbook = engine::ReadWorkbook(folder / name);
        ASSERT_FALSE(workbook) << name;
        EXPECT_NE(workbook.Error().find(name), std::string::npos) << workbook.Error();
    }
    std::filesystem::remove_all(folder);
}

// The match is case-sensitive and needs a real extension: a file called just "xlsx" has none, so
// no format comes back.
TEST(WorkbookReaderTest, FormatComesFromTheExactExtension) {
    EXPECT_EQ(engine::WorkbookFormatOf("a/b.xls"), engine::WorkbookFormat::XLS);
    EXPECT_EQ(engine::WorkbookFormatOf("b.xlsx"), engine::WorkbookFormat::XLSX);
    EXPECT_EQ(engine::WorkbookFormatOf("b.XLSX"), std::nullopt);
    EXPECT_EQ(engine::WorkbookFormatOf("b.xlsm"), std::nullopt);
    EXPECT_EQ(engine::WorkbookFormatOf("xlsx"), std::nullopt);
}

} // namespace

// FreeXL reads past its own buffer on this file (a mutated tables.xls, found by the workbook fuzzer). The reader
// runs FreeXL in a process of its own: whatever that does with the file, this process and the next workbook are
// unharmed, and a reader stopped by the damage is an error naming the file.
TEST(WorkbookReaderTest, DamageThatBreaksFreeXlCostsOnlyThatFile) {
    // Without the sanitizer the outcome is left open, as an over-read may or may not stop the
    // reader. Only if it is an error is the text checked.
    const auto damaged = engine::ReadXls(kWorkbooks / "overread.xls");
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_FALSE(damaged) << "with the address sanitizer the over-read always stops the reader";
#endif
    if (!damaged) {
        EXPECT_NE(damaged.Error().find("overread.xls"), std::string::npos) << damaged.Error();
    }
    // Read after the damaged file and in the same test process, which is what shows that nothing
    // was carried over from it.
    const auto good = engine::ReadXls(kWorkbooks / "tables.xls");
    ASSERT_TRUE(good) << good.Error();
    const auto source = SourceCells();
    ASSERT_EQ(good->sheets.size(), source.size());
    for (size_t i = 0; i < source.size(); ++i) EXPECT_EQ(good->sheets[i].name, source[i].first);
}
