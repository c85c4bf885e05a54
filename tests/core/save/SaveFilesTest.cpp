// Save files: typed values, type mismatches, a crash before the rename, the legacy password, plain file moves.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/save/CredentialStore.h"
#include "core/save/DevicePathUtil.h"
#include "core/save/ES3Util.h"
#include "core/save/FileFactory.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestDriver.h"
#include "player/UserManager.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class SaveFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("savefiles-" + std::to_string(::getpid()));
        fs::remove_all(root);
        engine::DataFolders::SetBase(root);
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
    engine::testing::TestDriver driver; // the player data store is a scene-spanning manager
};

TEST_F(SaveFilesTest, TypedValuesRoundTripAndAnotherTypeIsAnError) {
    ES3Util::SaveConfig<int64_t>("uid", 9007199254740993LL);
    ES3Util::SaveConfig<int32_t>("agree", 1);
    ES3Util::SavePlayerInfo<std::vector<int32_t>>(42, "slots", {3, 1, 2});
    ES3Util::SavePlayerInfo<std::string>(43, "name", "용사");
    EXPECT_EQ(ES3Util::LoadConfig<int64_t>("uid"), 9007199254740993LL);
    EXPECT_EQ(ES3Util::LoadConfig<int32_t>("agree"), 1);
    EXPECT_EQ(ES3Util::LoadPlayerInfo<std::vector<int32_t>>(42, "slots"), (std::vector<int32_t>{3, 1, 2}));
    EXPECT_EQ(ES3Util::LoadPlayerInfo<std::string>(43, "name"), "용사");
    EXPECT_FALSE(ES3Util::IsContainKey(42, "name")) << "each player has a file of its own";
    EXPECT_THROW(ES3Util::LoadConfig<int32_t>("uid"), SaveFileError);
    EXPECT_THROW(ES3Util::LoadConfig<std::string>("agree"), SaveFileError);
    EXPECT_THROW(ES3Util::LoadConfig<int32_t>("missing"), SaveFileError);
}

TEST_F(SaveFilesTest, ACrashBetweenWriteAndRenameLeavesTheOldFileWhole) {
    ES3Util::SaveConfig<int32_t>("agree", 1);
    const std::string before = ReadAll(ES3Util::ConfigFile());
    // What a crash after writing the temporary file (cut short) and before the rename leaves behind.
    std::ofstream(ES3Util::ConfigFile().string() + ".tmp") << "{\"agree\": {\"__type\": \"Int32\", \"va";
    EXPECT_EQ(ReadAll(ES3Util::ConfigFile()), before);
    EXPECT_EQ(ES3Util::LoadConfig<int32_t>("agree"), 1);
    ES3Util::SaveConfig<int32_t>("agree", 0);
    EXPECT_EQ(ES3Util::LoadConfig<int32_t>("agree"), 0);
}

TEST_F(SaveFilesTest, LegacyPasswordMovesToTheCredentialStoreOnce) {
    ES3Util::SaveConfig<int64_t>("uid", 7);
    ES3Util::SaveConfig<std::string>("pw", "hunter2-secret");
    ES3Util::SaveConfig<int32_t>("agree", 1);
    UserManager::Instance().InitializeConfig();
    EXPECT_FALSE(ES3Util::IsContainsConfigKey("pw"));
    EXPECT_EQ(ReadAll(ES3Util::ConfigFile()).find("hunter2-secret"), std::string::npos);
    EXPECT_EQ(UserManager::GetSavedPw(), "hunter2-secret");
    struct stat info {};
    ASSERT_EQ(::stat(CredentialStore::File().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);
    // A file without "pw" stays as it is.
    const std::string after = ReadAll(ES3Util::ConfigFile());
    UserManager::Instance().InitializeConfig();
    EXPECT_EQ(ReadAll(ES3Util::ConfigFile()), after);
}

TEST_F(SaveFilesTest, FileMoveRefusesAnExistingTarget) {
    const fs::path a = engine::DataFolders::Persistent() / "a.txt", b = engine::DataFolders::Persistent() / "b.txt";
    const std::string bytes = "first";
    ASSERT_TRUE(FileFactory::FileSave(a, std::as_bytes(std::span(bytes))));
    ASSERT_TRUE(FileFactory::FileSave(b, std::as_bytes(std::span(std::string_view("second")))));
    EXPECT_FALSE(FileFactory::FileMove(a, b));
    EXPECT_EQ(ReadAll(a), "first");
    EXPECT_EQ(ReadAll(b), "second");
    FileFactory::FileDelete(b);
    EXPECT_TRUE(FileFactory::FileMove(a, b));
    EXPECT_FALSE(FileFactory::FileExist(a));
    EXPECT_EQ(ReadAll(b), "first");
    EXPECT_FALSE(FileFactory::FileMove(a, b)) << "no source";
}

TEST(DevicePathUtilTest, DocumentsFolderByPlatform) {
    using P = DevicePathUtil::Platform;
    EXPECT_EQ(DevicePathUtil::PathForDocumentsFile(P::Android, "/data/app/files", "/apk/data", "server.txt"),
              "/data/app/server.txt");
    EXPECT_EQ(DevicePathUtil::PathForDocumentsFile(P::IPhone, "/var/docs", "/app/data", "server.txt"), "/var/docs/server.txt");
    EXPECT_EQ(DevicePathUtil::PathForDocuments(P::Other, "/home/u/persistent", "/opt/game/data"), "/opt/game");
}

} // namespace
