// Round trip through the real convert program: workbook cells -> XML table files -> the same cells.
#include <unistd.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::filesystem::path kWorkbooks = std::filesystem::path(CLIENT_SOURCE_DIR) / "tests/fixtures/workbooks";
const std::filesystem::path kConvert = std::filesystem::path(CLIENT_BINARY_DIR) / "convert";

struct ProgramRun {
    // The program's own exit code, or -1 when it could not be started or was ended by a signal.
    int exitCode;
    std::string output;
};

ProgramRun RunConvert(const std::string& arguments) {
    // Only the program path is quoted here, so callers quote each path in the arguments
    // themselves; an empty string runs the program with no arguments.
    const std::string command = "'" + kConvert.string() + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {-1, ""};
    std::string output;
    char buffer[4096];
    while (const size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

class ConvertProgramTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A parameterised test is named like "XmlRowsHoldTheWorkbookCells/0"; the slash would make
        // a nested folder. The index stays in the name and keeps the folders of the two workbooks
        // apart.
        std::replace(name.begin(), name.end(), '/', '_');
        out_ = std::filesystem::temp_directory_path() / ("convert_program_" + name);
        // Clears what an interrupted run may have left, so a stale XML file cannot pass for this
        // run's output.
        std::filesystem::remove_all(out_);
    }
    void TearDown() override { std::filesystem::remove_all(out_); }
    std::filesystem::path out_;
};

TEST_P(ConvertProgramTest, XmlRowsHoldTheWorkbookCells) {
    ASSERT_TRUE(std::filesystem::exists(kConvert)) << kConvert;
    const ProgramRun run = RunConvert("-o '" + out_.string() + "' '" + (kWorkbooks / GetParam()).string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The error stream is part of this text, so an extra warning fails the test too.
    EXPECT_EQ(run.output, "Convert Item complete !\nConvert Stage complete !\nConvert Empty3 complete !\n");

    std::ifstream in(kWorkbooks / "tables.json");
    const auto source = nlohmann::json::parse(in);
    int tables = 0;
    for (const auto& sheet : source["sheets"]) {
        const auto name = sheet["name"].get<std::string>();
        const auto rows = sheet["rows"].get<std::vector<std::vector<std::string>>>();
        const auto file = out_ / (name + ".xml");
        if (name == "설명" || name == "Short") {
            EXPECT_FALSE(std::filesystem::exists(file)) << name;
            continue;
        }
        ++tables;
        pugi::xml_document xml;
        ASSERT_TRUE(xml.load_file(file.c_str())) << file;
        // Each row element stands for the next data row that has a value in an exported column; its children
        // are the exported columns in order, each holding that row's cell.
        pugi::xml_node row = xml.child("rows").child("row");
        // Index 2 holds the column names and data begins at index 3; the messages print r + 1, so
        // r = 3 is reported as row 4.
        for (std::size_t r = 3; r < rows.size(); ++r) {
            std::vector<std::pair<std::string, std::string>> expected;
            bool any = false;
            for (std::size_t c = 0; c < rows[2].size(); ++c) {
                const std::string& header = rows[2][c];
                // A column name must begin with a letter or an underscore, so "1Bad" and "!Memo"
                // are passed over. The cast is needed because isalpha is undefined for the
                // negative values a plain char can take in UTF-8 text.
                if (header.empty() || header[0] == '!' || !(std::isalpha(static_cast<unsigned char>(header[0])) || header[0] == '_')) continue;
                std::string column;
                for (char ch : header) if (ch != ' ') column += ch;
                // A row may be shorter than the name row; its absent cells count as empty.
                std::string cell = c < rows[r].size() ? rows[r][c] : "";
                // A single blank and a cell starting with '!' count as empty. This has to come
                // before `any` is updated, so that a row made only of such cells is skipped.
                if (cell == " " || (!cell.empty() && cell[0] == '!')) cell.clear();
                any = any || !cell.empty();
                expected.emplace_back(column, cell);
            }
            // A skipped row leaves `row` where it is. If row 5 is empty, row 6 is compared with
            // the second element.
            if (!any) continue;
            ASSERT_TRUE(row) << name << ": no element for row " << r + 1;
            pugi::xml_node child = row.first_child();
            for (const auto& [column, cell] : expected) {
                ASSERT_TRUE(child) << name << " row " << r + 1 << " lacks " << column;
                EXPECT_EQ(std::string(child.name()), column);
                EXPECT_EQ(std::string(child.text().get()), cell) << name << " row " << r + 1 << " " << column;
                child = child.next_sibling();
            }
            EXPECT_FALSE(child) << name << " row " << r + 1 << " has extra columns";
            row = row.next_sibling("row");
        }
        EXPECT_FALSE(row) << name << " has more rows than the workbook";
    }
    // Guards against a table list that is empty or cut short, with which the loop would check too
    // little and still pass.
    EXPECT_EQ(tables, 3);
}

INSTANTIATE_TEST_SUITE_P(Workbooks, ConvertProgramTest, ::testing::Values("tables_shared.xlsx", "tables.xls"));

TEST(ConvertProgram, ReportsABadWorkbookAndExitsWithFailure) {
    const auto out = std::filesystem::temp_directory_path() / (std::string("convert_program_bad-") + std::to_string(::getpid()));
    std::filesystem::remove_all(out);
    const ProgramRun run = RunConvert("-o '" + out.string() + "' '" + (kWorkbooks / "bad_element.xlsx").string() + "'");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("Bad(Name)"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("BadColumn"), std::string::npos) << run.output;
    // A call without arguments must end with 2, apart from the 1 of a workbook that cannot be
    // converted.
    EXPECT_EQ(RunConvert("").exitCode, 2);
    std::filesystem::remove_all(out);
}

TEST(ConvertProgram, AnErrorNamesTheWorkbookOnce) {
    const auto dir = std::filesystem::temp_directory_path() / (std::string("convert_program_path-") + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path notZip = dir / "not_a_workbook.xlsx";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // program reads it.
    std::ofstream(notZip) << "plain text";
    for (const std::filesystem::path& workbook : {dir / "missing.xlsx", notZip}) {
        const ProgramRun run = RunConvert("-o '" + (dir / "out").string() + "' '" + workbook.string() + "'");
        EXPECT_EQ(run.exitCode, 1) << run.output;
        const size_t first = run.output.find(workbook.string());
        ASSERT_NE(first, std::string::npos) << run.output;
        // The search resumes one character past the first hit, so a second mention of the full
        // path fails the test.
        EXPECT_EQ(run.output.find(workbook.string(), first + 1), std::string::npos) << run.output;
    }
    std::filesystem::remove_all(dir);
}

} // namespace
