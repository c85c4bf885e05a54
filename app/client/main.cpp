// The game executable: wires the engine to the platform and starts the intro scene.
#include <csignal>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "app/client/ScriptedPlayer.h"
#include "core/atlas/AtlasSpriteSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/loop/Application.h"
#include "engine/loop/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/CameraWorldDraw.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/DeviceInfo.h"
#include "engine/storage/DataFolders.h"
#include "shell/scene/SceneController.h"
#include "shell/scene/ToolSceneManagers.h"
#include "shell/startup/GameStartup.h"
#include "tools/devtools/DebugOverlay.h"
#include "world/view/WorldDrawLayers.h"

namespace {

struct Options {
    bool headless = false;
    bool autoplay = false;
    long frames = -1;
    long seconds = -1;
    std::string dataDir;
    std::string resources;
    std::string screenshot;
    std::string screenshotDir;
    bool overlay = false;
    std::string scene;
    ToolSceneDef tool;
};

/// One flag of the command line: its name, the value it takes (empty for none) and what it does.
struct Flag {
    std::string_view name;
    std::string_view value;
    std::string_view help;
    /// Stores the flag (and its value) into the options; false with a message when the value is wrong.
    bool (*apply)(Options&, std::string_view flag, std::string_view value);
};

bool Count(std::string_view flag, std::string_view text, long& out) {
    const std::string n(text);
    char* end = nullptr;
    out = std::strtol(n.c_str(), &end, 10);
    if (n.empty() || end == n.c_str() || *end != '\0' || out < 0) {
        std::fprintf(stderr, "client: %.*s takes a whole number of at least 0, not '%s'\n", static_cast<int>(flag.size()),
                     flag.data(), n.c_str());
        return false;
    }
    return true;
}

/// The developer flags exist in every build; a player build names them and refuses.
bool DeveloperBuild(std::string_view flag) {
    if (CLIENT_DEVELOPER_TOOLS) return true;
    std::fprintf(stderr, "client: %.*s is a developer tool, not in this build\n", static_cast<int>(flag.size()),
                 flag.data());
    return false;
}

// The one list of flags: the parser reads it and the usage prints it, so every flag is documented.
constexpr Flag kFlags[] = {
    {"--headless", "", "no window and nothing drawn", [](Options& o, std::string_view, std::string_view) {
         o.headless = true;
         return true;
     }},
    {"--frames", "N", "stop after N frames (30 a second)",
     [](Options& o, std::string_view f, std::string_view v) { return Count(f, v, o.frames); }},
    {"--seconds", "N", "stop after N seconds",
     [](Options& o, std::string_view f, std::string_view v) { return Count(f, v, o.seconds); }},
    {"--autoplay", "", "a scripted player walks the road (terms, download, start, login, as far as the client goes)",
     [](Options& o, std::string_view, std::string_view) {
         o.autoplay = true;
         return true;
     }},
    {"--data-dir", "DIR", "the persistent data folder: save files, preferences, downloaded bundles",
     [](Options& o, std::string_view, std::string_view v) {
         o.dataDir = v;
         return true;
     }},
    {"--resources", "DIR", "the built-in resources folder (default: the source tree's content/)",
     [](Options& o, std::string_view, std::string_view v) {
         o.resources = v;
         return true;
     }},
    {"--screenshot", "FILE", "draw offscreen, write frame N (of --frames N, else the first) to FILE and stop",
     [](Options& o, std::string_view, std::string_view v) {
         o.screenshot = v;
         return true;
     }},
    {"--screenshot-dir", "DIR", "write the screen every three seconds to DIR/shot-<seconds>s.png (from the window, if one opens)",
     [](Options& o, std::string_view, std::string_view v) {
         o.screenshotDir = v;
         return true;
     }},
    {"--overlay", "", "developer: the frame rate, memory and entity count over every scene",
     [](Options& o, std::string_view f, std::string_view) {
         o.overlay = true;
         return DeveloperBuild(f);
     }},
    {"--scene", "NAME", "developer: start a tool scene instead of the intro (CostumePreviewScene, TownPreviewScene)",
     [](Options& o, std::string_view f, std::string_view v) {
         if (v != CostumePreviewSceneManager::SceneName && v != TownPreviewSceneManager::SceneName) {
             std::fprintf(stderr, "client: %.*s knows CostumePreviewScene and TownPreviewScene, not '%.*s'\n",
                          static_cast<int>(f.size()), f.data(), static_cast<int>(v.size()), v.data());
             return false;
         }
         o.scene = v;
         return DeveloperBuild(f);
     }},
    {"--tool", "SET", "developer: a tool scene's field (Field=Value) or button (Name), in order; repeatable",
     [](Options& o, std::string_view f, std::string_view v) {
         o.tool.presets.emplace_back(v);
         return DeveloperBuild(f);
     }},
    {"--town", "N", "developer: the town the town preview shows (default 1)",
     [](Options& o, std::string_view f, std::string_view v) {
         long town = 0;
         if (!Count(f, v, town)) return false;
         o.tool.townId = static_cast<int32_t>(town);
         return DeveloperBuild(f);
     }},
    {"--town-save", "FILE", "developer: where the town editor's SaveTown writes the town detail table",
     [](Options& o, std::string_view f, std::string_view v) {
         o.tool.townSavePath = std::string(v);
         return DeveloperBuild(f);
     }},
};

/// "--frames N": the flag and the value it takes.
std::string FlagText(const Flag& flag) {
    std::string text(flag.name);
    if (!flag.value.empty()) text.append(" ").append(flag.value);
    return text;
}

void Usage(std::FILE* out) {
    std::string line = "usage: client";
    for (const Flag& flag : kFlags) {
        const std::string item = " [" + FlagText(flag) + "]";
        if (line.size() + item.size() > 110) {
            std::fprintf(out, "%s\n", line.c_str());
            line = "             ";
        }
        line += item;
    }
    std::fprintf(out, "%s [--help]\n", line.c_str());
    for (const Flag& flag : kFlags) {
        std::fprintf(out, "  %-22s %.*s\n", FlagText(flag).c_str(), static_cast<int>(flag.help.size()), flag.help.data());
    }
    std::fprintf(out, "  %-22s %s\n", "--help", "print this and stop");
}

enum class ParseOutcome { RUN, HELP, WRONG };

ParseOutcome Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") return ParseOutcome::HELP;
        const Flag* flag = nullptr;
        for (const Flag& candidate : kFlags)
            if (candidate.name == a) flag = &candidate;
        if (!flag) {
            std::fprintf(stderr, "client: unknown argument '%s'\n", argv[i]);
            return ParseOutcome::WRONG;
        }
        std::string_view value;
        if (!flag->value.empty()) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "client: %s needs a value (%.*s)\n", argv[i], static_cast<int>(flag->value.size()),
                             flag->value.data());
                return ParseOutcome::WRONG;
            }
            value = argv[++i];
        }
        if (!flag->apply(o, a, value)) return ParseOutcome::WRONG;
    }
    return ParseOutcome::RUN;
}

// SIGINT and SIGTERM are held back from every thread (so call this before any thread starts) and taken from the
// frame loop, which then ends the run as a quit would: no handler, so nothing runs in signal context.
sigset_t HoldStopSignals() {
    // A shell starts background jobs with SIGINT ignored; the client still stops on it.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    return set;
}

bool StopSignalPending(const sigset_t& set) {
    const timespec now{};
    siginfo_t info{};
    const int signal = sigtimedwait(&set, &info, &now);
    if (signal <= 0) return false;
    engine::Log::Info(std::string("client: ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + ", stopping");
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const sigset_t stopSignals = HoldStopSignals();
    Options options;
    switch (Parse(argc, argv, options)) {
    case ParseOutcome::HELP:
        Usage(stdout);
        return 0;
    case ParseOutcome::WRONG:
        Usage(stderr);
        return 2;
    case ParseOutcome::RUN:
        break;
    }
    if (options.resources.empty()) options.resources = CLIENT_DEFAULT_RESOURCES;
    if (!std::filesystem::is_directory(options.resources)) {
        std::fprintf(stderr, "client: resources folder not found: %s\n", options.resources.c_str());
        return 2;
    }
    engine::ApplicationConfig config;
    config.targetFrameRate = 30;
    engine::Application app(config);
    if (!options.dataDir.empty()) engine::DataFolders::SetBase(options.dataDir);
    // A window needs a display; screenshots need pixels, from the window when one opens and offscreen
    // otherwise; without either nothing is drawn.
    engine::RendererOptions renderOptions;
    // Images show the sprites of the atlases the game loaded.
    AtlasSpriteSource atlasSprites;
    renderOptions.sprites = &atlasSprites;
    engine::RenderMode mode = engine::RenderMode::HEADLESS;
    if (!options.screenshot.empty()) {
        mode = engine::RenderMode::OFFSCREEN_PNG;
        renderOptions.screenshotPath = options.screenshot;
        renderOptions.screenshotFrame = options.frames > 0 ? options.frames : 1;
    } else if (!options.headless && engine::DisplayAvailable()) {
        mode = engine::RenderMode::WINDOW;
    } else if (!options.screenshotDir.empty()) {
        mode = engine::RenderMode::OFFSCREEN_PNG;
    } else if (!options.headless) {
        engine::Log::Warning("no display: running headless");
    }
    std::unique_ptr<engine::Renderer> renderer =
        engine::CreateRenderer(mode, engine::kPortraitWidth, engine::kPortraitHeight, renderOptions);
    if (!renderer) return 1;
    if (mode == engine::RenderMode::WINDOW) engine::Log::Info("client: drawing into a window");
    if (mode == engine::RenderMode::OFFSCREEN_PNG) engine::Log::Info("client: drawing offscreen");
    app.SetRenderer(renderer.get());
    auto* sdl = dynamic_cast<engine::SdlRenderer*>(renderer.get());
    // The battle and town worlds are drawn behind the UI through the scene's camera; screens without one show UI only.
    if (sdl) {
        sdl->SetWorldDrawSource([sdl, layers = WorldDrawLayers()](engine::SceneRuntime& scenes, engine::DrawList& list) {
            engine::AddCameraWorldDraw(scenes, layers, sdl->Width(), sdl->Height(), list);
        });
    }
    // The frame's input, before its updates: the window's events, then the scripted player's taps, which so
    // land where a person's would (a window a tap opens starts within that frame).
    std::unique_ptr<ScriptedPlayer> player;
    if (options.autoplay) player = std::make_unique<ScriptedPlayer>(app, ScriptedPlayer::Road());
    if ((sdl && sdl->IsWindow()) || player) {
        app.SetInputPump([&] {
            if (sdl && sdl->IsWindow() && !sdl->PumpEvents()) app.Quit();
            if (player) player->Tick(engine::Time::RealtimeSinceStartup());
        });
    }
    app.AddAfterUpdateCallback([&] {
        if (StopSignalPending(stopSignals)) app.Quit();
    });
    if (options.seconds >= 0) {
        const double end = engine::Time::RealtimeSinceStartup() + static_cast<double>(options.seconds);
        app.AddAfterUpdateCallback([&app, end] {
            if (engine::Time::RealtimeSinceStartup() >= end) app.Quit();
        });
    }
    // Without a frame count the run ends once its one picture is written.
    if (sdl && !options.screenshot.empty() && options.frames < 0) {
        app.AddAfterUpdateCallback([&] {
            if (sdl->ScreenshotWritten()) app.Quit();
        });
    }
    int shots = 0;
    if (sdl && !options.screenshotDir.empty()) {
        std::filesystem::create_directories(options.screenshotDir);
        // Every three seconds of play, the frame as the player would see it, named by the second it was taken at.
        const double start = engine::Time::RealtimeSinceStartup();
        app.AddAfterUpdateCallback([&, start, next = 0.0, drawn = false]() mutable {
            // The first frame is drawn after this callback: the first picture is of the second.
            if (!std::exchange(drawn, true)) return;
            const double elapsed = engine::Time::RealtimeSinceStartup() - start;
            if (elapsed < next) return;
            while (next <= elapsed) next += 3.0;
            char name[32];
            std::snprintf(name, sizeof name, "shot-%04lds.png", static_cast<long>(elapsed));
            if (sdl->SavePng((std::filesystem::path(options.screenshotDir) / name).string())) ++shots;
        });
    }

    engine::DeviceInfo::DetectDesktop();
    // Plays through the sound device when there is one; otherwise runs silent on the null backend.
    engine::Audio::Initialize(!options.headless);

    app.Scenes().AddSceneLoadedListener(
        [](engine::Scene& scene) { engine::Log::Info("scene loaded: " + scene.Name()); });
    WireGame(app, GameStartupDef{options.resources});
    if (CLIENT_DEVELOPER_TOOLS) {
        RegisterToolScenes(app.Scenes(), options.tool);
        if (options.overlay) {
            engine::SceneObject* overlay = engine::SceneObject::Create("DebugGui");
            overlay->AddComponent<DebugGui>();
            engine::DontDestroyOnLoad(overlay);
        }
    }
    if (!options.scene.empty()) {
        app.Scenes().LoadScene(options.scene);
    } else {
        SceneController::LoadScene(SceneController::SCENE_TYPE::IntroScene);
    }
    app.Run(options.frames < 0 ? -1 : static_cast<int>(options.frames));
    engine::Audio::Shutdown();
    if (!options.screenshotDir.empty())
        std::printf("client: %d screenshot%s in %s\n", shots, shots == 1 ? "" : "s", options.screenshotDir.c_str());
    if (!options.screenshot.empty() && !(sdl && sdl->ScreenshotWritten())) {
        std::fprintf(stderr, "client: the screenshot was not written: %s\n", options.screenshot.c_str());
        return 1;
    }
    return 0;
}
