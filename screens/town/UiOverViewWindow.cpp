// The masteries overview's two tabs.
#include "screens/town/UiOverViewWindow.h"

#include "engine/ui/Selectable.h"
#include "screens/town/TownHostTabs.h"
#include "ui/framework/UiBaseMenuTab.h"

// Shows one of two mastery windows at a time behind a tab bar. Opening and tab clicks both end in
// SetGroupWindowTab, which passes the shared current child to SwitchHostChild, so the old child
// quits before the new one opens. Quit closes this window first, then the child that is still
// current.
void UiOverViewWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _uiBaseMenuTab = BindNode<UiBaseMenuTab>("uiBaseMenuTab");
    // The mastery lists (UiEquipmentMasteryWindow, UiSkillMastertyWindow) are only opened and closed from here.
    _uiEquipmentMasteryWindow = BindNode<UiBaseWindow>("uiEquipmentMasteryWindow");
    _uiSkillMastertyWindow = BindNode<UiBaseWindow>("uiSkillMastertyWindow");
    engine::Ref<UiOverViewWindow> self(this);
    if (UiBaseMenuTab* tabs = _uiBaseMenuTab.Get())
        tabs->EventOnClickTab.AddListener([self](int index) { if (self) self->OnClickTabButton(index); });
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

void UiOverViewWindow::Open() {
    UiBaseWindow::Open();
    SetGroupWindowTab(TAB_TYPE::EQUIPMENT);
}

// A tab value other than the two leaves `next` null, so the shown child quits and none replaces
// it.
void UiOverViewWindow::SetGroupWindowTab(TAB_TYPE tab) {
    UiBaseWindow* next = nullptr;
    if (tab == TAB_TYPE::SKILL) next = _uiSkillMastertyWindow.Get();
    else if (tab == TAB_TYPE::EQUIPMENT) next = _uiEquipmentMasteryWindow.Get();
    _currentTabType = tab;
    SwitchHostChild(_currentWindow, next, _uiBaseMenuTab.Get(), static_cast<int>(tab));
}

// Other indexes are dropped here, before the cast, so the shown child stays open.
void UiOverViewWindow::OnClickTabButton(int index) {
    if (index == static_cast<int>(TAB_TYPE::EQUIPMENT) || index == static_cast<int>(TAB_TYPE::SKILL))
        SetGroupWindowTab(static_cast<TAB_TYPE>(index));
}

void UiOverViewWindow::Quit() {
    UiBaseWindow::Quit();
    QuitHostChild(_currentWindow);
}
