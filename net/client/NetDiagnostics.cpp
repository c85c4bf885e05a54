// The lines are formatted first and written with one call: stdio locks the stream for each call, so threads
// never mix their lines.
#include "net/client/NetDiagnostics.h"

#include <cstdio>
#include <ctime>
#include <string>

void NetDiagnostic(std::string_view text) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::string line = "[";
    line += stamp;
    line += "] - ";
    line += text;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}
