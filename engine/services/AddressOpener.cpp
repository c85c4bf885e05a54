// The desktop's address opener: a checked address, a child process with an argument vector, reaped off the loop.
#include "engine/services/AddressOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <thread>

#include "engine/base/Log.h"

extern char** environ;

namespace engine {

bool IsOpenableAddress(std::string_view address) {
    constexpr size_t kLongest = 2048;
    if (address.size() > kLongest) return false;
    const bool web = address.starts_with("http://") || address.starts_with("https://");
    if (!web) return false;
    const size_t hostAt = address.find("//") + 2;
    if (hostAt >= address.size() || address[hostAt] == '/') return false;
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) return false;
    }
    return true;
}

bool DesktopAddressOpener::Open(std::string_view address) {
    if (!IsOpenableAddress(address)) {
        Log::Warning("address not opened: only http and https addresses without blanks are handed to the browser");
        return false;
    }
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display == nullptr || *display == 0) && (wayland == nullptr || *wayland == 0)) {
        Log::Info("address not opened: no desktop display (" + std::string(address) + ")");
        return false;
    }
    std::string program = _program;
    std::string argument(address);
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (const int failed = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ); failed != 0) {
        Log::Warning("address not opened: could not start " + program + " (error " + std::to_string(failed) + ")");
        return false;
    }
    // The opener may stay until the browser closes; a thread of its own waits for it, so no zombie is left and the
    // frame never waits.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}

} // namespace engine
