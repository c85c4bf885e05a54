// The game executable: wires the engine to the platform and starts the intro scene.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/loop/Application.h"
#include "engine/loop/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/services/DeviceInfo.h"
#include "engine/storage/DataFolders.h"
#include "shell/scene/SceneController.h"
#include "shell/startup/GameStartup.h"

namespace {

struct Options {
    bool headless = false;
    long frames = -1;
    std::string dataDir;
    std::string resources;
    std::string screenshot;
    std::string screenshotDir;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: client [--headless] [--frames N] [--data-dir DIR] [--resources DIR] [--screenshot FILE]\n"
                 "              [--screenshot-dir DIR]\n");
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            std::string n;
            if (!value(n)) return false;
            char* end = nullptr;
            o.frames = std::strtol(n.c_str(), &end, 10);
            if (end == n.c_str() || *end != '\0' || o.frames < 0) return false;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--resources") {
            if (!value(o.resources)) return false;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--screenshot-dir") {
            if (!value(o.screenshotDir)) return false;
        } else {
            std::fprintf(stderr, "unknown argument: %s\n", argv[i]);
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        Usage();
        return 2;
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
    // A screenshot needs pixels even without a display; a window needs a display; otherwise draw nothing.
    engine::RendererOptions renderOptions;
    engine::RenderMode mode = engine::RenderMode::HEADLESS;
    if (!options.screenshot.empty()) {
        mode = engine::RenderMode::OFFSCREEN_PNG;
        renderOptions.screenshotPath = options.screenshot;
        renderOptions.screenshotFrame = options.frames > 0 ? options.frames : 1;
    } else if (!options.screenshotDir.empty()) {
        mode = engine::RenderMode::OFFSCREEN_PNG;
    } else if (!options.headless) {
        if (engine::DisplayAvailable()) {
            mode = engine::RenderMode::WINDOW;
        } else {
            engine::Log::Warning("no display: running headless");
        }
    }
    std::unique_ptr<engine::Renderer> renderer =
        engine::CreateRenderer(mode, engine::kPortraitWidth, engine::kPortraitHeight, renderOptions);
    if (!renderer) return 1;
    app.SetRenderer(renderer.get());
    auto* sdl = dynamic_cast<engine::SdlRenderer*>(renderer.get());
    if (sdl && sdl->IsWindow()) {
        app.SetInputPump([&] {
            if (!sdl->PumpEvents()) app.Quit();
        });
    }
    if (sdl && !options.screenshotDir.empty()) {
        std::filesystem::create_directories(options.screenshotDir);
        // Every three seconds of play, the frame as the player would see it.
        app.AddAfterUpdateCallback([&, next = 1.0, shot = 0]() mutable {
            if (engine::Time::RealtimeSinceStartup() < next) return;
            next = engine::Time::RealtimeSinceStartup() + 3.0;
            char name[32];
            std::snprintf(name, sizeof name, "frame-%04d.png", shot++);
            sdl->SavePng((std::filesystem::path(options.screenshotDir) / name).string());
        });
    }

    engine::DeviceInfo::DetectDesktop();
    // Plays through the sound device when there is one; otherwise runs silent on the null backend.
    engine::Audio::Initialize(!options.headless);

    app.Scenes().AddSceneLoadedListener(
        [](engine::Scene& scene) { engine::Log::Info("scene loaded: " + scene.Name()); });
    WireGame(app, GameStartupDef{options.resources});
    SceneController::LoadScene(SceneController::SCENE_TYPE::IntroScene);
    app.Run(options.frames < 0 ? -1 : static_cast<int>(options.frames));
    engine::Audio::Shutdown();
    if (!options.screenshot.empty() && !(sdl && sdl->ScreenshotWritten())) {
        std::fprintf(stderr, "client: the screenshot was not written: %s\n", options.screenshot.c_str());
        return 1;
    }
    return 0;
}
