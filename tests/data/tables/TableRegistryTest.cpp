// The table registry: load order, missing assets, reloading, the music rows it lends the sound manager, and tables
// taken from the table bundle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "core/audio/BgmLookup.h"
#include "core/resources/AssetBundleData.h"
#include "core/resources/AssetBundleManager.h"
#include "core/resources/ResourceManager.h"
#include "data/tables/EquipmentTables.h"
#include "data/tables/IdleArenaTables.h"
#include "data/tables/ItemTables.h"
#include "data/tables/StageTables.h"
#include "data/tables/TableManager.h"
#include "data/tables/VisualCostumeTable.h"
#include "engine/assets/AssetBundle.h"
#include "engine/testing/TestDriver.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SampleContent.h"

namespace {

using TN = TableManager::TABLE_NAME;
// The `partial` folder below this path has files for six of the 86 tables. Among them are Item,
// with two rows including 101, and ArenaBattleCost, with three rows. Counts in the tests below
// depend on those files.
const std::string kFixtures = std::string(CLIENT_SOURCE_DIR) + "/tests/fixtures/tables";

// Every test begins with a content loader over the partial fixtures but no loaded tables. A test
// that needs other content swaps the loader first and then calls Initialize, because the registry
// reads whatever loader is current at that moment.
class TableRegistry : public ::testing::Test {
protected:
    // Initialize is left to the tests, since one of them has to look at the music lookup before
    // any registry exists.
    void SetUp() override { test_support::UseBuiltInContent(kFixtures + "/partial"); }
    // Cleanup sits here because a failed ASSERT leaves the test body early, while TearDown still
    // runs. `temp` stays empty in tests that write no files, and then nothing is deleted.
    void TearDown() override {
        if (!temp.empty()) std::filesystem::remove_all(temp);
    }
    std::filesystem::path temp;
    engine::testing::TestDriver driver;
};

// Positions are compared instead of the whole list, so only the named neighbours and the two ends
// are pinned.
TEST_F(TableRegistry, LoadsInItsOwnOrderNotTheEnumerationOrder) {
    const auto order = TableManager::LoadOrder();
    // Fatal, because front() and back() below are undefined on an empty list. The same 86 appears
    // in the missing counts and summary texts of the later tests, so adding a table means changing
    // them together.
    ASSERT_EQ(order.size(), 86u);
    // Gives a table's index in the load order, or order.size() when the table is not in it.
    auto at = [&](TN t) { return std::find(order.begin(), order.end(), t) - order.begin(); };
    EXPECT_EQ(order.front(), TN::Ability);
    EXPECT_EQ(order.back(), TN::WordFilter);
    EXPECT_LT(at(TN::ArenaBattleCost), at(TN::ArenaDailyReward));
    EXPECT_LT(at(TN::Building), at(TN::BattlePass));
    EXPECT_LT(at(TN::ShopProduct), at(TN::Item));
    EXPECT_LT(at(TN::Stage), at(TN::Item));
    EXPECT_EQ(at(TN::RatioDestiny), at(TN::InfiniteTower) + 1);
    // An index equal to the size means not found: LevelUpReward is an enumerator that the registry
    // does not load.
    EXPECT_EQ(at(TN::LevelUpReward), static_cast<std::ptrdiff_t>(order.size()));
    EXPECT_EQ(TableManager::TableNameOf(TN::MonsterCardSet), "MonsterCardSet");
}

// A missing asset still leaves a table object, so accessors return non-null and the failure shows
// only at lookup. How it shows depends on the call: FindData throws, Contains answers false and
// FindCostumeData returns null.
TEST_F(TableRegistry, MissingAssetsLeaveEmptyTablesThatFailLookupsWithTheTypedError) {
    // Must exist before Initialize, which is what writes the missing-asset lines.
    LogCapture log;
    TableManager& tables = TableManager::Instance();
    tables.Initialize();
    EXPECT_EQ(tables.ItemTableData()->Infos.size(), 2u);
    EXPECT_EQ(tables.MissingTables().size(), 86u - 6u);
    EXPECT_TRUE(log.Contains("Table asset TableScriptableObject/Equipment not found; the Equipment table is empty"));
    ASSERT_NE(tables.EquipmentTableData(), nullptr);
    EXPECT_THROW(tables.EquipmentTableData()->FindData(1), TableKeyNotFound);
    EXPECT_FALSE(tables.StageJobRewardTableData()->Contains(1, JOB_TYPE::FIGHTER));
    EXPECT_EQ(tables.VisualCostumeTableData()->FindCostumeData("base", COSTUME_EQUIP_TYPE::BODY), nullptr);
}

// A table that lost rows holds rows but is not loaded whole; the summary counts it and its rows apart.
TEST_F(TableRegistry, TheSummaryCountsATableWithSkippedRowsAsNotWhole) {
    // The process id keeps test processes running at the same time out of each other's folder. The
    // recursive copy has no overwrite option, so it would throw on files already there.
    temp = std::filesystem::temp_directory_path() / ("tables_partial_" + std::to_string(::getpid()));
    std::filesystem::copy(kFixtures + "/partial", temp, std::filesystem::copy_options::recursive);
    // Of the four elements, 101 loads, 102 is dropped for its non-numeric grade, the `entry`
    // element is not a row, and 104 loads although it has no grade. That gives two rows and a bad
    // count of two. The temporary stream closes at the semicolon, so the file is complete before
    // the loader sees it.
    std::ofstream(temp / "tables" / "Item.xml")
        << "<rows><row><idx>101</idx><grade>3</grade></row><row><idx>102</idx><grade>high</grade></row>"
           "<entry><idx>103</idx></entry><row><idx>104</idx></row></rows>";
    test_support::ReplaceLoader(temp);
    TableManager& tables = TableManager::Instance();
    tables.Initialize();
    EXPECT_EQ(tables.ItemTableData()->Infos.size(), 2u);
    // Loaded means the table has an asset, whole or not: 5 whole + 1 partial = 6, and 6 + 80
    // missing = 86.
    EXPECT_EQ(tables.LoadedTableCount(), 6u);
    EXPECT_EQ(tables.WholeTableCount(), 5u);
    ASSERT_EQ(tables.PartialTables().size(), 1u);
    EXPECT_EQ(tables.PartialTables()[0], TN::Item);
    EXPECT_EQ(tables.BadCellCount(), 2u) << "the bad cell's row and the element that is no row";
    const std::string summary = tables.LoadSummary();
    // Only the text before the first semicolon is compared, which is the part that counts tables.
    EXPECT_EQ(summary.substr(0, summary.find(';')), "5 of 86 tables loaded whole (1 with rows skipped, 80 missing)");
    // The row total is taken from the registry, so the check does not depend on how many rows the
    // other five fixture files hold.
    EXPECT_NE(summary.find(std::to_string(tables.LoadedRowCount()) + " rows loaded, 2 skipped"), std::string::npos) << summary;

    // The same files whole again: every loaded table counts as whole.
    std::filesystem::copy_file(kFixtures + "/partial/tables/Item.xml", temp / "tables" / "Item.xml",
                               std::filesystem::copy_options::overwrite_existing);
    test_support::ReplaceLoader(temp);
    // Loading again on the same registry must start the partial list and the counts afresh, or
    // Item would still be listed from the first load.
    tables.Initialize();
    EXPECT_EQ(tables.WholeTableCount(), 6u);
    EXPECT_TRUE(tables.PartialTables().empty());
    EXPECT_EQ(tables.LoadSummary().substr(0, tables.LoadSummary().find(';')), "6 of 86 tables loaded whole (80 missing)");
}

// Code may keep a table pointer across a reload: the object stays the same and only its rows
// change.
TEST_F(TableRegistry, SecondInitializeKeepsTableObjectsAndReplacesRows) {
    TableManager& tables = TableManager::Instance();
    tables.Initialize();
    const ItemTable* before = tables.ItemTableData();
    EXPECT_TRUE(tables.ItemTableData()->Contains(101));
    // Another loader, over the sample content; the registry's source asks whichever loader the run has.
    test_support::ReplaceLoader(test_support::SampleContent());
    tables.Initialize();
    EXPECT_EQ(tables.ItemTableData(), before);
    EXPECT_TRUE(tables.ItemTableData()->Contains(601));
    // The first load left 80 tables missing. The sample content has them all, so the list must be
    // rebuilt and not appended to.
    EXPECT_TRUE(tables.MissingTables().empty());
}

// The order of the steps is the test: look up before the registry exists, while it lives, and
// after it is destroyed. The first Find therefore has to come before the first call to Instance().
TEST_F(TableRegistry, TheSoundManagersNumberedMusicIsAMusicRowWhileARegistryLives) {
    test_support::ReplaceLoader(test_support::SampleContent());
    EXPECT_FALSE(BgmLookup::Get().Find(1)) << "no registry yet";
    TableManager::Instance().Initialize();
    const std::optional<BgmTrack> town = BgmLookup::Get().Find(1);
    ASSERT_TRUE(town);
    EXPECT_EQ(town->name, "bgm_town");
    EXPECT_TRUE(town->loop);
    const std::optional<BgmTrack> victory = BgmLookup::Get().Find(5);
    ASSERT_TRUE(victory);
    EXPECT_EQ(victory->name, "bgm_victory");
    EXPECT_FALSE(victory->loop);
    // An unknown number gives an empty optional even with the registry loaded.
    EXPECT_FALSE(BgmLookup::Get().Find(99));
    TableManager::DestroyInstance();
    EXPECT_FALSE(BgmLookup::Get().Find(1)) << "the registry is gone";
}

TEST_F(TableRegistry, BundlesPackTakesTablesFromTheTableBundleAndFallsBackToBuiltIns) {
    temp = std::filesystem::temp_directory_path() / ("tables_bundle_" + std::to_string(::getpid()));
    std::filesystem::create_directories(temp);
    engine::AssetBundleWriter writer;
    // The entry name is the asset path in lower case with its extension. The item 999 is in no
    // fixture row the test expects, so finding it shows the bundle was read.
    ASSERT_TRUE(writer.Add("assets/tablescriptableobject/item.xml",
                           "<rows><row><idx>999</idx><item_name>번들</item_name></row></rows>"));
    // Built only to ask for the file name under which the manager will look for this bundle.
    AssetBundleData naming(nullptr, TableManager::TableScriptableObjectOneKey, AssetBundleType::ScriptableObject, true);
    ASSERT_TRUE(writer.Write(temp / naming.GetAssetBundleName()));
    // The manager is replaced so that it looks in `temp`. The bundle then has to be connected
    // before Initialize, because tables are taken from it during the load.
    AssetBundleManager::DestroyInstance();
    AssetBundleManager::CreateInstance(AssetBundleManagerDef{temp});
    AssetBundleManager::SetUseBundles(true);
    auto data = std::make_shared<AssetBundleData>(nullptr, "tablescriptableobject", AssetBundleType::ScriptableObject, true);
    AssetBundleManager::LocalConnect_NotCoroutine(data);
    // The connect call has filled in the bundle by the time it returns. Stopping here keeps a
    // failed connect from looking like a table fault.
    ASSERT_TRUE(data->AssetBundle);

    TableManager& tables = TableManager::Instance();
    tables.Initialize();
    EXPECT_EQ(tables.ItemTableData()->FindData(999).item_name, "번들");
    // The bundle's Item table replaces the built-in one and is not merged with it: row 101 of the
    // fixture is gone.
    EXPECT_FALSE(tables.ItemTableData()->Contains(101));
    // Not in the bundle: the built-in copy.
    EXPECT_EQ(tables.ArenaBattleCostTableData()->Infos.size(), 3u);
}

} // namespace
