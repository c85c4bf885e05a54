// PlatformScenes: the silent base and the run's installed hooks.
#include "shell/platform/PlatformScenes.h"

#include "engine/loop/Application.h"

namespace {
/// The hooks of the current run, kept by the Application.
struct InstalledScenes {
    std::unique_ptr<PlatformScenes> installed;
    PlatformScenes silent;
};
} // namespace

bool PlatformScenes::InMainScene() { return false; }
bool PlatformScenes::InTitleScene() { return false; }
void PlatformScenes::EnterFromTitle(int64_t, const std::string&) {}
void PlatformScenes::LoadTitleScene() {}

PlatformScenes& PlatformScenes::Get() {
    InstalledScenes& scenes = engine::ApplicationStore<InstalledScenes>();
    return scenes.installed ? *scenes.installed : scenes.silent;
}

void PlatformScenes::Install(std::unique_ptr<PlatformScenes> scenes) {
    engine::ApplicationStore<InstalledScenes>().installed = std::move(scenes);
}
