// The profile popup: the player's summary, its sub-tabs and the nickname change.
#include "screens/lobby/UiLobbyProfilePopupWindow.h"

#include <string>

#include "core/util/EnumNames.h"
#include "data/enums/ResultCode.h"
#include "engine/base/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "net/requests/NetChangePlayerName.h"
#include "player/UserManager.h"
#include "player/extensions/ExtensionsText.h"
#include "screens/lobby/UiLobbyHeaderInfo.h"
#include "screens/lobby/UiNickNameChangePopupWindow.h"
#include "screens/lobby/UiProfileTabs.h"
#include "screens/lobby/UiUtilHeader.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiBaseMenuTab.h"
#include "ui/util/UiUtil.h"

// Shows the player's name, level, experience and job above a set of sub-tab windows, and starts a
// nickname change. Open copies the player's data from UserManager into the labels, then goes
// through SetGroupWindowTab, the same path a tab click takes, which keeps the current window, the
// tab type and the tab bar in step. The labels hold copies, so a changed record shows only after
// the matching refresh.
void UiLobbyProfilePopupWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    _tabProfileMenu = BindNode<UiBaseMenuTab>("tabProfileMenu", true);
    _uiProfileStatWindow = BindNode<::UiProfileStatWindow>("uiProfileStatWindow");
    _uiProfileGuestBookWindow = BindNode<UiProfileGuestBookWindow>("uiProfileGuestBookWindow");
    _uiProfileOptionWindow = BindNode<::UiProfileOptionWindow>("uiProfileOptionWindow");
    _textName = BindNode<engine::Label>("textName");
    _textLevel = BindNode<engine::Label>("textLevel");
    _textJob = BindNode<engine::Label>("textJob");
    _sliderExp = BindNode<engine::Slider>("sliderExp", true);
    engine::Ref<UiLobbyProfilePopupWindow> self(this);
    if (UiBaseMenuTab* tabs = _tabProfileMenu.Get())
        tabs->EventOnClickTab.AddListener([self](int index) { if (self) self->OnClickTabButton(index); });
    if (auto* change = BindNode<engine::Button>("buttonChangeName", true))
        change->OnClick().AddListener([self] { if (self) self->OnClickChangeName(); });
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

void UiLobbyProfilePopupWindow::Open() {
    UiPopupWindow::Open();
    RefreshName();
    RefreshExp();
    RefreshJob();
    // The last showing may have left _currentWindow set; this call quits that window before the
    // stats open.
    SetGroupWindowTab(TAB_TYPE::STAT);
}

void UiLobbyProfilePopupWindow::RefreshName() {
    if (engine::Label* label = _textName.Get()) label->SetText(UserManager::Instance().PlayerOrEmpty().name);
    UiUtil::UpdateNickname();
}

void UiLobbyProfilePopupWindow::RefreshExp() {
    if (engine::Label* label = _textLevel.Get())
        label->SetText(std::to_string(UserManager::Instance().PlayerOrEmpty().level));
    // The slider only displays a value, so it is set without running its change listeners as a
    // drag would.
    if (engine::Slider* slider = _sliderExp.Get()) slider->SetValueWithoutNotify(UiUtil::GetPlayerExpRate());
}

void UiLobbyProfilePopupWindow::RefreshJob() {
    if (engine::Label* label = _textJob.Get()) label->SetText(Extensions::ToText(UserManager::Instance().JobType));
}

void UiLobbyProfilePopupWindow::SetGroupWindowTab(TAB_TYPE tab) {
    if (UiBaseWindow* current = _currentWindow.Get()) current->Quit();
    // Cleared before the lookup, so a tab without a window leaves no reference to the one just
    // quit.
    _currentWindow = nullptr;
    UiBaseWindow* next = nullptr;
    switch (tab) {
    case TAB_TYPE::STAT: next = _uiProfileStatWindow.Get(); break;
    case TAB_TYPE::GUEST_BOOK: next = _uiProfileGuestBookWindow.Get(); break;
    case TAB_TYPE::OPTION: next = _uiProfileOptionWindow.Get(); break;
    // The old window is already quit and none replaces it. An index outside the enum, such as 7
    // from OnClickTabButton, matches no case and ends the same way.
    case TAB_TYPE::MAX: break;
    }
    if (next) {
        // Stored before Open, so CurrentWindow already answers with the new window while that
        // window opens.
        _currentWindow = next;
        next->Open();
    }
    _currentTabType = tab;
    // Switches made in code, such as the one in Open, have to move the tab bar too.
    if (UiBaseMenuTab* tabs = _tabProfileMenu.Get()) tabs->SetMenuTab(static_cast<int>(tab));
}

void UiLobbyProfilePopupWindow::OnClickChangeName() {
    MainUiController* root = UiUtil::GetMainUiController();
    UiNickNameChangePopupWindow* popup = root ? root->UiNickNameChangePopupWindow() : nullptr;
    if (!popup) return;
    engine::Ref<UiLobbyProfilePopupWindow> self(this);
    // The callback only rereads the record, so closing the popup without a change just writes the
    // same name again.
    popup->SetQuitCallBack([self] { if (self) self->RefreshName(); });
    popup->Open();
}

void UiLobbyProfilePopupWindow::OnChangePlayerName(NetChangePlayerName& reply) {
    if (IsOk(reply.resultCode)) {
        // The record comes first because RefreshName reads the name back from it; in the other
        // order the old name would show. With no player record the reply's name is not kept.
        if (NetPlayerData* player = UserManager::Instance().PlayerData.get()) player->name = reply.name;
        RefreshName();
        if (UiLobbyHeaderInfo* header = UiUtil::LobbyHeaderInfo()) header->Refresh();
        return;
    }
    engine::Log::Info("fail changePlayerName reason : " + std::to_string(reply.resultCode));
}
