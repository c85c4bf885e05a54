// Parsing the tables on several threads: the same rows, reports and log, in the same order, as a serial load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "data/tables/TableManager.h"
#include "data/tables/Tables.h"
#include "engine/testing/TestDriver.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SampleContent.h"

namespace {

// Every table's rows, copied out of a registry so two loads can be compared after the registry is gone.
struct TableSnapshot {
#define SNAPSHOT_MEMBER(Cls, Row, Name, Id, Prop, ...) std::vector<::Cls::RowType> Name;
    TABLE_LIST(SNAPSHOT_MEMBER)
#undef SNAPSHOT_MEMBER
    std::vector<TableManager::TABLE_NAME> missing;
    size_t badCells = 0;
    std::vector<std::string> log;
};

class TableParallelLoad : public ::testing::Test {
protected:
    void TearDown() override {
        if (!temp.empty()) std::filesystem::remove_all(temp);
    }

    // A fresh registry over the run's loader, parsing on `threads` threads.
    TableSnapshot Load(unsigned threads) {
        TableManager::DestroyInstance();
        TableManager::CreateInstance(TableManagerDef{ResourceManager::TableSource(), threads});
        LogCapture log;
        TableManager& tables = TableManager::Instance();
        tables.Initialize();
        TableSnapshot snapshot;
#define SNAPSHOT_COPY(Cls, Row, Name, Id, Prop, ...) snapshot.Name = tables.Prop()->Infos;
        TABLE_LIST(SNAPSHOT_COPY)
#undef SNAPSHOT_COPY
        snapshot.missing.assign(tables.MissingTables().begin(), tables.MissingTables().end());
        snapshot.badCells = tables.BadCellCount();
        snapshot.log = log.lines;
        return snapshot;
    }

    static void ExpectSameLoad(const TableSnapshot& serial, const TableSnapshot& parallel) {
#define SNAPSHOT_COMPARE(Cls, Row, Name, Id, Prop, ...)                               \
    EXPECT_EQ(serial.Name.size(), parallel.Name.size()) << #Name;                     \
    for (size_t i = 0; i < std::min(serial.Name.size(), parallel.Name.size()); ++i)   \
        EXPECT_TRUE(serial.Name[i] == parallel.Name[i]) << #Name << " row " << i + 1;
        TABLE_LIST(SNAPSHOT_COMPARE)
#undef SNAPSHOT_COMPARE
        EXPECT_EQ(serial.missing, parallel.missing);
        EXPECT_EQ(serial.badCells, parallel.badCells);
        EXPECT_EQ(serial.log, parallel.log);
    }

    std::filesystem::path temp;
    engine::testing::TestDriver driver;
};

TEST_F(TableParallelLoad, SampleTablesComeOutRowForRowAsFromASerialLoad) {
    test_support::UseBuiltInContent(test_support::SampleContent());
    const TableSnapshot serial = Load(1);
    size_t rows = 0;
#define SNAPSHOT_ROWS(Cls, Row, Name, Id, Prop, ...) rows += serial.Name.size();
    TABLE_LIST(SNAPSHOT_ROWS)
#undef SNAPSHOT_ROWS
    ASSERT_GT(rows, 1000u) << "the sample tables did not load";
    ExpectSameLoad(serial, Load(4));
}

// Missing tables, bad cells, unknown columns and stray brackets are all reported while the threads run: the
// reports must still come out one table after another, in load order, on the thread the log hooks watch.
TEST_F(TableParallelLoad, ReportsComeOutInLoadOrderAsFromASerialLoad) {
    temp = std::filesystem::temp_directory_path() / ("tables_parallel_" + std::to_string(::getpid()));
    const std::filesystem::path tables = temp / "tables";
    std::filesystem::create_directories(tables);
    const std::pair<const char*, const char*> files[] = {
        {"Item.xml", "<rows><row><idx>1</idx><grade>high</grade></row><row><idx>2</idx><colour>red</colour></row>"
                     "<row><idx>3</idx></row></rows>"},
        {"Stage.xml", "<rows><row><idx>x</idx></row><row><idx>7</idx></row></rows>"},
        {"Benefit.xml", "<rows><row><idx>5</idx><stat_list>[ATK,1]]][</stat_list></row></rows>"},
        {"Token.xml", "not a table"},
        {"WordFilter.xml", "<rows><row><word_group>a</word_group></row></rows>"},
    };
    for (const auto& [name, text] : files) std::ofstream(tables / name) << text;
    test_support::UseBuiltInContent(temp);

    const TableSnapshot serial = Load(1);
    ASSERT_GE(serial.badCells, 2u);
    ASSERT_GT(serial.log.size(), serial.missing.size());
    ExpectSameLoad(serial, Load(3));
}

} // namespace
