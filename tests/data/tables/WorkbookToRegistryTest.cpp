// A designer's workbook goes through the real converter and comes back as registry rows equal to its cells.
#include <unistd.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "core/resources/AssetBundleManager.h"
#include "core/resources/ResourceManager.h"
#include "data/tables/ItemTables.h"
#include "data/tables/TableManager.h"
#include "data/tables/UiTables.h"
#include "engine/testing/TestDriver.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SampleContent.h"

namespace {

// Runs the built converter as a child process on a workbook fixture, then loads its output through
// the shared table manager and compares the rows with literal cell values. The command helper
// merges both output streams into one string, so a failed conversion prints the converter's own
// messages. The order is fixed: convert into the scratch directory, point the content at that
// directory, then initialize the tables.
int RunCommand(const std::string& command, std::string& output) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
    // Reading to end of file comes first, so the child cannot block on a full pipe while pclose
    // waits for it. A child ended by a signal has no exit code and counts as -1.
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WorkbookToRegistry, ConvertedTablesLoadWithTheWorkbooksCells) {
    // The process id keeps test processes running at the same time out of each other's directory.
    const auto root = std::filesystem::temp_directory_path() / (std::string("workbook-to-registry-") + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "tables");
    const std::string workbook = std::string(CLIENT_SOURCE_DIR) + "/tests/fixtures/workbooks/game_tables.xlsx";
    std::string output;
    ASSERT_EQ(RunCommand(std::string(CLIENT_BINARY_DIR) + "/convert -o " + (root / "tables").string() + " " + workbook, output),
              0)
        << output;

    engine::testing::TestDriver driver;
    test_support::UseBuiltInContent(root);
    LogCapture log;
    TableManager& tables = TableManager::Instance();
    tables.Initialize();
    EXPECT_EQ(tables.BadCellCount(), 0);

    const auto& items = tables.ItemTableData()->Infos;
    // An assertion, because the lines below index both rows.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].idx, 101);
    EXPECT_EQ(items[0].tradeable, 1);
    EXPECT_EQ(items[0].param, "");
    EXPECT_EQ(items[0].grade, 3);
    EXPECT_EQ(items[0].icon_name, "ticket_costume");
    EXPECT_EQ(items[0].item_name, "의상 뽑기권");
    EXPECT_EQ(items[1].param, "[1,2]");
    EXPECT_EQ(items[1].item_description, "장비 강화에 \"꼭\" 필요합니다.");
    // FindData takes the idx value, not a position: 202 would be far outside two rows.
    EXPECT_EQ(tables.ItemTableData()->FindData(202).grade, 6);

    const auto& marks = tables.GuildMarkTableData()->Infos;
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[1].icon_name, "mark_2");
    std::filesystem::remove_all(root);
}

} // namespace
