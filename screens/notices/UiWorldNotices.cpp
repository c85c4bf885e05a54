// The world's notices on the screens.
#include "screens/notices/UiWorldNotices.h"

#include "screens/lobby/UiLobbyBodyExploreWindow.h"
#include "screens/lobby/UiLobbyBodyStageWindow.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/MessageWindowType.h"
#include "ui/util/UiUtil.h"

// Passes the world's messages, loading calls and battle results on to the screens. Lobby and
// result calls ask UiUtil for the main controller afresh, so no window pointer is kept between
// calls. When the controller or the tab window is absent, the call ends without effect and the
// result is not stored for later.
void UiWorldNotices::SetMessage(std::string_view message, std::string_view title) {
    UiUtil::SetMessage(message, title, nullptr, MessageWindowType::OneButton);
}

void UiWorldNotices::BeginLoading() { UiUtil::BeginLoading(); }
void UiWorldNotices::EndLoading() { UiUtil::EndLoading(); }

void UiWorldNotices::OpenLobbyUi(LOBBY_TAB tab) {
    // The cast carries the number over unchanged, so a tab must have the same value in LOBBY_TAB
    // and UiLobbyTabType.
    if (MainUiController* root = UiUtil::GetMainUiController()) root->OpenLobbyUi(static_cast<UiLobbyTabType>(tab));
}

void UiWorldNotices::ClearStage() {
    MainUiController* root = UiUtil::GetMainUiController();
    if (::UiLobbyBodyStageWindow* stage = root ? root->UiLobbyBodyStageWindow() : nullptr) stage->ClearStage();
}

void UiWorldNotices::FailStage() {
    MainUiController* root = UiUtil::GetMainUiController();
    if (::UiLobbyBodyStageWindow* stage = root ? root->UiLobbyBodyStageWindow() : nullptr) stage->FailStage();
}

void UiWorldNotices::ClearInfiniteTower() {
    MainUiController* root = UiUtil::GetMainUiController();
    if (::UiLobbyBodyExploreWindow* explore = root ? root->UiLobbyBodyExploreWindow() : nullptr) explore->ClearInfiniteTower();
}

void UiWorldNotices::FailInfiniteTower() {
    MainUiController* root = UiUtil::GetMainUiController();
    if (::UiLobbyBodyExploreWindow* explore = root ? root->UiLobbyBodyExploreWindow() : nullptr) explore->FailInfiniteTower();
}
