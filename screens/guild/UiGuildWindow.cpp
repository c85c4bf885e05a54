// The guild window: which child shows, and the guild enter event that makes it decide again.
#include "screens/guild/UiGuildWindow.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "player/UserManager.h"
#include "screens/guild/UiGuildListWindow.h"
#include "screens/guild/UiGuildOverviewWindow.h"
#include "screens/lobby/UiUtilHeader.h"
#include "ui/framework/UiEventManager.h"
#include "ui/util/UiUtil.h"

// Shows either the guild list or the guild overview, depending on whether the player record
// carries a non-zero guild id. Opening the window, a guild enter event and the closing of a child
// all lead to Refresh, which switches the state objects, quits a child that no longer fits and
// opens the right one. _currentWindow and _currentState hold the last decision, and a state of MAX
// means none has been made. The event is observed from Open until Quit, or until OnDestroy if Quit
// did not run.
void UiGuildWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _uiGuildListWindow = BindNode<UiGuildListWindow>("uiGuildListWindow");
    _uiGuildOverviewWindow = BindNode<UiGuildOverviewWindow>("uiGuildOverviewWindow");
    _guildStateInstances[0] = BindObject("stateGuildNone", true);
    _guildStateInstances[1] = BindObject("stateGuildIn", true);
    engine::Ref<UiGuildWindow> self(this);
    if (auto* rank = BindNode<engine::Button>("buttonRank", true))
        rank->OnClick().AddListener([self] { if (self) self->OnClickGuildRank(); });
    for (int i = 0; i < 3; ++i)
        if (auto* tab = BindNode<engine::Button>("buttonTab" + std::to_string(i), true))
            tab->OnClick().AddListener([self, i] { if (self) self->OnClickMenuTab(i); });
}

void UiGuildWindow::OnDestroy() {
    // The flag keeps the removal from being repeated after Quit, and the IsNull test covers a
    // window destroyed later than the event manager.
    if (_observing && !UiEventManager::IsNull()) UiEventManager::Instance().GetUiEvent<UiGuildEnterEvent>().Remove(this);
    _observing = false;
    UiBaseWindow::OnDestroy();
}

void UiGuildWindow::Open() {
    UiBaseWindow::Open();
    UiUtil::OpenHeaderResource(this, RESOURCE_COIN_FLAG::NONE, TITLE);
    Refresh();
    UiEventManager::Instance().GetUiEvent<UiGuildEnterEvent>().Add(this);
    _observing = true;
}

void UiGuildWindow::Quit() {
    UiBaseWindow::Quit();
    // The child's quit callback tests IsOpen on this window, hence the base Quit first: were the
    // window still counted as open here, the callback would open a child again.
    if (UiBaseWindow* child = _currentWindow.Get()) child->Quit();
    _currentWindow.Reset();
    // A later opening decides afresh which child to show.
    _currentState = GUILD_STATE::MAX;
    if (_observing && !UiEventManager::IsNull()) UiEventManager::Instance().GetUiEvent<UiGuildEnterEvent>().Remove(this);
    _observing = false;
}

void UiGuildWindow::SetState(GUILD_STATE state) {
    // The enum value doubles as the index: INGUILD (1) turns object 0 off and object 1 on, while
    // MAX (2) matches neither and turns both off.
    for (int i = 0; i < 2; ++i)
        if (engine::SceneObject* object = _guildStateInstances[i].Get()) object->SetActive(static_cast<int>(state) == i);
}

void UiGuildWindow::Refresh() {
    const NetPlayerData* player = UserManager::Instance().PlayerData.get();
    const GUILD_STATE state = player && player->guild_id != 0 ? GUILD_STATE::INGUILD : GUILD_STATE::NONE;
    SetState(state);
    if (state != _currentState) {
        if (UiBaseWindow* old = _currentWindow.Get()) {
            // Forgotten first: the old child's quit callback runs Refresh again and must find nothing to close.
            _currentWindow.Reset();
            old->Quit();
        }
    }
    _currentState = state;
    UiBaseWindow* next = state == GUILD_STATE::INGUILD ? static_cast<UiBaseWindow*>(_uiGuildOverviewWindow.Get())
                                                       : static_cast<UiBaseWindow*>(_uiGuildListWindow.Get());
    // After joining a guild, quitting the list runs a nested Refresh that already opens the
    // overview; the outer call then finds it in _currentWindow and stops here instead of opening
    // it twice.
    if (!next || next == _currentWindow.Get()) return;
    _currentWindow = next;
    engine::Ref<UiGuildWindow> self(this);
    next->SetQuitCallBack([self] {
        // A child that closes while the window stays open makes it decide again.
        if (UiGuildWindow* window = self.Get(); window && window->IsOpen(true)) {
            window->_currentWindow.Reset();
            window->_currentState = GUILD_STATE::MAX;
            window->Refresh();
        }
    });
    next->Open();
}

void UiGuildWindow::OnClickMenuTab(int) { UiUtil::SetSimpleMessage(NOT_READY_TEXT); }
void UiGuildWindow::OnClickGuildRank() { UiUtil::SetSimpleMessage(NOT_READY_TEXT); }
