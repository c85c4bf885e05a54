// The real client executable, headless: it plays the intro and reaches the title scene, writes its pictures,
// stops by itself when told to and cleanly on a stop signal.
#include <unistd.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "tests/support/ClientRun.h"

namespace {

using test_support::RunClient;
using test_support::RunResult;

/// A data folder of its own per test, removed afterwards.
struct ScratchDir {
    // The process id keeps test processes that run side by side apart. Two of these in one process
    // need different names, or they would share a folder and the first to go would remove it for
    // both.
    explicit ScratchDir(const std::string& name)
        : path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        // Clears what an earlier process with the same id may have left. The folder is not created
        // here: a test that needs it to exist before the client starts creates it itself.
        std::filesystem::remove_all(path);
    }
    // An ASSERT that fails returns from the test body, so cleaning up in the destructor covers
    // that way out too.
    ~ScratchDir() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// The frame limit ends this run, so it has to be long enough for the intro to finish and the title
// to load. Both log lines land in one output string, so comparing their positions gives the order
// in which the scenes were loaded.
TEST(ClientRun, HeadlessPlaysTheIntroThenLoadsTheTitle) {
    auto dataDir = std::filesystem::temp_directory_path() / (std::string("client-run-test-") + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    RunResult run = RunClient("--headless --frames 200 --data-dir " + dataDir.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto intro = run.output.find("scene loaded: IntroScene");
    auto title = run.output.find("scene loaded: TitleScene");
    ASSERT_NE(intro, std::string::npos) << run.output;
    ASSERT_NE(title, std::string::npos) << run.output;
    EXPECT_LT(intro, title);
}

TEST(ClientRun, RejectsUnknownFlagsAndBadCountsNamingWhatIsWrong) {
    struct Case {
        const char* args;
        const char* named;
    };
    // Covers a value that is missing, an unknown flag, a negative count and a number with a letter
    // behind it. The quoted value in the expected text proves that the message repeats what was
    // typed, not just that parsing failed.
    for (const Case& c : {Case{"--frames", "--frames needs a value"}, Case{"--no-such-flag", "unknown argument '--no-such-flag'"},
                          Case{"--frames -5", "not '-5'"}, Case{"--frames 3x", "not '3x'"},
                          Case{"--seconds -1", "not '-1'"}, Case{"--seconds", "--seconds needs a value"}}) {
        RunResult run = RunClient(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args;
        EXPECT_NE(run.output.find("usage:"), std::string::npos) << c.args;
        EXPECT_NE(run.output.find(c.named), std::string::npos) << c.args << "\n" << run.output;
    }
}

// The newline and two spaces put before each flag tie the match to the start of a help line, so a
// flag that is only mentioned in another flag's description does not count as listed.
TEST(ClientRun, HelpListsEveryFlagTheParserTakesAndStops) {
    RunResult run = RunClient("--help");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Every flag the client reads, each on a line of its own with what it does.
    for (const char* flag : {"--headless", "--frames N", "--seconds N", "--autoplay", "--data-dir DIR", "--resources DIR",
                             "--screenshot FILE", "--screenshot-dir DIR", "--overlay", "--scene NAME", "--tool SET",
                             "--town N", "--town-save FILE", "--help"})
        EXPECT_NE(run.output.find("\n  " + std::string(flag)), std::string::npos) << flag << "\n" << run.output;
    EXPECT_EQ(run.output.find("scene loaded"), std::string::npos) << "help must not start the game";
}

struct ShotsCase {
    const char* name;
    const char* environment; ///< put before the command
    const char* drawing;     ///< the log line saying where it draws
};

class ClientShots : public ::testing::TestWithParam<ShotsCase> {};

// Offscreen without a display, and from the window when there is one (SDL's dummy driver has windows).
TEST_P(ClientShots, AScreenshotFolderGetsADistinctPictureEveryThreeSeconds) {
    // The case name is part of both folder names, so the offscreen and the window case do not
    // share data or pictures.
    ScratchDir data(std::string("client-shots-data-") + GetParam().name);
    ScratchDir shots(std::string("client-shots-") + GetParam().name);
    // 150 frames at 30 a second: five seconds, so pictures at about 0 and 3 s.
    RunResult run = RunClient("--frames 150 --data-dir " + data.path.string() + " --screenshot-dir " + shots.path.string(),
                              GetParam().environment);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(GetParam().drawing), std::string::npos) << run.output;
    std::set<std::string> names;
    // The file names go into a sorted set, and each file is checked on the way. A file shorter
    // than eight bytes leaves zeros at the end of `signature` and so fails the comparison with the
    // PNG signature.
    for (const auto& entry : std::filesystem::directory_iterator(shots.path)) {
        names.insert(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::string signature(8, '\0');
        in.read(signature.data(), 8);
        EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n") << entry.path();
    }
    // The count is a lower bound because the frame rate may drift. Zero-padded seconds make the
    // names sort by time, so the first name in the set is the earliest picture.
    ASSERT_GE(names.size(), 2u) << run.output;
    EXPECT_EQ(*names.begin(), "shot-0000s.png");
    EXPECT_TRUE(names.contains("shot-0003s.png"));
    EXPECT_NE(run.output.find(std::to_string(names.size()) + " screenshots in"), std::string::npos) << run.output;
}

// Unsetting both display variables leaves the client no display to open a window on, while SDL's
// dummy driver gives it a window without a screen. The expected log line proves which of the two
// ways was taken.
INSTANTIATE_TEST_SUITE_P(ClientRun, ClientShots,
                         ::testing::Values(ShotsCase{"offscreen", "env -u DISPLAY -u WAYLAND_DISPLAY", "client: drawing offscreen"},
                                           ShotsCase{"window", "env SDL_VIDEODRIVER=dummy", "client: drawing into a window"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Neither a frame count nor a time limit is given, so writing the picture has to be what ends the
// run.
TEST(ClientRun, OneScreenshotWithoutAFrameCountIsWrittenAndTheRunEnds) {
    ScratchDir data("client-shot-data");
    const std::filesystem::path file = data.path / "one.png";
    std::filesystem::create_directories(data.path);
    RunResult run = RunClient("--data-dir " + data.path.string() + " --screenshot " + file.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(ClientRun, ATimeLimitEndsTheRun) {
    ScratchDir data("client-seconds-data");
    // The steady clock is not moved by changes of the system time. The 30 s bound is wide on
    // purpose: it includes starting the process on a slow machine, and shows that the run ends,
    // not that it ends on the second.
    const auto start = std::chrono::steady_clock::now();
    RunResult run = RunClient("--headless --seconds 1 --data-dir " + data.path.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

// CLIENT_KEY_FILE is removed from the environment so that a setting on the tester's machine cannot
// decide which key file is read. Any mention of the key file in the output fails the test, and
// stderr is joined to the pipe so that it is searched too.
TEST(ClientRun, FindsItsKeyFileFromAnyWorkingFolder) {
    ScratchDir data("client-elsewhere-data");
    std::filesystem::create_directories(data.path);
    // From a folder with no content/ under it, the client reads the key file of its resources folder.
    const std::string command = "cd '" + data.path.string() + "' && env -u CLIENT_KEY_FILE " + CLIENT_BINARY_DIR +
                                "/client --headless --frames 30 --data-dir '" + data.path.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("scene loaded: IntroScene"), std::string::npos) << output;
    EXPECT_EQ(output.find("key file"), std::string::npos) << output;
}

struct StopCase {
    const char* name;
    int signal;
    const char* mode; ///< the flags of the mode
};

class ClientStop : public ::testing::TestWithParam<StopCase> {};

// A run with no frame limit is stopped by the signal alone, with a clean exit.
TEST_P(ClientStop, AStopSignalEndsTheRunCleanly) {
    ScratchDir data(std::string("client-stop-") + GetParam().name);
    std::filesystem::create_directories(data.path);
    const std::string client = std::string(CLIENT_BINARY_DIR) + "/client";
    const std::string dataDir = data.path.string();
    const std::string shots = (data.path / "shots").string();
    // argv will hold pointers into these strings, so the list has to be complete before the
    // pointers are taken: a later insert could move the strings.
    std::vector<std::string> args{client, "--data-dir", dataDir};
    if (std::string(GetParam().mode) == "shots") args.insert(args.end(), {"--screenshot-dir", shots});
    else args.emplace_back("--headless");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child replaces itself with the client. If that fails it leaves by _exit, so it never
    // runs on into the test framework, and the code 127 fails the exit check below.
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // Gives the client time to start and take over the signal. One that arrives earlier would end
    // the process by its default action and fail the WIFEXITED check.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_EQ(::kill(pid, GetParam().signal), 0);
    int status = 0;
    pid_t done = 0;
    // Polls without blocking, since waitpid returns 0 while the child still runs: 200 rounds of 50
    // ms make the 10 s limit.
    for (int i = 0; i < 200 && done == 0; ++i) {
        done = ::waitpid(pid, &status, WNOHANG);
        if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // A client that ignored the signal is killed and waited for before the failure is reported, so
    // neither a process nor a zombie stays behind.
    if (done == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        FAIL() << "still running 10 s after the signal";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, not by a clean stop";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, ClientStop,
                         ::testing::Values(StopCase{"IntHeadless", SIGINT, "headless"},
                                           StopCase{"TermHeadless", SIGTERM, "headless"},
                                           StopCase{"IntScreenshots", SIGINT, "shots"},
                                           StopCase{"TermScreenshots", SIGTERM, "shots"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
