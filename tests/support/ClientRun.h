// ClientRun: the real client program run to its end by a test, its exit code and everything it printed.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace test_support {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

/// Runs the built client with `args` (and `environment` assignments before it), standard error with the output.
inline RunResult RunClient(const std::string& args, const std::string& environment = "") {
    const std::string command = environment + (environment.empty() ? "" : " ") + std::string(CLIENT_BINARY_DIR) +
                                "/client " + args + " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace test_support
