// Start-up to the lobby: a device that has logged in before starts the game (the client's own wiring on the test
// driver, headless) against the local development server and enters the lobby on its stage tab with the idle
// field built, the "touch to start" tapped as soon as it shows. Prints that time beside its peer, the same start
// up to the logged-in title, and their ratio.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/StartupRun.h"
#include "engine/base/Log.h"

namespace {

using namespace bench::startup;

int Fail(const std::string& what) {
    std::fprintf(stderr, "bench_lobby_startup: %s\n", what.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 5;
    if (argc > 1) runs = std::max(1, std::atoi(argv[1]));
    engine::Log::SetConsoleLevel(engine::LogType::Warning);
    fs::path tmp;
    {
        Server server;
        const std::string prepared = PrepareReturningDevice("lobby_startup", tmp, server);
        if (!prepared.empty()) return Fail(prepared);
        const fs::path res = tmp / "res";
        using STATE = TitleSceneManager::STATE_TYPE;
        std::vector<double> title;
        std::vector<double> lobby;
        for (int i = 0; i < runs; ++i) {
            const auto start = Clock::now();
            DriverRun run(tmp / "data", res, tmp / "documents");
            if (!run.Until([&] { return LoggedIn() && TitleIn(STATE::COMPLETE) && run.Shown(kTitle + "_touchPress"); }))
                return Fail("no logged-in title");
            const auto loggedIn = Clock::now();
            if (!run.Tap(kTitle + "_touchPress")) return Fail("the start could not be tapped");
            if (!run.Until([] { return LobbyShown(); })) return Fail("no lobby");
            const auto shown = Clock::now();
            title.push_back(std::chrono::duration<double, std::milli>(loggedIn - start).count());
            lobby.push_back(std::chrono::duration<double, std::milli>(shown - start).count());
        }
        const double lobbyMs = Median(lobby);
        const double titleMs = Median(title);
        std::printf("start-up of a returning device, headless, against the local development server (%d runs, median)\n",
                    runs);
        std::printf("  start to the lobby shown (stage tab, idle field built): %8.1f ms  (target under 1000 ms)\n", lobbyMs);
        std::printf("  start to the logged-in title (peer):                     %8.1f ms\n", titleMs);
        std::printf("  lobby / logged-in title:                                 %8.2f\n", titleMs > 0 ? lobbyMs / titleMs : 0.0);
    }
    std::error_code ignored;
    fs::remove_all(tmp, ignored);
    return 0;
}
