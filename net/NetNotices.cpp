// NetNotices: the silent base and the run's installed notices.
#include "net/NetNotices.h"

#include "engine/loop/Application.h"

namespace {
/// The notices of the current run, kept by the Application.
struct InstalledNetNotices {
    std::unique_ptr<NetNotices> installed;
    NetNotices silent;
};
} // namespace

void NetNotices::DisplayError(std::string_view) {}
void NetNotices::CreateNetworkDisconnectWindow() {}
void NetNotices::CreateNetworkErrorWindow() {}
void NetNotices::SetNetworkDisconnectState(bool) {}
bool NetNotices::HonourServerOverride() { return false; }

NetNotices& NetNotices::Get() {
    InstalledNetNotices& notices = engine::ApplicationStore<InstalledNetNotices>();
    return notices.installed ? *notices.installed : notices.silent;
}

void NetNotices::Install(std::unique_ptr<NetNotices> notices) {
    engine::ApplicationStore<InstalledNetNotices>().installed = std::move(notices);
}
