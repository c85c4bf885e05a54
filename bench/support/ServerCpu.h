// ServerCpu: the CPU time of a development server's processes, read from the pid files of its run folder.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace bench {

/// CPU seconds (user and system) the processes named by the pid files in `pids` used so far.
inline double ProcessesCpuSeconds(const std::filesystem::path& pids) {
    static const double ticks = static_cast<double>(::sysconf(_SC_CLK_TCK));
    double total = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(pids, ec)) {
        std::ifstream pidFile(entry.path());
        int pid = 0;
        pidFile >> pid;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const size_t close = text.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(text.substr(close + 2));
        std::vector<std::string> f((std::istream_iterator<std::string>(fields)), std::istream_iterator<std::string>());
        if (f.size() > 12) total += (std::stod(f[11]) + std::stod(f[12])) / ticks;  // utime, stime
    }
    return total;
}

} // namespace bench
