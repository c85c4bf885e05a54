// Bundle files: index order, reading assets back, and refusing files that are not bundles.
#include <gtest/gtest.h>

#include <zip.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BuiltInResources.h"
#include "tests/support/ZipStamps.h"

namespace {

// Exercises reading packed assets and loose files on real files under the temporary directory.
// Bundle tests write an archive with the writer, or build a faulty one by hand, then open it and
// load assets by name; a bad archive has to fail on opening, a damaged entry only when it is
// loaded. The loose-file tests cover which relative paths are accepted, how an alias and a file
// stem lead to a file, and how a whole file is read. Folder names carry the process id, so test
// processes running side by side do not share files.
class AssetBundleFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("asset_bundle_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(AssetBundleFiles, ListsAssetsInWrittenOrderAndReadsThemBack) {
    engine::AssetBundleWriter writer;
    ASSERT_TRUE(writer.Add("b/zeta.xml", "<rows/>"));
    // The length is given because the text holds a zero byte: built from a plain C string, it
    // would stop after four bytes instead of six.
    ASSERT_TRUE(writer.Add("a/alpha.png", std::string("\x89PNG\0\1", 6)));
    // Three names are refused: one already added, one that climbs out of the bundle, and the one
    // the index itself uses. The name list read back below shows that none of them left a trace.
    EXPECT_FALSE(writer.Add("b/zeta.xml", "again"));
    EXPECT_FALSE(writer.Add("../escape.xml", "x"));
    EXPECT_FALSE(writer.Add("bundle.index", "x"));
    ASSERT_TRUE(writer.Write(dir / "t.bundle"));

    auto bundle = engine::AssetBundle::Open(dir / "t.bundle");
    ASSERT_TRUE(bundle);
    // The names were added against alphabetical order, so a sorted list would fail here.
    EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"b/zeta.xml", "a/alpha.png"}));
    auto png = bundle->LoadAsset("a/alpha.png");
    ASSERT_TRUE(png);
    // The name is the file's stem without folder or extension, and the kind matches the .png
    // extension.
    EXPECT_EQ(png->Name(), "alpha");
    EXPECT_EQ(png->Kind(), engine::AssetKind::Texture);
    EXPECT_EQ(png->Bytes(), std::string_view("\x89PNG\0\1", 6));
    EXPECT_EQ(bundle->LoadAsset("not/listed.xml"), nullptr);
    // Unloading closes the bundle to further loads, even of a listed name, but an asset already
    // handed out keeps its six bytes.
    bundle->Unload();
    EXPECT_EQ(png->Bytes().size(), 6u);
    EXPECT_EQ(bundle->LoadAsset("b/zeta.xml"), nullptr);
}

TEST_F(AssetBundleFiles, EveryEntryCarriesTheFixedStampSoRepackingChangesNoByte) {
    engine::AssetBundleWriter writer;
    ASSERT_TRUE(writer.Add("b/zeta.xml", "<rows/>"));
    ASSERT_TRUE(writer.Add("a/alpha.png", "png"));
    ASSERT_TRUE(writer.Write(dir / "t.bundle"));
    const auto stamps = test_support::ReadZipStamps(dir / "t.bundle");
    ASSERT_EQ(stamps.size(), 3u) << "the index and two entries";
    // Not the time of writing: 1980-01-01 00:00, whatever the clock and the time zone.
    for (const auto& stamp : stamps) {
        EXPECT_EQ(stamp.dosTime, 0) << stamp.name;
        // A DOS date holds the years since 1980 from bit 9 up, the month in bits 5 to 8 and the
        // day in bits 0 to 4. Year 0, month 1 and day 1 therefore give 32 + 1 = 33.
        EXPECT_EQ(stamp.dosDate, (1 << 5) | 1) << stamp.name;
    }
}

TEST_F(AssetBundleFiles, RefusesFilesThatAreNotBundles) {
    {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before anything opens it.
        std::ofstream(dir / "garbage.bundle") << "not a zip at all";
    }
    {
        int err = 0;
        zip_t* z = zip_open((dir / "noindex.bundle").string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        // The last argument, 0, tells libzip not to free the buffer. The bytes are read no earlier
        // than zip_close, so they must live until then, as a string literal does.
        zip_source_t* s = zip_source_buffer(z, "x", 1, 0);
        zip_file_add(z, "item.xml", s, 0);
        zip_close(z);
        z = zip_open((dir / "badindex.bundle").string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        // This index names ghost.xml, but the archive has no such entry. The length of 10 is nine
        // characters and the newline.
        s = zip_source_buffer(z, "ghost.xml\n", 10, 0);
        zip_file_add(z, "bundle.index", s, 0);
        zip_close(z);
    }
    // The last name was never written, so a file that does not exist must also give both a null
    // bundle and a reason.
    for (const char* name : {"garbage.bundle", "noindex.bundle", "badindex.bundle", "absent.bundle"}) {
        std::string error;
        EXPECT_EQ(engine::AssetBundle::Open(dir / name, &error), nullptr) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

// Same-size damage inside an entry keeps every declared size right: only the entry's CRC can tell.
TEST_F(AssetBundleFiles, AnEntryWhoseBytesChangedIsNotHandedOut) {
    std::string noise(4096, '\0');
    uint32_t state = 12345;
    // A fixed seed gives the same noise on each run. The top byte of the state is used because the
    // low bits of such a generator repeat quickly, and bytes without a pattern do not shrink under
    // compression, so they can be found in the archive as they are.
    for (char& c : noise) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
    engine::AssetBundleWriter writer;
    ASSERT_TRUE(writer.Add("t/noise.xml", noise));
    ASSERT_TRUE(writer.Add("t/plain.xml", "<rows/>"));
    ASSERT_TRUE(writer.Write(dir / "t.bundle"));
    std::string file;
    {
        std::ifstream in(dir / "t.bundle", std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const size_t at = file.find(noise.substr(0, 32));
    ASSERT_NE(at, std::string::npos) << "the noise is expected to be stored as it is";
    // Flips a single bit 2000 bytes into the 4096-byte entry, far from its ends, so the zip
    // structures around it stay intact.
    file[at + 2000] = static_cast<char>(file[at + 2000] ^ 0x40);
    std::ofstream(dir / "t.bundle", std::ios::binary | std::ios::trunc) << file;

    auto bundle = engine::AssetBundle::Open(dir / "t.bundle");
    // Opening succeeds in spite of the damage: the entry's bytes are checked when it is loaded, so
    // the rest of the bundle stays usable.
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->LoadAsset("t/noise.xml"), nullptr);
    auto plain = bundle->LoadAsset("t/plain.xml");
    ASSERT_TRUE(plain) << "the undamaged entry still reads";
    EXPECT_EQ(plain->Bytes(), "<rows/>");
}

TEST(BuiltInResourcePaths, OnlyPlainRelativePathsAreLookedUp) {
    struct Case {
        const char* path;
        bool safe;
    };
    // Accepted paths are made of ordinary names joined by single slashes. An empty path, an empty
    // segment, a dot or double-dot segment, a leading slash, a backslash and a drive prefix are
    // each refused.
    for (const Case c : {Case{"TableScriptableObject/Item", true}, Case{"Item", true}, Case{"../secret", false},
                         Case{"a/../../b", false}, Case{"/etc/passwd", false}, Case{"a//b", false}, Case{"a/./b", false},
                         Case{"a\\b", false}, Case{"", false}, Case{"c:/x", false}})
        EXPECT_EQ(engine::BuiltInResources::IsSafeRelativePath(c.path), c.safe) << c.path;
}

TEST(BuiltInResourcePaths, FindsFilesByStemThroughAliases) {
    const auto root = std::filesystem::temp_directory_path() / ("builtin_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "tables");
    std::ofstream(root / "tables" / "Item.xml") << "<rows/>";
    // A neighbour whose name merely begins with the wanted stem. The whole stem has to match: Item
    // must not pick up Items.xml, and Ite further down must find nothing.
    std::ofstream(root / "tables" / "Items.xml") << "other";
    engine::BuiltInResources resources(root);
    // The alias swaps the leading part of the path, so TableScriptableObject/Item is looked up as
    // tables/Item and found as Item.xml.
    resources.AddAlias("TableScriptableObject/", "tables/");
    auto item = resources.Load("TableScriptableObject/Item");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Bytes(), "<rows/>");
    EXPECT_EQ(item->Kind(), engine::AssetKind::DataAsset);
    EXPECT_EQ(resources.Load("TableScriptableObject/Ite"), nullptr);
    // With the alias applied, this path would lead back to the existing Item.xml, so the null
    // result comes from refusing the double dot, not from a missing file.
    EXPECT_EQ(resources.Load("TableScriptableObject/../tables/Item"), nullptr);
    std::filesystem::remove_all(root);
}

TEST(BuiltInResourcePaths, ADataAssetFolderNamedLikeItsFileFallsBackToTheStemLookup) {
    // The table file is read straight away by its name; a folder of that name must not end the lookup.
    const auto root = std::filesystem::temp_directory_path() / ("builtin_dir_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "tables" / "Item.xml");
    std::ofstream(root / "tables" / "Item.bytes") << "by stem";
    // Here the folder has no file of the same stem beside it, so the fallback finds nothing and
    // the load returns null.
    std::filesystem::create_directories(root / "tables" / "Gone.xml");
    engine::BuiltInResources resources(root);
    resources.AddAlias("TableScriptableObject/", "tables/");
    const auto item = resources.Load("TableScriptableObject/Item", engine::AssetKind::DataAsset);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Bytes(), "by stem");
    EXPECT_EQ(resources.Load("TableScriptableObject/Gone", engine::AssetKind::DataAsset), nullptr);
    EXPECT_EQ(resources.Load("TableScriptableObject/../Item", engine::AssetKind::DataAsset), nullptr);
    std::filesystem::remove_all(root);
}

TEST(BuiltInResourceFiles, ReadsRegularFilesWholeAndRefusesTheRest) {
    const auto root = std::filesystem::temp_directory_path() / ("read_whole_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "folder");
    // A zero byte, a byte above 127 and a CR LF pair: reading as a C string or with line-end
    // conversion would change them.
    const std::string binary("a\0b\xff\r\n", 6);
    std::ofstream(root / "binary", std::ios::binary) << binary;
    std::ofstream(root / "empty").flush();
    std::string large(300 * 1024, 'x');
    // A different last byte makes a lost or repeated tail visible, not just a wrong length.
    large.back() = 'y';
    std::ofstream(root / "large", std::ios::binary) << large;
    struct Case {
        const char* name;
        bool read;
        std::string bytes;
    };
    for (const Case& c : {Case{"binary", true, binary}, Case{"empty", true, ""}, Case{"large", true, large},
                          Case{"missing", false, ""}, Case{"folder", false, ""}}) {
        // Filled beforehand so that reading the empty file has to clear it. After a failed read
        // the content is not checked.
        std::string out = "stale";
        EXPECT_EQ(engine::ReadWholeFile(root / c.name, out), c.read) << c.name;
        if (c.read) {
            EXPECT_EQ(out, c.bytes) << c.name;
        }
    }
    std::filesystem::remove_all(root);
}

} // namespace
