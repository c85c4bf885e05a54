// The floors check (tools/check-walls) over small trees of its own: an include upward and two folders of one floor
// that include each other fail it, naming what is at fault; includes downward and inside a folder pass.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>
#include <sys/wait.h>

#include "tests/support/RenderTestSupport.h"

namespace {

// Each case is written out as a tree of tiny headers in a temporary folder, the real script is run
// on it through a shell, and its exit status, output and stamp file are compared with the case.
// RunCheck turns the finished process into an Outcome, so the test body only has to judge. The
// stamp path lies inside the tree, where the script must create it on success and leave it absent
// on failure.
struct WallsCase {
    const char* name;
    /// Files of the tree: path, then the one header it includes (empty for none).
    std::vector<std::pair<std::string, std::string>> files;
    bool holds;
    /// Words the report must name when the floors do not hold.
    std::vector<std::string> named;
};

struct Outcome {
    // Stays -1 when the script could not be started or did not exit normally, which matches
    // neither the 0 nor the 1 the test expects.
    int status = -1;
    std::string output;
};

Outcome RunCheck(const std::filesystem::path& root) {
    // The error stream is folded into the pipe, so the report is found whichever stream it is
    // written to.
    const std::string command = std::string(CLIENT_SOURCE_DIR) + "/tools/check-walls '" + root.string() + "' '" +
                                (root / "stamp").string() + "' 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) outcome.output += buffer.data();
    // pclose waits for the script and returns a wait status, not an exit code, so WEXITSTATUS has
    // to unpack it, and only once WIFEXITED holds.
    const int raw = pclose(pipe);
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return outcome;
}

class CheckWalls : public ::testing::TestWithParam<WallsCase> {};

TEST_P(CheckWalls, JudgesTheTree) {
    const WallsCase& c = GetParam();
    render_test::TempDir dir;
    const std::filesystem::path root = dir / "tree";
    for (const auto& [path, include] : c.files) {
        // An ofstream does not create missing folders, so the parent path is made first.
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream out(root / path);
        out << "#pragma once\n";
        if (!include.empty()) out << "#include \"" << include << "\"\n";
    }

    const Outcome outcome = RunCheck(root);

    if (c.holds) {
        EXPECT_EQ(outcome.status, 0) << outcome.output;
        EXPECT_TRUE(std::filesystem::exists(root / "stamp"));
    } else {
        // Exactly 1 is asked for, so a shell that cannot find the script (127) does not pass for a
        // rejected tree.
        EXPECT_EQ(outcome.status, 1) << outcome.output;
        EXPECT_FALSE(std::filesystem::exists(root / "stamp"));
        for (const std::string& word : c.named) EXPECT_NE(outcome.output.find(word), std::string::npos) << outcome.output;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Trees, CheckWalls,
    ::testing::Values(
        WallsCase{"TwoFoldersOfOneFloorIncludingEachOther",
                  {{"world/battle/Attack.h", "world/view/Render.h"}, {"world/view/Render.h", "world/battle/Attack.h"}},
                  false,
                  {"world/battle", "world/view"}},
        WallsCase{"ACycleThroughAThirdFolder",
                  {{"ui/a/A.h", "ui/b/B.h"}, {"ui/b/B.h", "ui/c/C.h"}, {"ui/c/C.h", "ui/a/A.h"}},
                  false,
                  {"ui/a", "ui/b", "ui/c"}},
        WallsCase{"AnIncludeIntoAFloorAbove",
                  {{"data/values/Stat.h", "world/stats/ActorStats.h"}, {"world/stats/ActorStats.h", ""}},
                  false,
                  {"data/values/Stat.h", "world"}},
        WallsCase{"TheEngineIncludingTheGame", {{"engine/base/Log.h", "core/log/LogManager.h"}}, false,
                  {"engine/base/Log.h"}},
        WallsCase{"IncludesDownwardAndInsideAFolder",
                  {{"world/battle/Attack.h", "world/view/Render.h"},
                   {"world/battle/Damage.h", "world/battle/Attack.h"},
                   {"world/view/Render.h", "data/values/Stat.h"},
                   {"data/values/Stat.h", "engine/base/Log.h"},
                   {"engine/base/Log.h", ""}},
                  true,
                  {}}),
    [](const ::testing::TestParamInfo<WallsCase>& info) { return std::string(info.param.name); });

} // namespace
