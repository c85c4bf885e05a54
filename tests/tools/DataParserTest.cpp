// The table converter: which sheets, columns and rows become XML, the same XML from every workbook form, and the
// errors that name the sheet at fault.
#include "tools/converter/DataParser.h"

#include <string>
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/support/MiniWorkbook.h"

namespace {

using XmlConverter::DataParser;
using XmlConverter::DataParserError;

// Input workbooks, with the reference XML in the "expected" folder beneath them. Tests only read
// from here; whatever they write goes to a temporary folder.
const std::filesystem::path kParserWorkbooks = std::filesystem::path(CLIENT_SOURCE_DIR) / "tests/fixtures/workbooks";

// Binary mode keeps line endings as they are, so comparisons are byte for byte. A file that cannot
// be opened reads as an empty string, so two absent files would compare equal; the tests that use
// this on the fixtures also check the list of file names.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sorted because directory iteration has no defined order. An absent folder counts as empty, so
// "nothing was written" can be checked either way.
std::vector<std::string> FileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    if (!std::filesystem::exists(folder)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Gives each test its own root folder with an empty "out" inside it. Workbooks built by a test go
// into the root, so the listing of "out" holds nothing but what the converter wrote.
class ConverterTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Parameterized tests have slashes in both names, which would turn into nested folders.
        // For example, suite "Forms/WorkbookFormTest" gives a folder starting
        // "converter_Forms_WorkbookFormTest_".
        std::replace(name.begin(), name.end(), '/', '_');
        root_ = std::filesystem::temp_directory_path() / ("converter_" + name);
        // Clears what an interrupted earlier run may have left, since the folder name is the same
        // on each run.
        std::filesystem::remove_all(root_);
        out_ = root_ / "out";
        std::filesystem::create_directories(out_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // Runs the whole conversion; returns the progress messages, or throws what the converter threw.
    std::vector<std::string> Convert(const std::filesystem::path& workbook) {
        // The callbacks are attached before Open so that no message is missed. They capture locals
        // by reference, which holds because the parser is destroyed before this function's caller
        // continues.
        DataParser parser(out_);
        std::vector<std::string> messages;
        parser.AddAppendText([&](const std::string& text) { messages.push_back(text); });
        parser.SetOpenFolderHook([&](const std::filesystem::path& folder) { opened_.push_back(folder); });
        parser.Open(workbook);
        parser.DataParse();
        parser.ConvertXml();
        return messages;
    }

    std::filesystem::path WriteMini(const std::string& name, const std::vector<fixtures::MiniSheet>& sheets) {
        const auto path = root_ / name;
        fixtures::WriteZip(path, fixtures::MiniXlsxParts(sheets));
        return path;
    }

    std::filesystem::path root_;
    std::filesystem::path out_;
    // Folders passed to the open-folder hook. Kept in the fixture rather than returned by Convert,
    // so that it can still be examined after a conversion that threw.
    std::vector<std::filesystem::path> opened_;
};

TEST_F(ConverterTest, WritesOneFilePerTableSheetAndSkipsNotesAndShortSheets) {
    const auto messages = Convert(kParserWorkbooks / "tables_shared.xlsx");
    // Messages come in conversion order, Item, Stage, Empty3, while the file list below is sorted
    // by name; the two orders differ on purpose.
    EXPECT_EQ(messages, (std::vector<std::string>{"Convert Item complete !", "Convert Stage complete !",
                                                  "Convert Empty3 complete !"}));
    // "설명" holds Hangul (notes), "Short" has two rows: neither gives a file.
    EXPECT_EQ(FileNames(out_), (std::vector<std::string>{"Empty3.xml", "Item.xml", "Stage.xml"}));
    // Item: "!Memo", "1Bad" and " Lead" are not columns, "Grade Value" loses its blank, the memo-only and
    // blanks-only rows are left out, "!hidden" and "!" cells are empty; Empty3 has its header only.
    for (const char* file : {"Item.xml", "Stage.xml", "Empty3.xml"}) {
        EXPECT_EQ(ReadText(out_ / file), ReadText(kParserWorkbooks / "expected" / file)) << file;
    }
    // The hook must run once for the whole conversion, not once per table, and receive the output
    // folder.
    EXPECT_EQ(opened_, std::vector<std::filesystem::path>{out_});
}

class WorkbookFormTest : public ConverterTest, public ::testing::WithParamInterface<const char*> {};

// All forms are held to the same expected files, so a difference between two readers shows up as a
// mismatch in one parameter. The file list is an ASSERT because comparing contents is pointless
// when the set of tables is already wrong.
TEST_P(WorkbookFormTest, EveryFormGivesByteIdenticalXml) {
    Convert(kParserWorkbooks / GetParam());
    ASSERT_EQ(FileNames(out_), (std::vector<std::string>{"Empty3.xml", "Item.xml", "Stage.xml"}));
    for (const char* file : {"Item.xml", "Stage.xml", "Empty3.xml"}) {
        EXPECT_EQ(ReadText(out_ / file), ReadText(kParserWorkbooks / "expected" / file)) << GetParam() << " " << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, WorkbookFormTest,
                         ::testing::Values("tables_shared.xlsx", "tables_str.xlsx", "tables_inline.xlsx",
                                           "tables_exceljs.xlsx", "tables.xls"));

// Looks at the disk from inside the progress callback, the one moment at which the order of saving
// and announcing can be seen. Afterwards all files exist and the order would be lost.
TEST_F(ConverterTest, EachSheetIsAnnouncedOnlyOnceItsFileIsSaved) {
    DataParser parser(out_);
    std::vector<bool> savedWhenAnnounced;
    parser.AddAppendText([&](const std::string& text) {
        // Cuts the sheet name out of the message: "Convert Item complete !" has 23 characters,
        // less 8 in front and 11 behind leaves the 4 of "Item".
        const std::string sheet = text.substr(std::string("Convert ").size(),
                                              text.size() - std::string("Convert ").size() - std::string(" complete !").size());
        savedWhenAnnounced.push_back(std::filesystem::exists(out_ / (sheet + ".xml")));
    });
    parser.Open(kParserWorkbooks / "tables_shared.xlsx");
    parser.DataParse();
    parser.ConvertXml();
    EXPECT_EQ(savedWhenAnnounced, (std::vector<bool>{true, true, true}));
}

// One workbook that must be refused. The label becomes part of the test name, so it has to be
// unique and made of letters, digits and underscores.
struct FailureCase {
    const char* label;
    // Called from the test body rather than when the case is listed, because the temporary folder
    // exists only after SetUp. The fixture is passed in for cases that build their workbook there.
    std::function<std::filesystem::path(ConverterTest&, const std::filesystem::path& root)> workbook;
    std::vector<std::string> messageParts;
};

// WriteMini is protected in the base, so the lambdas of the case list cannot call it; Mini is the
// public way in. Their downcast is valid because the test passes itself, an object derived from
// this class.
class ConverterFailureTest : public ConverterTest, public ::testing::WithParamInterface<FailureCase> {
public:
    std::filesystem::path Mini(const std::string& name, const std::vector<fixtures::MiniSheet>& sheets) {
        return WriteMini(name, sheets);
    }
};

TEST_P(ConverterFailureTest, FailsNamingTheCulpritWritesNothingAndOpensNoFolder) {
    const auto path = GetParam().workbook(*this, root_);
    try {
        // Only DataParserError is caught; another exception type escapes and fails the test. If
        // nothing is thrown, FAIL returns from the test at once, so the checks after the catch do
        // not run.
        Convert(path);
        FAIL() << "converted " << path;
    } catch (const DataParserError& error) {
        for (const auto& part : GetParam().messageParts) {
            EXPECT_NE(std::string(error.what()).find(part), std::string::npos) << error.what() << " lacks " << part;
        }
    }
    EXPECT_TRUE(FileNames(out_).empty());
    EXPECT_TRUE(opened_.empty());
    // This is where a sheet named "../escaped" would land if its name were joined to the output
    // folder, and also where the absolute name of another case points. The listing of "out" alone
    // would not notice it.
    EXPECT_FALSE(std::filesystem::exists(root_ / "escaped.xml"));
}

// The smallest table: a row of column names and a single data row.
std::vector<std::vector<std::string>> Table(std::vector<std::string> names, std::vector<std::string> row) {
    return {std::move(names), std::move(row)};
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ConverterFailureTest,
    ::testing::Values(
        FailureCase{"bad_column_name",
                    [](ConverterTest&, const std::filesystem::path&) { return kParserWorkbooks / "bad_element.xlsx"; },
                    {"Bad(Name)", "BadColumn"}},
        FailureCase{"dot_dot_sheet",
                    [](ConverterTest&, const std::filesystem::path&) { return kParserWorkbooks / "dotdot_sheet.xlsx"; },
                    {"file name", "(sheet: ..)"}},
        FailureCase{"no_column_names",
                    [](ConverterTest&, const std::filesystem::path&) { return kParserWorkbooks / "no_columns.xlsx"; },
                    {"Parameter 를 받아올 수 없습니다. NoNames 을 확인하세요."}},
        FailureCase{"separator_in_sheet_name",
                    [](ConverterTest& t, const std::filesystem::path&) {
                        // The valid sheet "Good" comes first, yet the test expects an empty output
                        // folder: one bad sheet name must stop the conversion before any table is
                        // saved.
                        return static_cast<ConverterFailureTest&>(t).Mini(
                            "slash.xlsx", {fixtures::TableSheet("Good", Table({"Id"}, {"1"})),
                                           fixtures::TableSheet("../escaped", Table({"Id"}, {"1"}))});
                    },
                    {"(sheet: ../escaped)"}},
        FailureCase{"backslash_in_sheet_name",
                    [](ConverterTest& t, const std::filesystem::path&) {
                        return static_cast<ConverterFailureTest&>(t).Mini(
                            "backslash.xlsx", {fixtures::TableSheet("a\\b", Table({"Id"}, {"1"}))});
                    },
                    {"(sheet: a\\b)"}},
        FailureCase{"absolute_sheet_name",
                    [](ConverterTest& t, const std::filesystem::path& root) {
                        // Joining an absolute path to a folder with std::filesystem drops the
                        // folder, so such a name could leave it without any "..". Only the end of
                        // the name is expected in the message, as the root differs by machine.
                        return static_cast<ConverterFailureTest&>(t).Mini(
                            "absolute.xlsx", {fixtures::TableSheet((root / "escaped").string(), Table({"Id"}, {"1"}))});
                    },
                    {"file name", "escaped)"}},
        FailureCase{"control_character_in_cell",
                    [](ConverterTest& t, const std::filesystem::path&) {
                        // "_x0001_" is the workbook format's escape for the character U+0001,
                        // which XML 1.0 cannot hold. The error must lead to the cell by row,
                        // column name and sheet.
                        return static_cast<ConverterFailureTest&>(t).Mini(
                            "control.xlsx", {fixtures::TableSheet("Ctl", Table({"Id", "Name"}, {"1", "a_x0001_b"}))});
                    },
                    {"row 4", "Name", "(sheet: Ctl)"}},
        FailureCase{"unknown_extension",
                    [](ConverterTest&, const std::filesystem::path& root) {
                        // The content is a good workbook under another extension, so the extension
                        // alone can cause the refusal.
                        std::filesystem::copy_file(kParserWorkbooks / "tables_shared.xlsx", root / "tables.csv");
                        return root / "tables.csv";
                    },
                    {"tables.csv", "'.csv'"}},
        FailureCase{"extension_case_differs",
                    [](ConverterTest&, const std::filesystem::path& root) {
                        // Extensions are matched by exact case: ".XLSX" is refused although
                        // ".xlsx" with the same bytes converts.
                        std::filesystem::copy_file(kParserWorkbooks / "tables_shared.xlsx", root / "tables.XLSX");
                        return root / "tables.XLSX";
                    },
                    {"'.XLSX'"}},
        FailureCase{"missing_file",
                    [](ConverterTest&, const std::filesystem::path& root) { return root / "absent.xlsx"; },
                    {"cannot open", "absent.xlsx"}},
        FailureCase{"not_a_workbook",
                    [](ConverterTest&, const std::filesystem::path& root) {
                        // The stream is a temporary, closed at the end of this statement, so the
                        // text is on disk before the path is returned.
                        std::ofstream(root / "fake.xlsx") << "plain text";
                        return root / "fake.xlsx";
                    },
                    {"fake.xlsx"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ConverterTest, RowsAndColumnsFollowTheTableRules) {
    // Columns "!Skip" and "9Lives" drop out, and the tab and the ideographic space (E3 80 80)
    // vanish from "TwoWordsHere". The second data row has text only in dropped columns and the
    // third only blanks, so neither is written. The fourth stays because "!gone" is not blank,
    // though its cell comes out empty; its two spaces are kept while the lone line break gives an
    // empty element.
    const auto path = WriteMini(
        "rules.xlsx",
        {fixtures::TableSheet("Rules", {{"Id", "!Skip", "9Lives", "Two\tWords\xE3\x80\x80Here", "_x"},
                                        {"1", "a", "b", "c", "d"},
                                        {"", "only skipped", "columns", "", ""},
                                        {" ", "", "", "\xE3\x80\x80", " "},
                                        {"!gone", "", "", "  ", "\n"}})});
    Convert(path);
    EXPECT_EQ(ReadText(out_ / "Rules.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<rows>\n"
              "  <row>\n"
              "    <Id>1</Id>\n"
              "    <TwoWordsHere>c</TwoWordsHere>\n"
              "    <_x>d</_x>\n"
              "  </row>\n"
              "  <row>\n"
              "    <Id />\n"
              "    <TwoWordsHere>  </TwoWordsHere>\n"
              "    <_x />\n"
              "  </row>\n"
              "</rows>\n");
}

TEST_F(ConverterTest, ParseListsColumnsWithTheirPositionsAndConvertEmptiesTheMap) {
    DataParser parser(out_);
    ASSERT_TRUE(parser.Open(kParserWorkbooks / "tables.xls"));
    parser.DataParse();
    const auto& map = parser.Categories();
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map[0].first, "Item");
    // The number is the column's position in the sheet, not among the kept columns: GradeValue is
    // the third kept but has 4, since the columns at 2 and 3 were skipped.
    EXPECT_EQ(map[0].second, (std::vector<XmlConverter::Category>{
                                 {"Id", 0}, {"Name", 1}, {"GradeValue", 4}, {"Rate", 5}, {"_Tag", 6}}));
    parser.ConvertXml();
    EXPECT_TRUE(parser.Categories().empty());
    EXPECT_THROW(parser.ConvertXml(), DataParserError);  // the workbook was closed
}

// Expected answers for one text. Mind the sense of the three IsValid predicates: true means the
// text is to be left out, so an ordinary name like "Item" gives false for all of them.
struct PredicateCase {
    const char* text;
    bool tableName;  // IsValidTableName: holds Hangul, so not a table
    bool cellData;   // IsValidCellData: commented out
    bool category;   // IsValidCategory: names no column
    // IsPlainFileName, where true is the good answer: the text can be a file name inside the
    // folder. Empty, ".", "..", and names with a slash or a drive colon are not, but "..hidden"
    // is.
    bool plainFile;
};

class PredicateTest : public ::testing::TestWithParam<PredicateCase> {};

TEST_P(PredicateTest, SheetCellAndNameTests) {
    const auto& p = GetParam();
    EXPECT_EQ(DataParser::IsValidTableName(p.text), p.tableName) << p.text;
    EXPECT_EQ(DataParser::IsValidCellData(p.text), p.cellData) << p.text;
    EXPECT_EQ(DataParser::IsValidCategory(p.text), p.category) << p.text;
    EXPECT_EQ(DataParser::IsPlainFileName(p.text), p.plainFile) << p.text;
}

// For the category the rows differ by their first character: "a/b" and "C:x" count as column names
// here, and a bad character further in, as in "Bad(Name)", is an error of the conversion instead.
INSTANTIATE_TEST_SUITE_P(Texts, PredicateTest,
                         ::testing::Values(PredicateCase{"Item", false, false, false, true},
                                           PredicateCase{"설명", true, false, true, true},
                                           PredicateCase{"Item설명", true, false, false, true},
                                           PredicateCase{"ㄱ", false, false, true, true},  // a jamo, not a syllable
                                           PredicateCase{"!Memo", false, true, true, true},
                                           PredicateCase{"_Tag", false, false, false, true},
                                           PredicateCase{"1Bad", false, false, true, true},
                                           PredicateCase{" Lead", false, false, true, true},
                                           PredicateCase{"", false, false, true, false},
                                           PredicateCase{"..", false, false, true, false},
                                           PredicateCase{".", false, false, true, false},
                                           PredicateCase{"a/b", false, false, false, false},
                                           PredicateCase{"/abs", false, false, true, false},
                                           PredicateCase{"C:x", false, false, false, false},
                                           PredicateCase{"..hidden", false, false, true, true}));

// Has no fixture, so it makes its own folder; the process id keeps simultaneous runs apart.
TEST(DataParserEvents, SubscribersAddedAndRemovedFromManyThreadsAreAllKept) {
    const auto folder = std::filesystem::temp_directory_path() / (std::string("converter_events-") + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    DataParser parser(folder);
    std::atomic<int> heard{0};
    // Sized up front so that each thread stores into its own element and the vector never
    // reallocates meanwhile.
    std::vector<int> ids(64);
    std::vector<std::thread> threads;
    for (int i = 0; i < 64; ++i) {
        // The index is captured by value because the loop changes it while the thread may still be
        // starting.
        threads.emplace_back([&, i] { ids[i] = parser.AddAppendText([&](const std::string&) { ++heard; }); });
    }
    for (auto& t : threads) t.join();
    // The joined threads must go, as the second join loop would throw on a thread that is no
    // longer joinable.
    threads.clear();
    // Removes the subscribers with the first 32 ids, all of them known since the adding threads
    // were joined. A lost addition or removal changes the final count of 96 calls.
    for (int i = 0; i < 32; ++i) threads.emplace_back([&, i] { parser.RemoveAppendText(ids[i]); });
    for (auto& t : threads) t.join();
    parser.Open(kParserWorkbooks / "tables_shared.xlsx");
    parser.DataParse();
    parser.ConvertXml();
    EXPECT_EQ(heard.load(), 32 * 3);  // 32 subscribers left, three tables
    std::filesystem::remove_all(folder);
}

} // namespace
