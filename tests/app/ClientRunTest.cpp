// The real client executable, headless: it plays the intro and reaches the title scene.
#include <unistd.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

RunResult RunClient(const std::string& args) {
    std::string command = std::string(CLIENT_BINARY_DIR) + "/client " + args + " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), n);
    int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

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

TEST(ClientRun, RejectsUnknownFlagsWithUsage) {
    RunResult run = RunClient("--frames");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("usage:"), std::string::npos);
    run = RunClient("--no-such-flag");
    EXPECT_EQ(run.exitCode, 2);
}

} // namespace
