// ShellOnlineNotices: each notice forwarded to the scene, the platform manager or the screen that shows it.
#include "shell/online/ShellOnlineNotices.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/services/MobileServices.h"
#include "engine/services/AddressOpener.h"
#include "shell/platform/PlatformManager.h"
#include "shell/scene/SceneController.h"
#include "shell/scene/TitleSceneManager.h"
#include "shell/scene/TitleUiController.h"
#include "ui/framework/UiEventManager.h"
#include "ui/framework/UiGameEvents.h"
#include "screens/lobby/UiLobbyHeaderInfo.h"
#include "ui/framework/UiNoticePopupWindow.h"
#include "screens/raid/UiRaidPopups.h"
#include "screens/title/UiTitleCreateCharacterPopupwindow.h"
#include "ui/framework/MainUiController.h"
#include "ui/util/UiUtil.h"
#include "screens/lobby/UiUtilHeader.h"

// Carries out the online layer's notices on the title scene, the platform manager and the popups.
// It keeps no state: each call looks its target up anew, and where that lookup can give null, the
// notice is dropped. Only the character-creation popup logs an error when it is missing. Raid room
// updates go through OpenRaidRoomPopup and reach the popup only while it is open, whereas the
// battle preparation and OpenRaidRoom also reach a closed one.
void ShellOnlineNotices::SetMessage(std::string_view message, std::string_view title, std::function<void()> onClose) {
    UiUtil::SetMessage(message, title, [onClose = std::move(onClose)](bool) {
        // The window's answer is ignored, as there is only one button. `onClose` may be empty, and
        // calling an empty std::function would throw.
        if (onClose) onClose();
    }, MessageWindowType::OneButton);
}

void ShellOnlineNotices::OpenUrl(std::string_view url) {
    engine::MobileServices::Addresses().Open(url);
}

// Any platform type other than IOS gives false.
bool ShellOnlineNotices::IsIosDevice() { return PlatformManager::Instance().PlatformType() == PLATFORM_TYPE::IOS; }

// The presence of the manager is the whole test. The Title notices below check the same pointer,
// so they do nothing whenever this returns false.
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

void ShellOnlineNotices::TitleLoginFailed(std::string_view message) {
    if (TitleSceneManager* title = SceneController::GetTitleSceneManager()) title->ShowLoginFailure(message);
}

void ShellOnlineNotices::OpenCreateCharacterPopup(std::function<void(JOB_TYPE, GENDER_TYPE)> create) {
    TitleSceneManager* title = SceneController::GetTitleSceneManager();
    // Each lookup depends on the one before, so a null anywhere in the chain ends as a null popup
    // and one check covers all three.
    TitleUiController* controller = title ? title->GetTitleUiController() : nullptr;
    UiTitleCreateCharacterPopupwindow* popup = controller ? controller->GetUiTitleCreateCharacterPopupwindow() : nullptr;
    if (!popup) {
        // `create` is dropped here without being called, so this log line is the only sign that
        // the request went nowhere.
        engine::Log::Error("the character-creation popup is missing: no player can be created");
        return;
    }
    // The callback is set before Open, so the popup never shows without a handler for the player's
    // choice.
    popup->SetCreateCharacterEvent(std::move(create));
    popup->Open();
}

void ShellOnlineNotices::RefreshLobbyHeader() {
    if (UiLobbyHeaderInfo* header = UiUtil::LobbyHeaderInfo()) header->Refresh();
}

void ShellOnlineNotices::StartPlatformLogin() { PlatformManager::Instance().Login(); }

// The number is passed on as received, without a range check or a conversion to PLATFORM_TYPE.
void ShellOnlineNotices::CompletePlatformBind(int32_t platformType) {
    PlatformManager::Instance().CompletePlatformBind(platformType);
}

void ShellOnlineNotices::GuildEnter(bool entered) {
    // The value is set before Notify, so listeners are told only once the event holds the new
    // state.
    UiEventManager::Instance().GetUiEvent<UiGuildEnterEvent>().SetEnter(entered).Notify();
}

void ShellOnlineNotices::ShowNotice(std::string_view name, std::string_view message) {
    // Without a notice window the message is lost; it is not queued for later.
    if (UiNoticePopupWindow* notice = UiNoticePopupWindow::Instance()) notice->SetMessage(name, message);
}

namespace {
/// The room popup, made when missing (the battle preparation reaches it open or not).
UiRaidRoomPopupWindow* RaidRoom() {
    MainUiController* root = UiUtil::GetMainUiController();
    return root ? root->UiRaidRoomPopupWindow() : nullptr;
}
/// The room popup when it is open, else null.
UiRaidRoomPopupWindow* OpenRaidRoomPopup() {
    // Null stands for three cases: no main UI controller, no popup, or a popup that is not open.
    // Callers therefore need only one test.
    UiRaidRoomPopupWindow* room = RaidRoom();
    return room && room->IsOpen(false) ? room : nullptr;
}
} // namespace

bool ShellOnlineNotices::IsRaidRoomOpen() { return OpenRaidRoomPopup() != nullptr; }

void ShellOnlineNotices::RaidRoomAddPlayerInfo(const NetGamePlayerInfo& playerData) {
    // An update that arrives while the popup is closed is not kept; OpenRaidRoom later supplies
    // its own player list.
    if (UiRaidRoomPopupWindow* room = OpenRaidRoomPopup()) room->AddPlayerInfo(playerData);
}

void ShellOnlineNotices::RaidRoomRemovePlayerInfo(int64_t pid, int64_t leaderPid) {
    if (UiRaidRoomPopupWindow* room = OpenRaidRoomPopup()) room->RemovePlayerInfo(pid, leaderPid);
}

void ShellOnlineNotices::RaidRoomPlayerReady(int64_t pid, int32_t ready) {
    if (UiRaidRoomPopupWindow* room = OpenRaidRoomPopup()) room->OnPlayerReady(pid, ready);
}

void ShellOnlineNotices::RaidRoomPrepare(int64_t randomSeed, const std::vector<NetGamePlayerInfo>& list,
                                         int32_t raidAttrIdx) {
    // Uses RaidRoom on purpose: with OpenRaidRoomPopup the preparation would be lost whenever the
    // popup is closed.
    if (UiRaidRoomPopupWindow* room = RaidRoom()) room->OnRaidPrepare(randomSeed, list, raidAttrIdx);
}

void ShellOnlineNotices::OpenRaidRoom(const std::vector<NetGamePlayerInfo>& list, int32_t raidAttrIdx,
                                      int64_t leaderPid, std::string_view title, std::string_view password) {
    MainUiController* root = UiUtil::GetMainUiController();
    if (!root) return;
    // The lobby tab is switched first, and stays switched even if the popup then turns out to be
    // missing.
    root->OpenLobbyUi(UiLobbyTabType::EXPLORE);
    if (UiRaidRoomPopupWindow* room = root->UiRaidRoomPopupWindow()) {
        room->Open();
        // The room data goes to a popup that is already open, the reverse of the
        // character-creation popup, which gets its callback before Open.
        room->SetRoomEnterInfo(list, raidAttrIdx, leaderPid, title, password);
    }
}

void ShellOnlineNotices::CloseRaidRoom() {
    // Quit is called only on an open popup, so the notice has no effect when the room is not
    // showing.
    if (UiRaidRoomPopupWindow* room = OpenRaidRoomPopup()) room->Quit();
}

void ShellOnlineNotices::RaidRoomPasswordChange(std::string_view password) {
    if (UiRaidRoomPopupWindow* room = OpenRaidRoomPopup()) room->OnPasswordChange(password);
}
