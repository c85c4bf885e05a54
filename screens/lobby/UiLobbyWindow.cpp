// The lobby window: opening and quitting, and switching the body tab together with the world behind it.
#include "screens/lobby/UiLobbyWindow.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "player/battle/BattleDefinitionBuilder.h"
#include "screens/lobby/UiLobbyBodyExploreWindow.h"
#include "screens/lobby/UiLobbyBodyStageWindow.h"
#include "screens/lobby/UiLobbyFooterMenuTab.h"
#include "screens/lobby/UiLobbyHeaderInfo.h"
#include "screens/lobby/UiLobbyResourceHeader.h"
#include "screens/lobby/UiQuickSlot.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiEventManager.h"
#include "ui/util/UiUtil.h"
#include "world/driver/GM.h"

void UiLobbyWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _topBar = BindObject("topBar");
    _headerInfo = BindNode<UiLobbyHeaderInfo>("headerInfo");
    _resourceHeader = BindNode<UiLobbyResourceHeader>("resourceHeader");
    _footerMenuTab = BindNode<UiLobbyFooterMenuTab>("footerMenuTab");
    if (engine::SceneObject* body = BindObject("bodyTransform")) _bodyTransform = &body->GetTransform();
    _bodyBg = BindObject("bodyBg");
    _objectQuickSlotGroup = BindObject("objectQuickSlotGroup");
    _leftQuickSlot = BindNode<UiQuickSlotScroll>("leftQuickSlot", true);
    _rightQuickSlot = BindNode<UiQuickSlotScroll>("rightQuickSlot", true);
    // The top bar is the scene's header: the UI routines and the header stack reach it through the UI root.
    if (MainUiController* root = UiUtil::GetMainUiController())
        root->SetSceneReferences(_headerInfo.Get(), _resourceHeader.Get(), root->BgOnePageBook(), root->BgTwoPageBook());
}

bool UiLobbyWindow::IsBodyBgShown() const {
    const engine::SceneObject* bg = _bodyBg.Get();
    return bg && bg->ActiveSelf();
}

bool UiLobbyWindow::IsQuickSlotShown() const {
    const engine::SceneObject* group = _objectQuickSlotGroup.Get();
    return group && group->ActiveSelf();
}

void UiLobbyWindow::SetBodyBg(bool active) {
    if (engine::SceneObject* bg = _bodyBg.Get()) bg->SetActive(active);
}

void UiLobbyWindow::SetEnableQuickSlot(bool active) {
    if (engine::SceneObject* group = _objectQuickSlotGroup.Get()) group->SetActive(active);
}

void UiLobbyWindow::ShowTopBar(bool show) {
    if (engine::SceneObject* bar = _topBar.Get()) bar->SetActive(show);
}

void UiLobbyWindow::Open() {
    UiBaseWindow::Open();
    ShowTopBar(true);
    if (UiLobbyHeaderInfo* header = _headerInfo.Get()) {
        header->Refresh();
        // Refresh leaves the tickets out; without this they would read empty until the next change.
        header->UpdateItems();
    }
    if (!OnlineManager::IsNull()) OnlineManager::Instance().SendCountNewMails();
}

void UiLobbyWindow::Quit() {
    engine::Ref<UiLobbyWindow> self(this);
    UiBaseWindow::Quit();
    if (!self) return;
    ShowTopBar(false);
    if (UiBaseWindow* body = _currentBodyWindow.Get()) body->Quit();
    if (!self) return;
    GM::DestroyWorld();
}

void UiLobbyWindow::SetBodyWindowTab(TAB_TYPE tab) {
    const auto index = static_cast<int32_t>(tab);
    if (index < static_cast<int32_t>(TAB_TYPE::TOWN) || index > static_cast<int32_t>(TAB_TYPE::CHAT)) {
        // Checked before anything is torn down: a bad tab leaves the current tab and its world running.
        engine::Log::Warning("lobby: no body tab " + std::to_string(index));
        return;
    }
    engine::Ref<UiLobbyWindow> self(this);
    if (UiBaseWindow* current = _currentBodyWindow.Get()) {
        GM::DestroyWorld();
        current->Quit();
        if (!self) return;
    }
    MainUiController* root = UiUtil::GetMainUiController();
    UiBaseWindow* next = nullptr;
    switch (tab) {
    case TAB_TYPE::TOWN:
        next = OpenTownTab();
        GM::CreateTownWorld(BattleDefinitionBuilder::Town(UserManager::Instance()));
        SetEnableQuickSlot(true);
        SetBodyBg(false);
        break;
    case TAB_TYPE::STAGE:
        if ((next = root ? root->UiLobbyBodyStageWindow() : nullptr)) next->Open();
        SetEnableQuickSlot(true);
        SetBodyBg(false);
        GM::CreateIdleWorld(BattleDefinitionBuilder::Idle(UserManager::Instance()));
        break;
    case TAB_TYPE::EXPLORE:
        if ((next = root ? root->UiLobbyBodyExploreWindow() : nullptr)) next->Open();
        SetEnableQuickSlot(false);
        SetBodyBg(true);
        break;
    case TAB_TYPE::CHARACTER:
        next = OpenCharacterTab();
        SetEnableQuickSlot(false);
        SetBodyBg(true);
        break;
    case TAB_TYPE::CHAT:
        next = OpenChatTab();
        SetEnableQuickSlot(false);
        SetBodyBg(true);
        break;
    case TAB_TYPE::MAX: break;
    }
    if (!self) return;
    _currentBodyWindow = next;
    if (UiLobbyFooterMenuTab* footer = _footerMenuTab.Get()) footer->SetMenuTab(tab);
}

UiBaseWindow* UiLobbyWindow::OpenTownTab() {
    // The town tab belongs to the town screens, above the lobby: it is reached by its registry key.
    MainUiController* root = UiUtil::GetMainUiController();
    UiBaseWindow* town = root ? root->WindowByKey("UiLobbyBodyTownWindow") : nullptr;
    if (town) town->Open();
    return town;
}

UiBaseWindow* UiLobbyWindow::OpenCharacterTab() {
    // The character tab belongs to the character screens, above the lobby: it is reached by its registry key.
    MainUiController* root = UiUtil::GetMainUiController();
    UiBaseWindow* character = root ? root->WindowByKey("UiLobbyBodyCharacterWindow") : nullptr;
    if (character) character->Open();
    return character;
}

UiBaseWindow* UiLobbyWindow::OpenChatTab() {
    // The chat tab belongs to the chat screens, above the lobby: it is reached by its registry key.
    MainUiController* root = UiUtil::GetMainUiController();
    UiBaseWindow* chat = root ? root->WindowByKey("UiLobbyBodyChattingWindow") : nullptr;
    if (chat) chat->Open();
    return chat;
}

void UiLobbyWindow::OnDisable() {
    UiBaseWindow::OnDisable();
    if (!UiEventManager::IsNull()) UiEventManager::Instance().Clear();
}

void UiLobbyWindow::OnDestroy() {
    UiBaseWindow::OnDestroy();
    if (!UiEventManager::IsNull()) UiEventManager::Instance().Clear();
}
