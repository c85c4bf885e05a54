// ShellOnlineNotices: each notice forwarded to the scene, the platform manager or the screen that shows it.
#include "shell/online/ShellOnlineNotices.h"

#include <string>

#include "engine/base/Log.h"
#include "shell/platform/PlatformManager.h"
#include "shell/scene/SceneController.h"
#include "shell/scene/TitleSceneManager.h"
#include "shell/scene/TitleUiController.h"
#include "ui/framework/UiEventManager.h"
#include "ui/framework/UiGameEvents.h"
#include "screens/lobby/UiLobbyHeaderInfo.h"
#include "ui/framework/UiNoticePopupWindow.h"
#include "screens/title/UiTitleCreateCharacterPopupwindow.h"
#include "ui/util/UiUtil.h"
#include "screens/lobby/UiUtilHeader.h"

void ShellOnlineNotices::SetMessage(std::string_view message, std::string_view title, std::function<void()> onClose) {
    UiUtil::SetMessage(message, title, [onClose = std::move(onClose)](bool) {
        if (onClose) onClose();
    }, MessageWindowType::OneButton);
}

void ShellOnlineNotices::OpenUrl(std::string_view url) {
    // PENDING: hand `url` to the platform's browser once the platform layer offers an open-address service.
    engine::Log::Info("open address: " + std::string(url));
}

bool ShellOnlineNotices::IsIosDevice() { return PlatformManager::Instance().PlatformType() == PLATFORM_TYPE::IOS; }

bool ShellOnlineNotices::IsTitleScene() { return SceneController::GetTitleSceneManager() != nullptr; }

void ShellOnlineNotices::TitleBindPlatform() {
    if (TitleSceneManager* title = SceneController::GetTitleSceneManager()) title->BindPlatform();
}

void ShellOnlineNotices::TitleLoadPlayer() {
    if (TitleSceneManager* title = SceneController::GetTitleSceneManager()) title->LoadPlayer();
}

void ShellOnlineNotices::TitleComplete() {
    if (TitleSceneManager* title = SceneController::GetTitleSceneManager()) title->Complete();
}

void ShellOnlineNotices::OpenCreateCharacterPopup(std::function<void(JOB_TYPE, GENDER_TYPE)> create) {
    TitleSceneManager* title = SceneController::GetTitleSceneManager();
    TitleUiController* controller = title ? title->GetTitleUiController() : nullptr;
    UiTitleCreateCharacterPopupwindow* popup = controller ? controller->GetUiTitleCreateCharacterPopupwindow() : nullptr;
    if (!popup) {
        engine::Log::Error("the character-creation popup is missing: no player can be created");
        return;
    }
    popup->SetCreateCharacterEvent(std::move(create));
    popup->Open();
}

void ShellOnlineNotices::RefreshLobbyHeader() {
    if (UiLobbyHeaderInfo* header = UiUtil::LobbyHeaderInfo()) header->Refresh();
}

void ShellOnlineNotices::CompletePlatformBind(int32_t platformType) {
    PlatformManager::Instance().CompletePlatformBind(platformType);
}

void ShellOnlineNotices::GuildEnter(bool entered) {
    UiEventManager::Instance().GetUiEvent<UiGuildEnterEvent>().SetEnter(entered).Notify();
}

void ShellOnlineNotices::ShowNotice(std::string_view name, std::string_view message) {
    if (UiNoticePopupWindow* notice = UiNoticePopupWindow::Instance()) notice->SetMessage(name, message);
}

// The raid room popup arrives with the raid screens; until then no room is ever open.
bool ShellOnlineNotices::IsRaidRoomOpen() {
    // PENDING: UiRaidRoomPopupWindow is open (the raid screens).
    return false;
}

void ShellOnlineNotices::RaidRoomAddPlayerInfo(const NetGamePlayerInfo&) {
    // PENDING: UiRaidRoomPopupWindow::AddPlayerInfo(playerData) (the raid screens).
}

void ShellOnlineNotices::RaidRoomRemovePlayerInfo(int64_t, int64_t) {
    // PENDING: UiRaidRoomPopupWindow::RemovePlayerInfo(pid, leaderPid) (the raid screens).
}

void ShellOnlineNotices::RaidRoomPlayerReady(int64_t, int32_t) {
    // PENDING: UiRaidRoomPopupWindow::OnPlayerReady(pid, ready) (the raid screens).
}

void ShellOnlineNotices::RaidRoomPrepare(int64_t, const std::vector<NetGamePlayerInfo>&, int32_t) {
    // PENDING: UiRaidRoomPopupWindow::OnRaidPrepare(randomSeed, list, raidAttrIdx) (the raid screens).
}

void ShellOnlineNotices::OpenRaidRoom(const std::vector<NetGamePlayerInfo>&, int32_t, int64_t, std::string_view,
                                      std::string_view) {
    // PENDING: open the lobby on its explore tab, open UiRaidRoomPopupWindow and SetRoomEnterInfo(list,
    // raidAttrIdx, leaderPid, title, password) (the raid screens).
}

void ShellOnlineNotices::CloseRaidRoom() {
    // PENDING: close UiRaidRoomPopupWindow (the raid screens).
}

void ShellOnlineNotices::RaidRoomPasswordChange(std::string_view) {
    // PENDING: UiRaidRoomPopupWindow::OnPasswordChange(password) (the raid screens).
}
