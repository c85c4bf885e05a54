// Start-up of a returning device in the client's own frame loop: the game wired as the client wires it, run by the
// engine's loop at the client's 30 frames a second (headless), against the local development server. Measures
// from the title scene loaded (the end of the logo wait) to the lobby shown on its stage tab with the idle field
// built, the "touch to start" tapped on the first frame it shows. Prints the wall time of that span beside the
// 0.3 s goal as a ratio, with the client's CPU in the span (every thread of the process) and the server's CPU
// (its share of the wait) named beside it.
// With --frames each frame of the span is printed as it ends: its time from the start and where the start-up was.
// Usage: bench_returning_start [runs 5] [--frames]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/LoadAverage.h"
#include "bench/support/StartupRun.h"
#include "engine/base/Log.h"
#include "engine/loop/Application.h"
#include "engine/scene/SceneRuntime.h"

namespace {

using namespace bench::startup;
using STATE = TitleSceneManager::STATE_TYPE;

constexpr double kGoalMs = 300.0;

double ProcessCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Span {
    double wallMs = 0;
    double titleMs = 0;  // of it, to the logged-in title
    double cpuMs = 0;
    double serverCpuMs = 0;
    int frames = 0;
};

int Fail(const std::string& what) {
    std::fprintf(stderr, "bench_returning_start: %s\n", what.c_str());
    return 1;
}

/// Where the start-up is at the end of a frame: the title's state, else the scene.
std::string Where() {
    static constexpr const char* kStates[] = {"NONE", "DOWNLOAD", "LOADING", "CONNECT", "ENTER",
                                              "BIND_PLATFORM", "LOAD_PLAYER", "COMPLETE"};
    if (TitleSceneManager* title = Title()) {
        const auto state = static_cast<size_t>(title->CurrentState());
        return std::string("title ") + (state < std::size(kStates) ? kStates[state] : "?") + (LoggedIn() ? ", logged in" : "");
    }
    return std::string(SceneController::SceneName(SceneController::CurrentSceneType())) + (LobbyShown() ? ", lobby shown" : "");
}

/// One start of the returning device in the engine's own loop; nothing when it did not reach the lobby.
std::optional<Span> MeasuredStart(const Server& server, const fs::path& tmp, bool printFrames) {
    engine::ApplicationConfig config;
    config.targetFrameRate = 30;
    std::optional<Span> span;
    {
        engine::Application app(config);
        engine::DataFolders::SetBase(tmp / "data");
        engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        WireGame(app, Definition(tmp / "res", tmp / "documents"));
        engine::testing::UiProbe probe(app);
        std::optional<Clock::time_point> start;
        double cpuStart = 0, serverStart = 0;
        int frameStart = 0, frame = 0;
        bool tapped = false;
        double titleMs = 0;
        const auto end = Clock::now() + std::chrono::seconds(60);
        app.Scenes().AddSceneLoadedListener([&](engine::Scene& scene) {
            if (start || scene.Name() != "TitleScene") return;
            start = Clock::now();
            cpuStart = ProcessCpuSeconds();
            serverStart = server.CpuSeconds();
            frameStart = frame;
        });
        // The tap lands where a person's would, in the frame's input.
        app.SetInputPump([&] {
            if (!tapped && LoggedIn() && TitleIn(STATE::COMPLETE) && probe.IsShown(kTitle + "_touchPress")) {
                if (start) titleMs = std::chrono::duration<double, std::milli>(Clock::now() - *start).count();
                tapped = probe.Tap(kTitle + "_touchPress");
            }
        });
        app.AddAfterUpdateCallback([&] {
            ++frame;
            if (printFrames && start)
                std::printf("    frame %2d at %6.1f ms: %s\n", frame - frameStart,
                            std::chrono::duration<double, std::milli>(Clock::now() - *start).count(), Where().c_str());
            if (start && LobbyShown()) {
                span = Span{std::chrono::duration<double, std::milli>(Clock::now() - *start).count(), titleMs,
                            (ProcessCpuSeconds() - cpuStart) * 1000.0, (server.CpuSeconds() - serverStart) * 1000.0,
                            frame - frameStart};
                app.Quit();
            }
            if (Clock::now() > end) app.Quit();
        });
        SceneController::LoadScene(SceneController::SCENE_TYPE::IntroScene);
        app.Run();
        if (!NetManager::IsNull()) NetManager::Instance().RemoveNetClient();
        SceneController::Reset();
    }
    return span;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 5;
    bool printFrames = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--frames") printFrames = true;
        else runs = std::max(1, std::atoi(argv[i]));
    }
    engine::Log::SetConsoleLevel(engine::LogType::Warning);
    fs::path tmp;
    {
        Server server;
        const std::string prepared = PrepareReturningDevice("returning_start", tmp, server);
        if (!prepared.empty()) return Fail(prepared);
        std::vector<double> wall, title, cpu, serverCpu, frames;
        for (int i = 0; i < runs; ++i) {
            if (printFrames) std::printf("run %d:\n", i + 1);
            const std::optional<Span> span = MeasuredStart(server, tmp, printFrames);
            if (!span) return Fail("run " + std::to_string(i + 1) + " did not reach the lobby");
            wall.push_back(span->wallMs);
            title.push_back(span->titleMs);
            cpu.push_back(span->cpuMs);
            serverCpu.push_back(span->serverCpuMs);
            frames.push_back(span->frames);
        }
        const double wallMs = Median(wall);
        std::printf("returning device, the client's loop at 30 frames a second, headless, against the local development "
                    "server (%d runs, median; load %s)\n",
                    runs, bench::LoadAverage().c_str());
        std::printf("  after the logo wait to the lobby shown: %8.1f ms wall in %.0f frames (goal %.0f ms)\n", wallMs,
                    Median(frames), kGoalMs);
        std::printf("  of it, to the logged-in title:          %8.1f ms wall\n", Median(title));
        std::printf("  of it, client CPU (all its threads):    %8.1f ms\n", Median(cpu));
        std::printf("  of it, server CPU (the server's share): %8.1f ms\n", Median(serverCpu));
        std::printf("  wall / goal:                            %8.2f\n", wallMs / kGoalMs);
    }
    std::error_code ignored;
    fs::remove_all(tmp, ignored);
    return 0;
}
