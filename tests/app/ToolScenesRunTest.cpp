// The client's developer tools, run as a developer runs them: the tool scenes and the overlay from the command
// line, their pictures written to build/ci/evidence/devtools/ and the town editor's saved table read back.
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/ClientRun.h"

namespace {

using test_support::RunClient;
using test_support::RunResult;

// Each test judges a client run from outside, by its exit code, its printed output and the files
// it leaves behind.
class ToolScenesRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests of one process share this folder, so each starts by emptying it.
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(evidence);
    }
    // Only the data folder goes; the pictures in the evidence folder are meant to outlast the run.
    void TearDown() override { std::filesystem::remove_all(data); }
    // The trailing space lets callers append the next option directly.
    std::string Common() const { return "--data-dir " + data.string() + " --frames 90 "; }
    // Compares the eight-byte PNG signature only and does not decode the picture. A missing or
    // shorter file leaves zero bytes in the buffer, so it compares unequal.
    static bool IsPng(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::string signature(8, '\0');
        in.read(signature.data(), 8);
        return signature == "\x89PNG\r\n\x1a\n";
    }

    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("client-tools-" + std::to_string(::getpid()));
    const std::filesystem::path evidence = std::filesystem::path(CLIENT_BINARY_DIR) / "evidence/devtools";
};

TEST_F(ToolScenesRun, TheCostumePreviewDressesThePresetsAndDrawsTheCharacter) {
    const auto shot = evidence / "costume-preview.png";
    // Three presets name things that exist and the fourth a clip that does not. A refused preset
    // is reported in the output but does not fail the run, so the exit code is still 0.
    const RunResult run = RunClient(Common() +
                                    "--scene CostumePreviewScene --overlay --tool OneHand=sword_2 --tool Head=helmet_3 "
                                    "--tool Chest=armor_2 --tool Animation=no_such_clip --screenshot " + shot.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("scene loaded: CostumePreviewScene"), std::string::npos) << run.output;
    // Each entry completes a line of output, such as "tool preset OneHand=sword_2 applied".
    for (const char* preset : {"OneHand=sword_2 applied", "Head=helmet_3 applied", "Chest=armor_2 applied",
                               "Animation=no_such_clip refused"})
        EXPECT_NE(run.output.find(std::string("tool preset ") + preset), std::string::npos) << preset << run.output;
    EXPECT_TRUE(IsPng(shot));
}

TEST_F(ToolScenesRun, TheTownEditorPlacesTheTownMovesADetailAndSavesTheTable) {
    const auto shot = evidence / "town-editor.png";
    const auto saved = data / "TownDetail.xml";
    // The save comes after the move among the presets, so the table on disk should hold the new
    // position.
    const RunResult run =
        RunClient(Common() + "--scene TownPreviewScene --town 1 --tool Selected=Building1 --tool Building1.PositionX=1100 "
                             "--tool SaveTown --town-save " + saved.string() + " --screenshot " + shot.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("tool preset SaveTown applied"), std::string::npos) << run.output;
    EXPECT_TRUE(IsPng(shot));
    // If nothing was saved the stream yields no text, and the search below fails.
    std::ifstream in(saved);
    std::stringstream text;
    text << in.rdbuf();
    // The 1100 from the command line comes back in the second pair, with its neighbours at 300 and
    // 1500. The closing tag is left out of the search, so further pairs may follow.
    EXPECT_NE(text.str().find("<BuildingDatas>[1,300][2,1100][3,1500]"), std::string::npos) << text.str();
}

TEST_F(ToolScenesRun, TheTownPreviewAndTheOverlayOverTheTitle) {
    const auto town = evidence / "town-preview.png";
    RunResult run = RunClient(Common() + "--scene TownPreviewScene --town 1 --screenshot " + town.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(IsPng(town));
    const auto title = evidence / "overlay-title.png";
    // `Common()` is not used because this run needs 200 frames instead of 90. No scene is named
    // either: the client has to reach the title by its own start-up.
    run = RunClient("--data-dir " + data.string() + " --frames 200 --overlay --screenshot " + title.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("scene loaded: TitleScene"), std::string::npos) << "the overlay stays across scenes";
    EXPECT_TRUE(IsPng(title));
}

TEST_F(ToolScenesRun, AnUnknownToolSceneIsNamed) {
    // No frame limit is given, so the client must end by itself, with exit code 2 and a message
    // naming the scene it refused.
    const RunResult run = RunClient("--scene LobbyScene");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("not 'LobbyScene'"), std::string::npos) << run.output;
}

} // namespace
