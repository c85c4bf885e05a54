// The UI framework's notices on the screens.
#include "screens/notices/UiFrameworkNotices.h"

#include "player/quest/QuestUtil.h"
#include "screens/battle/UiBattleWindow.h"
#include "screens/lobby/UiLobbyWindow.h"
#include "screens/tutorial/TutorialManager.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UIManager.h"
#include "world/driver/GM.h"

engine::Transform* UiFrameworkNotices::LobbyTransform(MainUiController& root, WindowLayer layer) {
    ::UiLobbyWindow* lobby = root.UiLobbyWindow();
    if (!lobby) return nullptr;
    return layer == WindowLayer::LOBBY_BODY ? lobby->GetBodyTransform() : lobby->CachedTransform();
}

void UiFrameworkNotices::OpenLobbyUi(MainUiController& root, UiLobbyTabType tab) {
    if (GM::IsLockedWorld()) return;
    // The battle window is reached through the registry: the lobby only needs to close it.
    if (UiBaseWindow* battle = UIManager::Instance().FindWindowUI("UiBattleWindow"); battle && battle->IsOpen(false))
        battle->Quit();
    ::UiLobbyWindow* lobby = root.UiLobbyWindow();
    if (!lobby) return;
    if (!lobby->IsOpen(false)) lobby->Open();
    lobby->SetBodyWindowTab(tab);
}

void UiFrameworkNotices::OpenBattleUi(MainUiController& root) {
    if (GM::IsLockedWorld()) return;
    // The lobby's quit takes its body tab and the idle world down before the battle world is built.
    if (UiBaseWindow* lobby = UIManager::Instance().FindWindowUI("UiLobbyWindow"); lobby && lobby->IsOpen(true))
        lobby->Quit();
    if (::UiBattleWindow* battle = root.UiBattleWindow()) battle->Open();
    // Every battle opened here counts as a stage try, whatever its kind.
    QuestUtil::UpdateRepeatQuest(REPEAT_QUEST_TYPE::STAGE_TRY, 1);
}

void UiFrameworkNotices::CurrentWindowChanged() { TutorialManager::Instance().CheckTutorial(); }
