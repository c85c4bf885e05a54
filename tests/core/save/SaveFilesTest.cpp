// Save files: typed values, type mismatches, a crash before the rename, damaged files and their last good copy,
// the legacy password, plain file moves.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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

// Reads raw bytes, without newline translation, so files can be compared exactly. A file that
// cannot be opened reads as an empty string, so whether a file exists has to be asked with
// fs::exists.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Points the data folders at a temporary directory of this process, cleared both before and after
// each test, so files of a run that was cut off do not leak in. Clearing the whole directory also
// takes the ".bak" and ".corrupt" copies beside the saves.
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
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold; if the value
    // passed through a double it would come back as 9007199254740992.
    ES3Util::SaveConfig<int64_t>("uid", 9007199254740993LL);
    ES3Util::SaveConfig<int32_t>("agree", 1);
    ES3Util::SavePlayerInfo<std::vector<int32_t>>(42, "slots", {3, 1, 2});
    ES3Util::SavePlayerInfo<std::string>(43, "name", "용사");
    EXPECT_EQ(ES3Util::LoadConfig<int64_t>("uid"), 9007199254740993LL);
    EXPECT_EQ(ES3Util::LoadConfig<int32_t>("agree"), 1);
    EXPECT_EQ(ES3Util::LoadPlayerInfo<std::vector<int32_t>>(42, "slots"), (std::vector<int32_t>{3, 1, 2}));
    EXPECT_EQ(ES3Util::LoadPlayerInfo<std::string>(43, "name"), "용사");
    EXPECT_FALSE(ES3Util::IsContainKey(42, "name")) << "each player has a file of its own";
    // The stored type must match the requested one: the int64_t entry is not narrowed, the number
    // is not turned into text, and a missing key throws instead of giving a default.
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
    // The store's creation reads the config too, so it is made only now, over the legacy file.
    UserManager::CreateInstance();
    // Moves "pw" out of the config into the credential store. The config's ".bak" normally follows
    // a save, so the text has to disappear from both files, not only from the live one.
    UserManager::Instance().InitializeConfig();
    EXPECT_FALSE(ES3Util::IsContainsConfigKey("pw"));
    EXPECT_EQ(ReadAll(ES3Util::ConfigFile()).find("hunter2-secret"), std::string::npos);
    EXPECT_EQ(ReadAll(ES3Util::ConfigFile().string() + ".bak").find("hunter2-secret"), std::string::npos)
        << "the last good copy must not keep the old password either";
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

// A damaged "_GameConfig", twice: the account identity comes back from the last good copy each time, and the
// first damaged copy set aside is still there, byte for byte, after the second.
TEST_F(SaveFilesTest, IdentitySurvivesADamagedConfigTwiceAndNoSetAsideCopyIsOverwritten) {
    // The first and second damage of a case differ so that the copies set aside can be told apart.
    // The random bytes are given with their length, 4 bytes plus 8 for " garbage" making 12, and
    // the oversized text is one byte over the limit.
    const struct {
        const char* what;
        std::string first;
        std::string second;
    } cases[] = {
        {"cut short", R"({"uid":{"__type":"Int64","value":1)", R"({"ud)"},
        {"random bytes", std::string("\x89\x01\xff\xfe garbage", 12), "\x01\x02\x03"},
        {"empty", "", " "},
        {"not an object", "[1,2,3]", "\"uid\""},
        {"larger than allowed", std::string(ES3Util::MAX_FILE_BYTES + 1, ' '), "{"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, copies set aside in the previous case would still hold the names
        // ".corrupt" and ".corrupt.2" that this case checks.
        fs::remove_all(root);
        // What a first run and a login write, key by key.
        ES3Util::SaveConfig<int64_t>("uid", 0);
        ES3Util::SaveConfig<int64_t>("udid", 123456789);
        ES3Util::SaveConfig<int32_t>("agree", 1);
        ES3Util::SaveConfig<int64_t>("uid", 9001);
        ES3Util::SaveConfig<int64_t>("last_pid", 77);
        const fs::path config = ES3Util::ConfigFile();
        // The second damage hits the file that the first round restored, so recovery must both
        // rewrite the config and keep its copy good. The stream lives in a block of its own, which
        // closes it and hands over the bytes before the first read.
        for (const std::string* damage : {&c.first, &c.second}) {
            { std::ofstream(config, std::ios::binary | std::ios::trunc) << *damage; }
            EXPECT_TRUE(ES3Util::IsExistConfigFile());
            EXPECT_EQ(ES3Util::LoadConfig<int64_t>("udid"), 123456789);
            EXPECT_EQ(ES3Util::LoadConfig<int32_t>("agree"), 1);
            EXPECT_EQ(UserManager::GetSavedUid(), 9001);
            EXPECT_EQ(UserManager::GetSavedLastPid(), 77);
        }
        EXPECT_EQ(ReadAll(config.string() + ".corrupt"), c.first);
        EXPECT_EQ(ReadAll(config.string() + ".corrupt.2"), c.second);
    }
}

// The account password must survive damage to its file as the identity survives damage to the config.
TEST_F(SaveFilesTest, TheStoredPasswordSurvivesADamagedCredentialFile) {
    const struct {
        const char* what;
        std::string damage;
    } cases[] = {
        {"cut short", R"({"account_pw":"s3)"},
        {"random bytes", std::string("\x89\x01\xff\xfe", 4)},
        {"empty", ""},
        {"not an object", "[\"account_pw\"]"},
        {"larger than allowed", std::string((1u << 20) + 1, ' ')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root);
        // Two writes with different values: a copy that lagged one write behind would bring back
        // "first".
        ASSERT_TRUE(CredentialStore::Write("account_pw", "first"));
        ASSERT_TRUE(CredentialStore::Write("account_pw", "s3cret"));
        { std::ofstream(CredentialStore::File(), std::ios::binary | std::ios::trunc) << c.damage; }
        EXPECT_EQ(CredentialStore::Read("account_pw"), "s3cret");
        EXPECT_EQ(CredentialStore::Read("account_pw"), "s3cret") << "the file itself was put back";
        struct stat info {};
        ASSERT_EQ(::stat(CredentialStore::File().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        ASSERT_EQ(::stat((CredentialStore::File().string() + ".bak").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    // A file deleted on purpose (the account reset) is not brought back.
    fs::remove(CredentialStore::File());
    // The ".bak" beside it is still there, but only a file that is present and unreadable is
    // restored from it; an absent one reads as empty.
    EXPECT_EQ(CredentialStore::Read("account_pw"), "");
}

// Damage that still parses, to a "_GameConfig" that holds an account: the account comes back from the last good
// copy, the copy is left byte for byte as it was, and the damaged text is set aside. Files of this version carry a
// check sum; files of an earlier version (none, in the file or its copy) are held to what their keys can hold.
struct ParsedDamage {
    const char* name;
    // True builds the config and its copy by hand without "__digest"; false lets SaveConfig write
    // them. It decides which defence the case exercises: the checks on single entries or the check
    // sum.
    bool earlierVersion;
    // Gets the whole undamaged file text and returns the whole text to write in its place.
    std::string (*damage)(const std::string& text);
};

nlohmann::json Parsed(const std::string& text) { return nlohmann::json::parse(text); }
// Replaces or adds one entry and leaves the rest, including a "__digest", as it was; the table
// uses it only for files without one.
std::string WithEntry(const std::string& text, const char* key, nlohmann::json entry) {
    nlohmann::json doc = Parsed(text);
    doc[key] = std::move(entry);
    return doc.dump();
}
// Typed("Int64", 9001) gives {"__type":"Int64","value":9001}, the form the config uses for an
// entry.
nlohmann::json Typed(const char* type, nlohmann::json value) { return {{"__type", type}, {"value", std::move(value)}}; }

// The first four cases start from files with a check sum, so even text made of valid entries, such
// as a config lacking only "uid", has to be noticed. The others have none and must be caught by
// the entry itself: an id that is negative, zero, a fraction or text, a number without its type,
// an agreement of 7.
const ParsedDamage kParsedDamage[] = {
    {"EmptyObject", false, [](const std::string&) { return std::string("{}"); }},
    {"OneDigitChanged", false,
     [](const std::string& t) {
         std::string d = t;
         // Replaces four characters with four, so the length stays the same. If "9001" were not
         // found, replace would throw std::out_of_range, so the case cannot pass with an undamaged
         // file.
         d.replace(d.rfind("9001"), 4, "9002");  // the account id, not a digit of the check sum
         return d;
     }},
    {"CheckSumDropped", false,
     [](const std::string& t) {
         nlohmann::json doc = Parsed(t);
         doc.erase("__digest");
         return doc.dump();
     }},
    {"KeyDropped", false,
     [](const std::string& t) {
         nlohmann::json doc = Parsed(t);
         doc.erase("uid");
         return doc.dump();
     }},
    {"UidNegative", true, [](const std::string& t) { return WithEntry(t, "uid", Typed("Int64", -9001)); }},
    {"UidAsText", true, [](const std::string& t) { return WithEntry(t, "uid", Typed("String", "9001")); }},
    {"UidFraction", true, [](const std::string& t) { return WithEntry(t, "uid", Typed("Int64", 9001.5)); }},
    {"UidBareNumber", true, [](const std::string& t) { return WithEntry(t, "uid", 9001); }},
    {"UidCleared", true, [](const std::string& t) { return WithEntry(t, "uid", Typed("Int64", 0)); }},
    {"DeviceIdZero", true, [](const std::string& t) { return WithEntry(t, "udid", Typed("Int64", 0)); }},
    {"AgreementSeven", true, [](const std::string& t) { return WithEntry(t, "agree", Typed("Int32", 7)); }},
};

class ParsedConfigDamage : public SaveFilesTest, public ::testing::WithParamInterface<ParsedDamage> {};

TEST_P(ParsedConfigDamage, IsRestoredFromTheLastGoodCopyAndTheCopyIsLeftAlone) {
    const fs::path config = ES3Util::ConfigFile();
    const fs::path copy = config.string() + ".bak";
    if (GetParam().earlierVersion) {
        const nlohmann::json doc = {{"uid", Typed("Int64", 9001)},
                                    {"udid", Typed("Int64", 123456789)},
                                    {"agree", Typed("Int32", 1)},
                                    {"last_pid", Typed("Int64", 77)}};
        fs::create_directories(config.parent_path());
        std::ofstream(config) << doc.dump();
        std::ofstream(copy) << doc.dump();
    } else {
        ES3Util::SaveConfig<int64_t>("uid", 0);
        ES3Util::SaveConfig<int64_t>("udid", 123456789);
        ES3Util::SaveConfig<int32_t>("agree", 1);
        ES3Util::SaveConfig<int64_t>("uid", 9001);
        ES3Util::SaveConfig<int64_t>("last_pid", 77);
    }
    // Without this check, a restore could hide a starting file that was already rejected. The
    // copy's bytes are taken after this read, so the later comparison covers only what happens
    // from the damage on.
    ASSERT_EQ(UserManager::GetSavedUid(), 9001) << "the undamaged file reads as written";
    const std::string copyBefore = ReadAll(copy);
    const std::string damaged = GetParam().damage(ReadAll(config));
    { std::ofstream(config, std::ios::binary | std::ios::trunc) << damaged; }

    // This is the first access after the damage, so it is the one that meets the damaged file; the
    // loads after it must see the restored values.
    EXPECT_TRUE(ES3Util::IsExistConfigFile());
    EXPECT_EQ(UserManager::GetSavedUid(), 9001);
    EXPECT_EQ(ES3Util::LoadConfig<int64_t>("udid"), 123456789);
    EXPECT_EQ(ES3Util::LoadConfig<int32_t>("agree"), 1);
    EXPECT_EQ(UserManager::GetSavedLastPid(), 77);
    EXPECT_EQ(ReadAll(config.string() + ".corrupt"), damaged);
    EXPECT_EQ(ReadAll(copy), copyBefore) << "the last good copy is never written from damage";
}

// GoogleTest accepts only letters, digits and underscores in these names, and each must be unique,
// hence names without spaces in the table.
INSTANTIATE_TEST_SUITE_P(Cases, ParsedConfigDamage, ::testing::ValuesIn(kParsedDamage),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFilesTest, AFileOfAnEarlierVersionIsReadAsItIsAndGetsACheckSumWithItsNextWrite) {
    const fs::path config = ES3Util::ConfigFile();
    fs::create_directories(config.parent_path());
    std::ofstream(config) << R"({"uid":{"__type":"Int64","value":9001},"udid":{"__type":"Int64","value":5}})";
    EXPECT_EQ(UserManager::GetSavedUid(), 9001);
    // Here neither the file nor a copy has a check sum, so its absence is not taken for damage and
    // nothing is set aside.
    EXPECT_FALSE(fs::exists(config.string() + ".corrupt"));
    ES3Util::SaveConfig<int32_t>("agree", 1);
    EXPECT_TRUE(Parsed(ReadAll(config)).contains("__digest"));
    EXPECT_EQ(ReadAll(config.string() + ".bak"), ReadAll(config));
    EXPECT_EQ(UserManager::GetSavedUid(), 9001);
}

TEST_F(SaveFilesTest, AWriteAfterTheFileWentMissingLeavesAGoodCopyAlone) {
    ES3Util::SaveConfig<int64_t>("uid", 9001);
    const fs::path config = ES3Util::ConfigFile();
    const std::string copyBefore = ReadAll(config.string() + ".bak");
    // Only the config goes. Its ".bak" still holds uid 9001 and may be the last place that does,
    // so the save that creates a new file must not overwrite it.
    fs::remove(config);
    ES3Util::SaveConfig<int64_t>("udid", 5);
    EXPECT_EQ(ReadAll(config.string() + ".bak"), copyBefore) << "the new file was not read whole, so the copy stays";
    ES3Util::SaveConfig<int32_t>("agree", 1);
    EXPECT_EQ(ReadAll(config.string() + ".bak"), ReadAll(config)) << "once read whole and valid, the copy follows";
}

TEST_F(SaveFilesTest, DamageWithoutAGoodCopyStartsAfreshAndStillKeepsTheDamagedFile) {
    ES3Util::SaveConfig<int64_t>("udid", 5);
    const fs::path config = ES3Util::ConfigFile();
    fs::remove(config.string() + ".bak");  // a copy lost as well (or a file of an earlier version)
    { std::ofstream(config, std::ios::binary | std::ios::trunc) << "{broken"; }
    // With no copy to restore from, the damaged file is set aside and the config counts as absent,
    // so the load that follows throws as it does for a missing key.
    EXPECT_FALSE(ES3Util::IsExistConfigFile());
    EXPECT_THROW(ES3Util::LoadConfig<int64_t>("udid"), SaveFileError);
    EXPECT_EQ(ReadAll(config.string() + ".corrupt"), "{broken");
    // Past the number of copies kept, later damage is dropped rather than written over a kept copy.
    for (int i = 2; i <= ES3Util::MAX_CORRUPT_COPIES + 2; ++i) {
        // Each round first writes a valid file, so the damage after it is a new event with its own
        // text. The first copy has no number, so round i fills ".corrupt." plus i up to
        // MAX_CORRUPT_COPIES; the last two rounds find no free name, and their damage is dropped.
        ES3Util::SaveConfig<int64_t>("udid", i);
        { std::ofstream(config, std::ios::binary | std::ios::trunc) << "{broken " << i; }
        (void)ES3Util::IsExistConfigFile();
    }
    EXPECT_EQ(ReadAll(config.string() + ".corrupt"), "{broken");
    EXPECT_EQ(ReadAll(config.string() + ".corrupt." + std::to_string(ES3Util::MAX_CORRUPT_COPIES)),
              "{broken " + std::to_string(ES3Util::MAX_CORRUPT_COPIES));
    EXPECT_FALSE(fs::exists(config.string() + ".corrupt." + std::to_string(ES3Util::MAX_CORRUPT_COPIES + 1)));
    // The last round saved this value just before its damage, so the restore works even when the
    // damaged text itself was dropped.
    EXPECT_EQ(ES3Util::LoadConfig<int64_t>("udid"), ES3Util::MAX_CORRUPT_COPIES + 2) << "restored from the last good copy";
}

TEST_F(SaveFilesTest, ASnapshotAndABatchReadAndWriteManyKeysAsSingleCalls) {
    SaveFileBatch batch(ES3Util::PlayerFile(5));
    batch.Save<int32_t>("a", 1);
    batch.Save<std::string>("b", "둘");
    batch.Save<std::vector<int32_t>>("c", {3});
    EXPECT_FALSE(fs::exists(ES3Util::PlayerFile(5))) << "nothing is written before the commit";
    batch.Commit();
    ES3Util::SavePlayerInfo<int32_t>(5, "d", 4);
    // Taken after "d" was added on top of the batch, the snapshot keeps what the file held at that
    // moment: "a" stays 1 although the file is given 10 afterwards.
    const SaveFileSnapshot snapshot = ES3Util::OpenPlayerInfo(5);
    ES3Util::SavePlayerInfo<int32_t>(5, "a", 10);  // a later write is not seen by the snapshot
    EXPECT_EQ(snapshot.Load<int32_t>("a"), 1);
    EXPECT_EQ(snapshot.Load<std::string>("b"), "둘");
    EXPECT_EQ(snapshot.Load<std::vector<int32_t>>("c"), (std::vector<int32_t>{3}));
    EXPECT_TRUE(snapshot.Contains("d"));
    EXPECT_FALSE(snapshot.Contains("e"));
    EXPECT_THROW(snapshot.Load<int64_t>("a"), SaveFileError) << "another type";
    EXPECT_THROW(snapshot.Load<int32_t>("e"), SaveFileError);
    // Player 6 has no file. Opening it still gives a snapshot, an empty one, and the error comes
    // only when a key is loaded.
    EXPECT_FALSE(ES3Util::OpenPlayerInfo(6).Contains("a"));
    EXPECT_THROW(ES3Util::OpenPlayerInfo(6).Load<int32_t>("a"), SaveFileError);
}

TEST(DevicePathUtilTest, DocumentsFolderByPlatform) {
    using P = DevicePathUtil::Platform;
    // Android takes the parent of the first path, "/data/app/files" giving "/data/app". The iPhone
    // uses that path unchanged, and Other takes the parent of the second, "/opt/game/data" giving
    // "/opt/game".
    EXPECT_EQ(DevicePathUtil::PathForDocumentsFile(P::Android, "/data/app/files", "/apk/data", "server.txt"),
              "/data/app/server.txt");
    EXPECT_EQ(DevicePathUtil::PathForDocumentsFile(P::IPhone, "/var/docs", "/app/data", "server.txt"), "/var/docs/server.txt");
    EXPECT_EQ(DevicePathUtil::PathForDocuments(P::Other, "/home/u/persistent", "/opt/game/data"), "/opt/game");
}

} // namespace
