// Stored preferences: typed values survive a save and reload; broken files are set aside, never lost silently.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/storage/DataFolders.h"
#include "engine/storage/Preferences.h"
#include "engine/testing/TestDriver.h"

using namespace engine;

namespace {

// Checks that typed preferences go out to a JSON file and come back unchanged. Preferences and
// DataFolders are reached through static calls, so each test first points the base at a folder of
// its own. Calling SetFile with the current path drops what is in memory and reads the disk again,
// which lets one process act out a restart.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep both parallel processes and the tests within one
        // process apart.
        base = std::filesystem::temp_directory_path() /
               ("prefs_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(base);
        DataFolders::SetBase(base);
    }
    void TearDown() override { std::filesystem::remove_all(base); }
    engine::testing::TestDriver driver;
    std::filesystem::path base;
};

TEST_F(PreferencesTest, TypedValuesSurviveSaveAndReload) {
    Preferences::SetInt("login", 3);
    Preferences::SetFloat("BGM_Volume", 0.25f);
    // The quotes and the Korean letters make the round trip depend on correct escaping and UTF-8.
    Preferences::SetString("nick", "용사 \"one\"");
    EXPECT_TRUE(Preferences::Save());
    EXPECT_EQ(Preferences::File(), base / "persistent" / "preferences.json");

    Preferences::SetFile(Preferences::File()); // reload from disk
    EXPECT_EQ(Preferences::GetInt("login"), 3);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("BGM_Volume", 1.0f), 0.25f);
    EXPECT_EQ(Preferences::GetString("nick"), "용사 \"one\"");
    // A stored 0.25 is not turned into 0 for GetInt; the type has to match, or the caller's
    // default comes back.
    EXPECT_EQ(Preferences::GetInt("BGM_Volume", -1), -1) << "another type answers the default";
    EXPECT_FLOAT_EQ(Preferences::GetFloat("missing", 1.0f), 1.0f);
    EXPECT_TRUE(Preferences::HasKey("nick"));
    Preferences::DeleteKey("nick");
    EXPECT_FALSE(Preferences::HasKey("nick"));
    // JSON has a single number type, so 2.0 written as a bare 2 could be read as an integer. The
    // saved form has to keep it a float.
    Preferences::SetFloat("whole", 2.0f);
    Preferences::Save();
    Preferences::SetFile(Preferences::File());
    EXPECT_FLOAT_EQ(Preferences::GetFloat("whole"), 2.0f) << "a whole float stays a float";
}

// SetInt changes memory only. Without a Save, the reload finds nothing to restore.
TEST_F(PreferencesTest, UnsavedChangesAreNotWritten) {
    Preferences::SetInt("a", 1);
    Preferences::SetFile(Preferences::File());
    EXPECT_FALSE(Preferences::HasKey("a"));
}

TEST_F(PreferencesTest, CorruptFileIsSetAsideAndPreferencesStartEmpty) {
    const auto file = DataFolders::Persistent() / "preferences.json";
    // An ofstream creates no folders, so the persistent folder must already exist here. The stream
    // closes at the end of the statement, before SetFile reads the file.
    std::ofstream(file) << "{not json";
    Preferences::SetFile(file);
    EXPECT_FALSE(Preferences::HasKey("anything"));
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".corrupt"));
    // Once the broken file is moved aside, the same path must take a normal save and reload.
    Preferences::SetInt("fresh", 1);
    EXPECT_TRUE(Preferences::Save());
    Preferences::SetFile(file);
    EXPECT_EQ(Preferences::GetInt("fresh"), 1);
}

TEST_F(PreferencesTest, FoldersAreRootedAtTheBase) {
    EXPECT_EQ(DataFolders::Persistent(), base / "persistent");
    EXPECT_EQ(DataFolders::Documents(), base / "documents");
    EXPECT_EQ(DataFolders::Temporary(), base / "temporary");
    EXPECT_TRUE(std::filesystem::is_directory(base / "temporary"));
    // The preferences path follows the persistent folder at once, with no SetFile call in between.
    DataFolders::SetPersistent(base / "elsewhere");
    EXPECT_EQ(Preferences::File(), base / "elsewhere" / "preferences.json");
}

} // namespace
