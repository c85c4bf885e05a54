// FrameworkNotices: the silent base and the run's installed notices.
#include "ui/framework/FrameworkNotices.h"

#include "engine/loop/Application.h"

namespace {
/// The notices of the current run, kept by the Application.
struct InstalledNotices {
    std::unique_ptr<FrameworkNotices> installed;
    FrameworkNotices silent;
};
} // namespace

engine::Transform* FrameworkNotices::LobbyTransform(MainUiController&, WindowLayer) { return nullptr; }
void FrameworkNotices::OpenLobbyUi(MainUiController&, UiLobbyTabType) {}
void FrameworkNotices::OpenBattleUi(MainUiController&) {}
void FrameworkNotices::CurrentWindowChanged() {}

FrameworkNotices& FrameworkNotices::Get() {
    InstalledNotices& notices = engine::ApplicationStore<InstalledNotices>();
    return notices.installed ? *notices.installed : notices.silent;
}

void FrameworkNotices::Install(std::unique_ptr<FrameworkNotices> notices) {
    engine::ApplicationStore<InstalledNotices>().installed = std::move(notices);
}
