// The zip reader: entry lists, chunked reads, and archives from outside that are refused instead of trusted.
#include "engine/files/ZipReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "tests/support/MiniWorkbook.h"

namespace {

using engine::ZipReader;

// Gives each test an empty folder and the helpers to fill it and to read streams back. The
// parameterised suites below derive from it, so they get the same set-up.
class ZipReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("zip_reader_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run left if it stopped before TearDown.
        std::filesystem::remove_all(folder_);
        // The name of a parameterised test contains a slash, as in
        // "DamagedArchiveIsAnErrorNotACrash/empty", so the path gains a level and both folders
        // have to be made.
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path Write(const std::vector<fixtures::ZipPart>& parts, const std::string& name = "a.zip") {
        const auto path = folder_ / name;
        fixtures::WriteZip(path, parts);
        return path;
    }

    // The standard fixes the output of mt19937 for a given seed, so the bytes are the same in
    // every run. They hardly compress, which keeps the packed data about as long as the content.
    static std::string Noise(std::size_t size, unsigned seed) {
        std::mt19937 random(seed);
        std::string text(size, '\0');
        for (auto& c : text) c = static_cast<char>(random() & 0xFF);
        return text;
    }

    // Reads until a call returns 0 bytes, which marks the end of the entry. Each call overwrites
    // the buffer from its start, so only the first n bytes are appended.
    static std::string ReadAllInChunks(engine::ZipEntryStream& stream, std::size_t chunk) {
        std::string out;
        std::vector<std::byte> buffer(chunk);
        for (;;) {
            auto n = stream.Read(buffer);
            EXPECT_TRUE(n.Ok()) << n.Error();
            // EXPECT does not leave the function, so a failed read has to end the loop here;
            // otherwise it could go on for ever.
            if (!n || n.Value() == 0) break;
            out.append(reinterpret_cast<const char*>(buffer.data()), n.Value());
        }
        return out;
    }

    std::filesystem::path folder_;
};

TEST_F(ZipReaderTest, ListsEntriesWithNamesAndSizesFromFileAndMemory) {
    const std::string big = Noise(100000, 1);
    const auto path = Write({{"index.json", "{}"}, {"sprites/hero.png", big, true}, {"sounds/", ""}});
    auto fromFile = ZipReader::OpenFile(path);
    ASSERT_TRUE(fromFile) << fromFile.Error();
    auto fromMemory = ZipReader::OpenMemory(fixtures::ReadBytes(path));
    ASSERT_TRUE(fromMemory) << fromMemory.Error();
    // An archive opened from a file and one opened from memory must answer alike, so both go
    // through the same checks.
    for (const ZipReader* zip : {&fromFile.Value(), &fromMemory.Value()}) {
        const auto entries = zip->Entries();
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries[0].name, "index.json");
        EXPECT_EQ(entries[0].uncompressedSize, 2u);
        EXPECT_EQ(entries[1].name, "sprites/hero.png");
        EXPECT_EQ(entries[1].uncompressedSize, big.size());
        EXPECT_FALSE(entries[1].isDirectory);
        EXPECT_TRUE(entries[2].isDirectory);
        ASSERT_NE(zip->Find("sprites/hero.png"), nullptr);
        // The index is the entry's place in the list that Entries returns. The lookup below
        // differs only in the case of one letter and must find nothing.
        EXPECT_EQ(zip->Find("sprites/hero.png")->index, 1u);
        EXPECT_EQ(zip->Find("Sprites/hero.png"), nullptr);
    }
}

// Chunk sizes around the stream's edges: one byte, odd sizes, exactly the entry, larger than it.
class ZipChunkTest : public ZipReaderTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(ZipChunkTest, ReadsEveryByteOnceWhateverTheChunkSize) {
    // A long run that packs to almost nothing is followed by noise that hardly packs at all, so
    // the amount of output per input byte changes sharply within one entry.
    const std::string deflated = std::string(30000, 'a') + Noise(20000, 2);
    const std::string stored = Noise(5001, 3);
    auto zip = ZipReader::OpenFile(Write({{"d.bin", deflated}, {"s.bin", stored, true}}));
    ASSERT_TRUE(zip) << zip.Error();
    for (const auto& [name, expected] : {std::pair{"d.bin", deflated}, std::pair{"s.bin", stored}}) {
        auto stream = zip.Value().OpenEntry(name);
        ASSERT_TRUE(stream) << stream.Error();
        EXPECT_EQ(ReadAllInChunks(stream.Value(), GetParam()), expected) << name;
        // Holds once the helper has seen the read of 0 bytes; the count shows that nothing was
        // skipped or delivered twice.
        EXPECT_TRUE(stream.Value().AtEnd());
        EXPECT_EQ(stream.Value().BytesRead(), expected.size());
    }
}

// For the 5001 bytes of s.bin, 7 leaves a last piece of 3 bytes, 4096 leaves 905, and 5001 fits
// exactly. The two largest sizes exceed both entries.
INSTANTIATE_TEST_SUITE_P(Chunks, ZipChunkTest, ::testing::Values(1, 7, 4096, 5001, 65536, 1 << 20));

// The reader is moved into a local that dies at the end of its block, before the first read. The
// stream must therefore hold on to the archive's bytes itself.
TEST_F(ZipReaderTest, StreamKeepsItsArchiveAlive) {
    auto zip = ZipReader::OpenMemory(fixtures::ReadBytes(Write({{"a.txt", "hello"}})));
    ASSERT_TRUE(zip);
    auto stream = zip.Value().OpenEntry("a.txt");
    ASSERT_TRUE(stream);
    { ZipReader gone = std::move(zip.Value()); }
    EXPECT_EQ(ReadAllInChunks(stream.Value(), 2), "hello");
}

TEST_F(ZipReaderTest, ReadEntryIsBoundedBeforeReading) {
    auto zip = ZipReader::OpenFile(Write({{"big.bin", std::string(1 << 20, 'z')}}));
    ASSERT_TRUE(zip);
    // The entry unpacks to 1048576 bytes against a limit of 1000. The later read with a limit of
    // exactly that size succeeds, so the limit is inclusive.
    auto refused = zip.Value().ReadEntry("big.bin", 1000);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.Error().find("big.bin"), std::string::npos);
    auto whole = zip.Value().ReadEntryText("big.bin", 1 << 20);
    ASSERT_TRUE(whole) << whole.Error();
    EXPECT_EQ(whole.Value().size(), std::size_t{1} << 20);
    EXPECT_FALSE(zip.Value().ReadEntry("missing", 10));
    EXPECT_FALSE(zip.Value().OpenEntry("missing"));
}

TEST_F(ZipReaderTest, RefusesMoreEntriesThanAllowed) {
    std::vector<fixtures::ZipPart> parts;
    for (int i = 0; i < 20; ++i) parts.push_back({"f" + std::to_string(i), "x"});
    const auto path = Write(parts);
    engine::ZipLimits limits;
    // One below the 20 entries present. The error has to state the number found, and raising the
    // limit to 20 lets the same file open.
    limits.maxEntries = 19;
    auto refused = ZipReader::OpenFile(path, limits);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.Error().find("20 entries"), std::string::npos) << refused.Error();
    limits.maxEntries = 20;
    EXPECT_TRUE(ZipReader::OpenFile(path, limits));
}

TEST_F(ZipReaderTest, EntryNamesAreKeysNeverPaths) {
    // Names that would climb out of a folder are listed as they stand; reading them touches no file.
    const auto path = Write({{"../../escape.txt", "x"}, {"/abs/path.txt", "y"}});
    auto zip = ZipReader::OpenFile(path);
    ASSERT_TRUE(zip) << zip.Error();
    ASSERT_EQ(zip.Value().Entries().size(), 2u);
    EXPECT_EQ(zip.Value().Entries()[0].name, "../../escape.txt");
    auto text = zip.Value().ReadEntryText("../../escape.txt", 10);
    ASSERT_TRUE(text);
    EXPECT_EQ(text.Value(), "x");
    // This is the place "../../escape.txt" would lead to if it were resolved from the test's
    // folder.
    EXPECT_FALSE(std::filesystem::exists(folder_.parent_path().parent_path() / "escape.txt"));
}

// Takes the archive's bytes and returns the damaged ones, which may be fewer or none at all.
struct BrokenArchive {
    const char* name;
    std::function<std::string(std::string)> damage;
};

class ZipBrokenTest : public ZipReaderTest, public ::testing::WithParamInterface<BrokenArchive> {};

// Accepts two outcomes: the archive is refused with a message, or it opens and reading the entry
// does not give back the original content. Which of them applies depends on where the damage lies.
TEST_P(ZipBrokenTest, DamagedArchiveIsAnErrorNotACrash) {
    const std::string content = Noise(50000, 4);
    const auto path = Write({{"data.bin", content}});
    const auto original = fixtures::ReadBytes(path);
    std::string bytes(reinterpret_cast<const char*>(original.data()), original.size());
    bytes = GetParam().damage(bytes);
    std::vector<std::byte> damaged(bytes.size());
    // An empty vector may have a null data pointer, and memcpy must not be given one even for zero
    // bytes.
    if (!bytes.empty()) std::memcpy(damaged.data(), bytes.data(), bytes.size());
    auto zip = ZipReader::OpenMemory(damaged);
    if (!zip) {
        EXPECT_FALSE(zip.Error().empty());
        return;
    }
    // Opened: then reading the damaged entry must fail.
    auto all = zip.Value().ReadEntry("data.bin", 1 << 20);
    // The order matters: the value is looked at only after a successful read, and memcmp runs only
    // on equal sizes, so it cannot read past the shorter one.
    EXPECT_FALSE(all && all.Value().size() == content.size() &&
                 std::memcmp(all.Value().data(), content.data(), content.size()) == 0);
}

// A zip's directory stands at its end, so cutting the file in half loses it. The closing record
// takes 22 bytes when it has no comment, so cutting 30 removes it and the tail of the directory.
// The flipped bytes 100 to 199 lie in the packed data, behind the short header and name at the
// front, so the directory stays intact and the read has to notice.
INSTANTIATE_TEST_SUITE_P(
    Damage, ZipBrokenTest,
    ::testing::Values(BrokenArchive{"empty", [](std::string) { return std::string(); }},
                      BrokenArchive{"not_a_zip", [](std::string) { return std::string("hello, not a zip"); }},
                      BrokenArchive{"truncated", [](std::string b) { return b.substr(0, b.size() / 2); }},
                      BrokenArchive{"directory_gone", [](std::string b) { return b.substr(0, b.size() - 30); }},
                      BrokenArchive{"data_flipped",
                                    [](std::string b) {
                                        for (std::size_t i = 100; i < 200; ++i) b[i] = static_cast<char>(~b[i]);
                                        return b;
                                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// The folder exists but the file does not; the error must name the file that was asked for.
TEST_F(ZipReaderTest, MissingFileIsAnError) {
    auto zip = ZipReader::OpenFile(folder_ / "nothing.zip");
    ASSERT_FALSE(zip);
    EXPECT_NE(zip.Error().find("nothing.zip"), std::string::npos);
}

} // namespace
