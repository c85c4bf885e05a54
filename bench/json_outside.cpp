// Outside JSON read in linear time: handshakes of 5,000 and 50,000 routes, with and without "-0", read by the
// client beside a plain map-based parse of the same text, and the growth from 5,000 to 50,000 routes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/client/HandShakeService.h"

namespace {

// Writes the reply by hand so that its length grows in step with the routes. Two routes give
// "area.handler0.call":0,"area.handler1.call":1 inside "dict". The number that may be "-0" comes
// after all of them.
std::string Handshake(size_t routes, bool negativeZero) {
    std::string text = R"({"code":200,"sys":{"heartbeat":10,"dict":{)";
    for (size_t i = 0; i < routes; ++i) {
        if (i) text += ',';
        // Codes repeat only from route 60,000 on, so both sizes used here have a different code
        // for each route.
        text += "\"area.handler" + std::to_string(i) + ".call\":" + std::to_string(i % 60000);
    }
    text += R"(},"protos":{"server":{},"client":{}}},"user":{"v":)";
    text += negativeZero ? "-0" : "0";
    text += "}}";
    return text;
}

// Returns the shortest of the runs, because other load on the machine can only lengthen a run.
// With no repeats it would return the starting value of 1e30.
template <class F>
double BestSeconds(int repeats, F&& run) {
    double best = 1e30;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Takes the first figure, the one-minute average, or "?" where the file cannot be read.
std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string first;
    in >> first;
    return first.empty() ? "?" : first;
}

} // namespace

int main() {
    std::printf("handshake reply read by the client against a map-based parse of the same text (best of 15)\n");
    for (const bool negativeZero : {false, true}) {
        double client5k = 0;
        for (const size_t routes : {size_t(5000), size_t(50000)}) {
            const std::string text = Handshake(routes, negativeZero);
            // Copied before timing, since the client reads bytes while the map parse reads the
            // string.
            const std::vector<uint8_t> bytes(text.begin(), text.end());
            bool ok = true;
            // After one failed read `ok` short-circuits the remaining runs, which then measure
            // nothing; the check below stops before such times are printed.
            const double client = BestSeconds(15, [&] { ok = ok && HandShakeService::parseReply(bytes).Ok(); });
            const double peer = BestSeconds(15, [&] { ok = ok && nlohmann::json::parse(text).is_object(); });
            if (!ok) {
                std::printf("a handshake did not read\n");
                return 1;
            }
            std::printf("  %6zu routes%s (%7zu bytes): client %8.2f ms, map parse %8.2f ms, ratio %.2f", routes,
                        negativeZero ? " with -0" : "         ", text.size(), client * 1e3, peer * 1e3, client / peer);
            // The smaller size must run first to set the base for the growth figure. About 10
            // means linear time, about 100 quadratic.
            if (routes == 5000) client5k = client;
            else std::printf(", growth for 10 times the routes %.1f", client / client5k);
            std::printf("\n");
        }
    }
    std::printf("  load average %s\n", LoadAverage().c_str());
    return 0;
}
