// Unpacking the first-install archive: only plain names are written, flat, and oversized archives are refused.
#include <gtest/gtest.h>

#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "shell/bundle/ZipUtil.h"
#include "tests/support/ZipStamps.h"
#include "tests/support/CdnContent.h"

namespace {

namespace fs = std::filesystem;

/// Writes a zip whose entry names are exactly as given (libzip stores them unchecked).
void WriteZip(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& entries) {
    int code = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    // A fatal assertion leaves only this helper, not the test that called it, so a failed write is
    // reported and the test still runs on.
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, bytes] : entries) {
        if (name.ends_with("/")) {
            zip_dir_add(archive, name.c_str(), 0);
            continue;
        }
        // The last argument, 0, leaves the bytes with the caller: libzip neither copies nor frees
        // them and reads them in zip_close, so the entries must outlive that call.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

// Gives each test an empty extraction folder two levels below root, so an entry that climbs out by
// one level still lands inside root, where Written can see it and TearDown removes it.
class ZipExtractTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart; tests within one process
        // share the path, hence the removal before use.
        root = fs::temp_directory_path() / ("zipextract-" + std::to_string(::getpid()));
        fs::remove_all(root);
        target = root / "target" / "persistent";
        fs::create_directories(target);
    }
    void TearDown() override { fs::remove_all(root); }
    // Steps the handler until it reports no more work. The small default chunk splits even short
    // entries over several steps, and the step limit turns a handler that never finishes into a
    // failed expectation instead of a hang.
    ZipHandler Run(const fs::path& zip, size_t chunk = 4) {
        ZipHandler handler = ZipUtil::SetZipHandler(zip.string(), target.string());
        int steps = 0;
        while (handler.Step(chunk) && steps < 100000) ++steps;
        return handler;
    }
    // Lists from the parent of the extraction folder, so "persistent" itself is always in the
    // result and a file written beside it would show up. Directory iteration has no set order,
    // hence the sort.
    std::vector<std::string> Written() const {
        std::vector<std::string> names;
        for (const auto& f : fs::recursive_directory_iterator(root / "target"))
            names.push_back(fs::relative(f.path(), root / "target").generic_string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path root;
    fs::path target;
};

TEST_F(ZipExtractTest, HostileNamesAreSkippedAndNothingLeavesTheFolder) {
    const fs::path zip = root / "evil.zip";
    WriteZip(zip, {{"../escape.6.0.bundle", "x"},
                   {"/abs.6.0.bundle", "x"},
                   {"sub/nested.6.0.bundle", "x"},
                   {"sub\\win.6.0.bundle", "x"},
                   {"folder/", ""},
                   {"_GameConfig", "overwritten"},
                   {"AssetBundleData.txt", "AssetBundleData/1\n"},
                   {"good.6.0.bundle", "0123456789"}});
    // The existing file differs from the archive's entry of the same name, so an overwrite would
    // show in the text read back.
    test_support::WriteAll(target / "_GameConfig", "mine");
    ZipHandler handler = Run(zip);
    EXPECT_TRUE(handler.context.IsDone);
    EXPECT_FALSE(handler.Failure());
    EXPECT_EQ(Written(), (std::vector<std::string>{"persistent", "persistent/AssetBundleData.txt", "persistent/_GameConfig",
                                                   "persistent/good.6.0.bundle"}));
    // Ten bytes at the default chunk of 4 need three reads (4, 4, 2), so this also checks that the
    // pieces are joined in order.
    EXPECT_EQ(test_support::ReadAll(target / "good.6.0.bundle"), "0123456789");
    EXPECT_EQ(test_support::ReadAll(target / "_GameConfig"), "mine");
    EXPECT_FALSE(fs::exists(root / "escape.6.0.bundle"));
}

TEST_F(ZipExtractTest, ProgressCountsChunksAgainstEntries) {
    const fs::path zip = root / "two.zip";
    WriteZip(zip, {{"a.6.0.bundle", "12345678"}, {"b.6.0.bundle", "1234"}});
    ZipHandler handler = ZipUtil::SetZipHandler(zip.string(), target.string());
    std::vector<float> progress;
    while (handler.Step(4)) progress.push_back(handler.context.Progress);
    EXPECT_TRUE(handler.context.IsDone);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0.5f); // one chunk of two entries' count
    // 8 bytes make two chunks and 4 bytes one, so the count can reach 3 / 2 = 1.5.
    EXPECT_GE(progress.back(), 1.0f);  // three chunks: past 1, the caller clamps
}

TEST_F(ZipExtractTest, AnArchiveThatIsNoZipFailsCleanly) {
    test_support::WriteAll(root / "bad.zip", "this is not a zip archive");
    ZipHandler handler = Run(root / "bad.zip");
    EXPECT_FALSE(handler.context.IsDone);
    ASSERT_TRUE(handler.Failure());
    EXPECT_EQ(Written(), std::vector<std::string>{"persistent"});
}

TEST_F(ZipExtractTest, TooManyEntriesIsRefusedBeforeWriting) {
    std::vector<std::pair<std::string, std::string>> entries;
    // The inclusive bound makes MaxEntries + 1 entries, one over the limit. The names must differ,
    // because WriteZip replaces an entry whose name is repeated.
    for (size_t i = 0; i <= ZipHandler::MaxEntries; ++i) entries.emplace_back("e" + std::to_string(i) + ".6.0.bundle", "");
    WriteZip(root / "many.zip", entries);
    ZipHandler handler = Run(root / "many.zip");
    ASSERT_TRUE(handler.Failure());
    EXPECT_EQ(Written(), std::vector<std::string>{"persistent"});
}

TEST_F(ZipExtractTest, CompressToWritesTheEntriesInNameOrderWithTheFixedStamp) {
    for (const char* name : {"z.6.0.bundle", "AssetBundleData.txt", "a.6.0.bundle", "m/n.6.0.bundle"})
        test_support::WriteAll(root / "in" / name, name);
    ASSERT_TRUE(ZipUtil::CompressTo(root / "in", root / "out.zip"));
    std::vector<std::string> names;
    for (const auto& stamp : test_support::ReadZipStamps(root / "out.zip")) {
        names.push_back(stamp.name);
        EXPECT_EQ(stamp.dosTime, 0) << stamp.name;
        // A DOS date holds the day in the low 5 bits, the month above it and the years since 1980
        // above that, so this is 1 January 1980.
        EXPECT_EQ(stamp.dosDate, (1 << 5) | 1) << stamp.name;
    }
    // The names are compared in archive order, unsorted here; upper case comes before lower case,
    // so "AssetBundleData.txt" leads.
    EXPECT_EQ(names, (std::vector<std::string>{"AssetBundleData.txt", "a.6.0.bundle", "m/n.6.0.bundle", "z.6.0.bundle"}));
}

TEST_F(ZipExtractTest, CompressToRoundTrips) {
    test_support::WriteAll(root / "in" / "x.6.0.bundle", "abc");
    test_support::WriteAll(root / "in" / "AssetBundleData.txt", "v/1\n");
    ASSERT_TRUE(ZipUtil::CompressTo(root / "in", root / "out.zip"));
    ZipHandler handler = Run(root / "out.zip");
    EXPECT_TRUE(handler.context.IsDone);
    EXPECT_EQ(test_support::ReadAll(target / "x.6.0.bundle"), "abc");
    EXPECT_EQ(test_support::ReadAll(target / "AssetBundleData.txt"), "v/1\n");
}

} // namespace
