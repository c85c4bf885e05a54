// DevServer: runs node on devserver/start and reads its "name=PORT" lines.
#include "DevServer.h"

#include <signal.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Drives one node server instance through external start and stop scripts, and keeps the run
// folder and ports that identify it. The constructor makes a fresh folder and reads the ports from
// what the start script prints. Halt and Resume take the processes down and up on that same
// folder, while Stop also deletes it. An empty runDir_ means there is no instance, so stopping,
// halting and resuming then do nothing.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

} // namespace

DevServer::DevServer(int heartbeatSeconds, std::string cdnRoot) : heartbeat_(heartbeatSeconds), cdnRoot_(std::move(cdnRoot)) {
    const std::filesystem::path devserver = std::filesystem::path(CLIENT_SOURCE_DIR) / "devserver";
    if (!std::filesystem::exists(devserver / "node_modules" / "pomelo")) {
        error_ = "devserver/node_modules is missing: run ./run test (it runs npm ci in devserver/)";
        return;
    }
    // Free ports are picked before the servers bind them, so an instance started beside many others can lose a
    // port to one of them; a fresh attempt picks new ports.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        if (Start(devserver, heartbeatSeconds)) return;
        // Stop clears runDir_, and the next attempt makes its own folder. After the third failure
        // the folder is left for the destructor to remove.
        if (attempt < 3) Stop();
    }
}

// With `freshRunDir` false the existing runDir_ is reused, which is how Resume keeps the
// instance's data.
bool DevServer::Start(const std::filesystem::path& devserver, int heartbeatSeconds, bool freshRunDir) {
    if (freshRunDir) {
        char pattern[] = "/tmp/net-devserver-XXXXXX";
        if (!mkdtemp(pattern)) {
            error_ = "cannot make a run folder";
            return false;
        }
        runDir_ = pattern;
    }
    // Cleared first so that a failed restart can't leave the previous run's ports standing.
    connectorPort_ = 0;
    httpPort_ = 0;
    std::string command = "node " + Quote((devserver / "start").string()) + " --run-dir " + Quote(runDir_) +
                          " --heartbeat " + std::to_string(heartbeatSeconds);
    if (!cdnRoot_.empty()) command += " --cdn-root " + Quote(cdnRoot_);
    // Error text joins the same pipe, so a failure can be shown in error_.
    command += " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        error_ = "cannot run node (is it on PATH?)";
        return false;
    }
    std::string output;
    char line[512];
    // Reads until the pipe closes, so this call blocks until the start script has finished
    // printing.
    while (fgets(line, sizeof line, pipe)) {
        output += line;
        std::string l(line);
        // Matches only at the start of a line; 10 is the length of "connector=", so
        // "connector=3010" gives 3010.
        if (l.rfind("connector=", 0) == 0) connectorPort_ = std::atoi(l.c_str() + 10);
        if (l.rfind("http=", 0) == 0) httpPort_ = std::atoi(l.c_str() + 5);
    }
    const int rc = pclose(pipe);
    // Only the connector port is required; without an "http=" line HttpPort() stays 0.
    if (rc != 0 || connectorPort_ == 0) {
        error_ = "devserver/start failed: " + output;
        return false;
    }
    error_.clear();
    return true;
}

void DevServer::Stop() {
    if (runDir_.empty()) return;
    const std::string command = "node " + Quote((std::filesystem::path(CLIENT_SOURCE_DIR) / "devserver" / "stop").string()) +
                                " --run-dir " + Quote(runDir_);
    [[maybe_unused]] int rc = std::system(command.c_str());
    std::error_code ignored;
    std::filesystem::remove_all(runDir_, ignored);
    runDir_.clear();
}

DevServer::~DevServer() { Stop(); }

void DevServer::Halt() {
    if (runDir_.empty()) return;
    const std::string command = "node " + Quote((std::filesystem::path(CLIENT_SOURCE_DIR) / "devserver" / "stop").string()) +
                                " --run-dir " + Quote(runDir_);
    [[maybe_unused]] int rc = std::system(command.c_str());
    connectorPort_ = 0;
    httpPort_ = 0;
}

bool DevServer::Resume() {
    if (runDir_.empty()) return false;
    return Start(std::filesystem::path(CLIENT_SOURCE_DIR) / "devserver", heartbeat_, false);
}

int DevServer::Pid(const std::string& serverId) const {
    std::ifstream in(std::filesystem::path(runDir_) / "pids" / (serverId + ".pid"));
    int pid = 0;
    in >> pid;
    return pid;
}

bool DevServer::Signal(const std::string& serverId, int signal) const {
    const int pid = Pid(serverId);
    // A missing pid file reads as 0, and kill() with 0 would signal the test's own process group;
    // 1 is the init process.
    return pid > 1 && ::kill(pid, signal) == 0;
}
