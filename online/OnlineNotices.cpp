// OnlineNotices: the silent base and the run's installed notices.
#include "online/OnlineNotices.h"

#include "engine/loop/Application.h"

namespace {
/// The notices of the current run, kept by the Application.
struct InstalledOnlineNotices {
    // Empty until Install is called, and again after Install(nullptr). This pointer is the only
    // owner of the installed object.
    std::unique_ptr<OnlineNotices> installed;
    // Held by value, so Get has an object to return even when nothing is installed.
    OnlineNotices silent;
};
} // namespace

// The base drops onClose without running it, so a step that waits for the button does not go on
// without a screen.
void OnlineNotices::SetMessage(std::string_view, std::string_view, std::function<void()>) {}
void OnlineNotices::OpenUrl(std::string_view) {}
bool OnlineNotices::IsIosDevice() { return false; }
bool OnlineNotices::IsTitleScene() { return false; }
void OnlineNotices::TitleBindPlatform() {}
void OnlineNotices::TitleLoadPlayer() {}
void OnlineNotices::TitleComplete() {}
void OnlineNotices::TitleLoginFailed(std::string_view) {}
// The create function is dropped as well: without a title screen, no character creation follows
// from this call.
void OnlineNotices::OpenCreateCharacterPopup(std::function<void(JOB_TYPE, GENDER_TYPE)>) {}
void OnlineNotices::RefreshLobbyHeader() {}
void OnlineNotices::StartPlatformLogin() {}
void OnlineNotices::CompletePlatformBind(int32_t) {}
void OnlineNotices::GuildEnter(bool) {}
void OnlineNotices::ShowNotice(std::string_view, std::string_view) {}
bool OnlineNotices::IsRaidRoomOpen() { return false; }
void OnlineNotices::RaidRoomAddPlayerInfo(const NetGamePlayerInfo&) {}
void OnlineNotices::RaidRoomRemovePlayerInfo(int64_t, int64_t) {}
void OnlineNotices::RaidRoomPlayerReady(int64_t, int32_t) {}
void OnlineNotices::RaidRoomPrepare(int64_t, const std::vector<NetGamePlayerInfo>&, int32_t) {}
void OnlineNotices::OpenRaidRoom(const std::vector<NetGamePlayerInfo>&, int32_t, int64_t, std::string_view,
                                 std::string_view) {}
void OnlineNotices::CloseRaidRoom() {}
void OnlineNotices::RaidRoomPasswordChange(std::string_view) {}

OnlineNotices& OnlineNotices::Get() {
    // Looked up on each call, so the answer follows the current Application. Do not keep the
    // returned reference across an Install, which destroys the object it replaces.
    InstalledOnlineNotices& notices = engine::ApplicationStore<InstalledOnlineNotices>();
    return notices.installed ? *notices.installed : notices.silent;
}

void OnlineNotices::Install(std::unique_ptr<OnlineNotices> notices) {
    // The move assignment takes ownership and deletes the notices installed before.
    engine::ApplicationStore<InstalledOnlineNotices>().installed = std::move(notices);
}
