// LoadAverage: the machine's load averages, printed beside a benchmark's figures so a reader can weigh them.
#pragma once

#include <fstream>
#include <string>

namespace bench {

/// "1-min 5-min 15-min" from /proc/loadavg, or "unknown".
inline std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one.empty() ? "unknown" : one + " " + five + " " + fifteen;
}

} // namespace bench
