// The world's notices on the screens.
#include "ui/notices/UiWorldNotices.h"

#include "player/UserManager.h"
#include "ui/framework/MainUiController.h"
#include "ui/lobby/UiLobbyBodyExploreWindow.h"
#include "ui/lobby/UiLobbyBodyStageWindow.h"
#include "ui/popups/MessageWindowType.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"
#include "ui/util/UiUtil.h"

namespace {

/// The clear's rewards in the stage-clear popup, queued with the other event popups. The player store's
/// AddStageClear and AddInfiniteTowerClear are to queue it themselves (a pending step of theirs); until they do,
/// the battle's hand-over queues it once the clear is recorded.
void QueueClearRewards(MainUiController& root) {
    UiLobbyStageClearRewardPopupWindow* popup = root.UiLobbyStageClearRewardPopupWindow();
    if (!popup) return;
    const auto& rewards = UserManager::Instance().LastClearRewards;
    popup->SetStageClearInfo(rewards ? &*rewards : nullptr);
    popup->AddOpenEvent();
}

} // namespace

void UiWorldNotices::SetMessage(std::string_view message, std::string_view title) {
    UiUtil::SetMessage(message, title, nullptr, MessageWindowType::OneButton);
}

void UiWorldNotices::SetSimpleMessage(std::string_view message, float duration) {
    UiUtil::SetSimpleMessage(message, duration);
}

void UiWorldNotices::BeginLoading() { UiUtil::BeginLoading(); }
void UiWorldNotices::EndLoading() { UiUtil::EndLoading(); }

void UiWorldNotices::OpenLobbyUi(LOBBY_TAB tab) {
    if (MainUiController* root = UiUtil::GetMainUiController()) root->OpenLobbyUi(static_cast<UiLobbyTabType>(tab));
}

void UiWorldNotices::ClearStage() {
    MainUiController* root = UiUtil::GetMainUiController();
    ::UiLobbyBodyStageWindow* stage = root ? root->UiLobbyBodyStageWindow() : nullptr;
    if (!stage) return;
    stage->ClearStage();
    QueueClearRewards(*root);
}

void UiWorldNotices::FailStage() {
    MainUiController* root = UiUtil::GetMainUiController();
    if (::UiLobbyBodyStageWindow* stage = root ? root->UiLobbyBodyStageWindow() : nullptr) stage->FailStage();
}

void UiWorldNotices::ClearInfiniteTower() {
    MainUiController* root = UiUtil::GetMainUiController();
    ::UiLobbyBodyExploreWindow* explore = root ? root->UiLobbyBodyExploreWindow() : nullptr;
    if (!explore) return;
    explore->ClearInfiniteTower();
    QueueClearRewards(*root);
}

void UiWorldNotices::FailInfiniteTower() {
    MainUiController* root = UiUtil::GetMainUiController();
    if (::UiLobbyBodyExploreWindow* explore = root ? root->UiLobbyBodyExploreWindow() : nullptr) explore->FailInfiniteTower();
}
