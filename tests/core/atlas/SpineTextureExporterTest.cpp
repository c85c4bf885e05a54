// The sprite sheet exporter: on creation every sprite of the sheet becomes a PNG in the persistent folder, holding
// exactly that sprite's pixels; names that would leave the folder and sprites with nothing to crop are skipped.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/atlas/SpineTextureExporter.h"
#include "core/resources/ResourceManager.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestDriver.h"

namespace {

namespace fs = std::filesystem;
using engine::Color32;
using engine::Texture2D;

/// Pixel of the 6 x 4 page at `column`, `row`: its own coordinates, so each crop shows where it came from.
Color32 PagePixel(int column, int row) {
    // The row is stored twice, in the second and fourth components, so a crop that shifts or flips
    // rows, or loses its last component, no longer matches. Column 3, row 1 gives {13, 21, 99,
    // 201}.
    return {static_cast<uint8_t>(10 + column), static_cast<uint8_t>(20 + row), 99, static_cast<uint8_t>(200 + row)};
}

// Each test gets its own temporary root, with the built-in resources in one folder and the
// writable data in another. The exporter does its work while it is being added to an object, so a
// test has to write its sheet before it creates the component.
class SpriteExport : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep test processes running at the same time out of
        // each other's folders. The remove_all that follows clears what an earlier run with the
        // same id may have left.
        root = fs::temp_directory_path() / ("sprite_export_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(root);
        fs::create_directories(root / "builtin");
        ResourceManager::CreateInstance(ResourceManagerDef{root / "builtin"});
        engine::DataFolders::SetBase(root / "data");
        // The handler captures this fixture, so TearDown has to remove it before the fixture goes
        // away. Only errors are collected; other log types don't affect the counts in the tests.
        hook = engine::Log::AddHandler([this](std::string_view text, std::string_view, engine::LogType type) {
            if (type == engine::LogType::Error) errors.emplace_back(text);
        });
    }
    void TearDown() override {
        engine::Log::RemoveHandler(hook);
        std::error_code ec;
        // The overload with an error code does not throw on a file system error, so a failed
        // clean-up cannot fail a test that has passed.
        fs::remove_all(root, ec);
    }

    /// A sheet at `path` (a built-in resources path) with its one page beside it.
    void WriteSheet(const std::string& path, const std::string& spritesJson) {
        // A path such as "Spine/hero/hero" gives the index Spine/hero/hero.atlas and the page
        // hero_0.png in the same folder. The index names the page by file name alone, so the page
        // has to be found relative to the index.
        const fs::path index = root / "builtin" / (path + ".atlas");
        fs::create_directories(index.parent_path());
        const std::string page = fs::path(path).filename().string() + "_0.png";
        // The stream is a temporary that closes at the end of the statement, so the whole index is
        // on disk before anything reads it.
        std::ofstream(index) << R"({"name":"sheet","pages":[")" << page << R"("],"sprites":)" << spritesJson << "}";
        Texture2D pixels(6, 4);
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 6; ++column) pixels.SetPixel(column, row, PagePixel(column, row));
        std::ofstream(index.parent_path() / page, std::ios::binary) << pixels.EncodeToPNG();
    }

    static std::string ReadFile(const fs::path& file) {
        std::string bytes;
        // ASSERT_TRUE needs a function returning void, so a failed read is recorded here and the
        // bytes are still returned; the caller's decode check then stops the comparison.
        EXPECT_TRUE(engine::ReadWholeFile(file, bytes)) << file;
        return bytes;
    }

    /// Every file below the temporary root, relative to it.
    std::set<std::string> FilesUnder(const fs::path& folder) const {
        // A set with forward slashes compares independently of directory order and platform
        // separator. Iterating a missing folder throws, which fails the test too.
        std::set<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), folder).generic_string());
        return files;
    }

    // Decodes the written file and compares it with the page from (x0, y0) on. The asserts leave
    // only this helper, so the calling test goes on to its next file, and the trace names the file
    // that failed.
    void ExpectCrop(const std::string& file, int x0, int y0, int width, int height) {
        SCOPED_TRACE(file);
        const auto texture = Texture2D::DecodePng(ReadFile(root / "data/persistent" / file), file);
        ASSERT_TRUE(texture);
        ASSERT_EQ(texture->Width(), width);
        ASSERT_EQ(texture->Height(), height);
        for (int i = 0; i < height; ++i)
            for (int j = 0; j < width; ++j) EXPECT_EQ(texture->GetPixel(j, i), PagePixel(x0 + j, y0 + i));
    }

    engine::testing::TestDriver driver;
    fs::path root;
    std::vector<std::string> errors;
    int hook = 0;
};

TEST_F(SpriteExport, EverySpriteOfTheDefaultSheetIsWrittenAsItsOwnPng) {
    // The page is 6 x 4, so "edge", starting at (4, 2) and asking for 5 x 5, has only 6 - 4 = 2
    // columns and 4 - 2 = 2 rows left.
    WriteSheet("sprite_sheet", R"([
        {"name":"head","page":0,"x":0,"y":0,"w":2,"h":2},
        {"name":"arm","page":0,"x":3,"y":1,"w":3,"h":2},
        {"name":"edge","page":0,"x":4,"y":2,"w":5,"h":5}])");
    // An older export of the same name is replaced.
    fs::create_directories(root / "data/persistent");
    // These bytes are not a PNG, so if the old file stayed in place, decoding head.png would fail
    // below.
    std::ofstream(root / "data/persistent/head.png") << "stale";

    // No path is passed, so the component uses its default sheet, and the files are expected as
    // soon as AddComponent returns.
    auto* exporter = engine::SceneObject::Create("Exporter")->AddComponent<SpineTextureExporter>();
    EXPECT_EQ(exporter->SpritePath, "sprite_sheet");
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(FilesUnder(root / "data/persistent"), (std::set<std::string>{"arm.png", "edge.png", "head.png"}));
    ExpectCrop("head.png", 0, 0, 2, 2);
    ExpectCrop("arm.png", 3, 1, 3, 2);
    ExpectCrop("edge.png", 4, 2, 2, 2); // clipped to the page
}

TEST_F(SpriteExport, NamesThatWouldLeaveTheFolderAndEmptyCropsAreLoggedAndSkipped) {
    // The raw string passes the backslashes on to the JSON parser, which turns them into one
    // backslash and a NUL character. "off the page" starts at x = 6, one past the last column, so
    // nothing is left to crop. "kept..name" shows that two dots inside a longer name are allowed.
    WriteSheet("Spine/hero/hero", R"([
        {"name":"../escape","page":0,"x":0,"y":0,"w":1,"h":1},
        {"name":"sub/dir","page":0,"x":0,"y":0,"w":1,"h":1},
        {"name":"back\\slash","page":0,"x":0,"y":0,"w":1,"h":1},
        {"name":"..","page":0,"x":0,"y":0,"w":1,"h":1},
        {"name":"","page":0,"x":0,"y":0,"w":1,"h":1},
        {"name":"nul\u0000name","page":0,"x":0,"y":0,"w":1,"h":1},
        {"name":"off the page","page":0,"x":6,"y":0,"w":2,"h":2},
        {"name":"kept..name","page":0,"x":1,"y":1,"w":1,"h":1}])");

    auto* exporter = engine::SceneObject::Create("Exporter")->AddComponent<SpineTextureExporter>("Spine/hero/hero");
    // Seven of the eight sprites are refused, with one error each.
    EXPECT_EQ(errors.size(), 7u);
    // The whole root is listed, not just the persistent folder, so a file written by "../escape"
    // into the data folder would show up here.
    EXPECT_EQ(FilesUnder(root), (std::set<std::string>{"builtin/Spine/hero/hero.atlas", "builtin/Spine/hero/hero_0.png",
                                                       "data/persistent/kept..name.png"}));
    ExpectCrop("kept..name.png", 1, 1, 1, 1);

    // Running it again writes the same files over the old ones.
    errors.clear();
    // The return value counts the files written, not the sprites in the sheet: one of eight.
    EXPECT_EQ(exporter->ExportSprites(), 1);
    EXPECT_EQ(errors.size(), 7u);
}

TEST_F(SpriteExport, AMissingSheetOrPageWritesNothing) {
    auto* exporter = engine::SceneObject::Create("Exporter")->AddComponent<SpineTextureExporter>();
    EXPECT_EQ(errors.size(), 1u);
    // Nothing requires the folder to exist at this point; both a missing and an empty one pass.
    EXPECT_FALSE(fs::exists(root / "data/persistent") && !fs::is_empty(root / "data/persistent"));

    // Both sprites lie on the same page, so a page loaded again for each sprite would log two
    // errors instead of one.
    WriteSheet("sprite_sheet", R"([{"name":"a","page":0,"x":0,"y":0,"w":1,"h":1},
                                    {"name":"b","page":0,"x":1,"y":0,"w":1,"h":1}])");
    fs::remove(root / "builtin/sprite_sheet_0.png");
    errors.clear();
    EXPECT_EQ(exporter->ExportSprites(), 0);
    EXPECT_EQ(errors.size(), 1u) << "the page is tried once";
    // is_empty throws for a missing path, so unlike the check above this one also needs the folder
    // to be there.
    EXPECT_TRUE(fs::is_empty(root / "data/persistent"));
}

} // namespace
