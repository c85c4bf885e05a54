// Folder watching: which changes move the generation, and which leave a remembered miss standing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/assets/FolderWatch.h"

namespace {

namespace fs = std::filesystem;

// Checks when a watched folder's generation counter changes, using real files in a temporary tree.
// Each case builds the same small tree, starts a watch on one folder, reads the generation, makes
// one change and reads it again; the two values are only compared for being equal or not. A last
// test removes the watched folder, makes it again and asks for the watch a second time. Where the
// kernel offers no watching, the tests are skipped. This helper makes parent folders as needed, so
// writing one file can also create its folder.
void Write(const fs::path& file, const char* text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

/// The folder watched (relative to the test's root), what is done after the watch starts, and whether the
/// generation must move.
struct WatchCase {
    const char* name;
    const char* watched;
    std::function<void(const fs::path& root)> change;
    bool moves;
};

class FolderWatchCases : public ::testing::TestWithParam<WatchCase> {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("folder_watch_" + std::to_string(::getpid()) + "_" + GetParam().name);
        // Clears what an interrupted run with the same process id may have left, so the tree
        // starts out the same for each case.
        fs::remove_all(root);
        Write(root / "Sounds/FX/hit.wav", "old");
        Write(root / "Sounds/BGM/title.wav", "old");
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_P(FolderWatchCases, MovesOnlyForAChangeWhereALookupWouldLook) {
    engine::FolderWatch watch;
    if (!watch.Available()) GTEST_SKIP() << "the kernel offers no folder watching here";
    watch.Watch(root / GetParam().watched);
    // Taken after the watch starts, so that building the tree in SetUp cannot count as the change
    // under test.
    const uint64_t before = watch.Generation();
    EXPECT_EQ(watch.Generation(), before) << "asking twice with nothing done changes nothing";
    GetParam().change(root);
    EXPECT_EQ(watch.Generation() != before, GetParam().moves);
}

// In the missing_folder_made case neither Voice nor Korean exists when the watch starts, so the
// watch has to notice a path being created from further up. The case names also serve as test
// names, which is why they use underscores and no spaces.
INSTANTIATE_TEST_SUITE_P(
    Changes, FolderWatchCases,
    ::testing::Values(
        WatchCase{"new_file", "Sounds/FX", [](const fs::path& r) { Write(r / "Sounds/FX/miss.wav", "x"); }, true},
        WatchCase{"rewritten_file", "Sounds/FX", [](const fs::path& r) { Write(r / "Sounds/FX/hit.wav", "new"); },
                  true},
        WatchCase{"removed_file", "Sounds/FX", [](const fs::path& r) { fs::remove(r / "Sounds/FX/hit.wav"); }, true},
        WatchCase{"renamed_in", "Sounds/FX",
                  [](const fs::path& r) {
                      // The file is first written outside the watched folder, so only the rename
                      // can move the generation. No file is written inside the folder in this
                      // case.
                      Write(r / "staging.wav", "x");
                      fs::rename(r / "staging.wav", r / "Sounds/FX/miss.wav");
                  },
                  true},
        WatchCase{"missing_folder_made", "Sounds/Voice/Korean",
                  [](const fs::path& r) { Write(r / "Sounds/Voice/Korean/hello.wav", "x"); }, true},
        WatchCase{"sibling_folder", "Sounds/FX", [](const fs::path& r) { Write(r / "Sounds/BGM/town.wav", "x"); },
                  false},
        WatchCase{"file_read", "Sounds/FX",
                  [](const fs::path& r) {
                      std::string text;
                      // Opening and reading a file must not count as a change, or each lookup that
                      // loads a sound would itself move the generation.
                      std::ifstream(r / "Sounds/FX/hit.wav") >> text;
                  },
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FolderWatch, AFolderRemovedAndMadeAgainIsWatchedAgain) {
    const fs::path root = fs::temp_directory_path() / ("folder_watch_again_" + std::to_string(::getpid()));
    fs::remove_all(root);
    Write(root / "FX/hit.wav", "x");
    engine::FolderWatch watch;
    if (!watch.Available()) GTEST_SKIP() << "the kernel offers no folder watching here";
    watch.Watch(root / "FX");
    fs::remove_all(root / "FX");
    Write(root / "FX/hit.wav", "x");
    // Read once the folder has been removed and remade, so both changes are already counted.
    // Watching the path again must not move the value by itself; only the file written afterwards
    // may.
    const uint64_t afterRemoval = watch.Generation();
    watch.Watch(root / "FX");
    EXPECT_EQ(watch.Generation(), afterRemoval);
    Write(root / "FX/miss.wav", "x");
    EXPECT_NE(watch.Generation(), afterRemoval) << "the new folder is watched, not the removed one";
    fs::remove_all(root);
}

} // namespace
