// The collection window's tabs and header.
#include "screens/collection/UiTownCollectionWindow.h"

#include "engine/ui/Selectable.h"
#include "screens/collection/UiTownCollectionCostumeWindow.h"
#include "screens/collection/UiTownCollectionMonsterCardWindow.h"
#include "screens/lobby/UiUtilHeader.h"
#include "screens/town/TownHostTabs.h"
#include "ui/framework/UiBaseMenuTab.h"

// Swaps three child windows, one per tab, inside a single frame. OnCreate binds the tab strip and
// the children. A tab click then passes its index through OnClickMenuTab to SetGroupWindowTab,
// which switches the child and records the tab. Open ends in the same method, so the first display
// and later clicks share one path, and Quit hands _currentWindow to QuitHostChild.
void UiTownCollectionWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    _uiBaseMenuTab = BindNode<UiBaseMenuTab>("_uiBaseMenuTab");
    _uiTownCollectionCostumeWindow = BindNode<UiTownCollectionCostumeWindow>("_uiTownCollectionCostumeWindow");
    _uiTownCollectionMonsterCardWindow = BindNode<UiTownCollectionMonsterCardWindow>("_uiTownCollectionMonsterCardWindow");
    _uiTownCollectionJobWindow = BindNode<UiTownCollectionJobWindow>("_uiTownCollectionJobWindow");
    // The listeners capture a Ref and test it before the call instead of relying on a raw this
    // pointer still being valid.
    engine::Ref<UiTownCollectionWindow> self(this);
    if (UiBaseMenuTab* tabs = _uiBaseMenuTab.Get())
        tabs->EventOnClickTab.AddListener([self](int index) { if (self) self->OnClickMenuTab(index); });
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

void UiTownCollectionWindow::Open() {
    UiPopupWindow::Open();
    UiUtil::OpenHeaderResource(this, RESOURCE_COIN_FLAG::NONE, TITLE);
    SetGroupWindowTab(TAB_TYPE::COSTUME);
}

void UiTownCollectionWindow::SetGroupWindowTab(TAB_TYPE tab) {
    UiBaseWindow* next = nullptr;
    switch (tab) {
    case TAB_TYPE::COSTUME: next = _uiTownCollectionCostumeWindow.Get(); break;
    case TAB_TYPE::MONSTERCARD: next = _uiTownCollectionMonsterCardWindow.Get(); break;
    case TAB_TYPE::JOB: next = _uiTownCollectionJobWindow.Get(); break;
    default: break;
    }
    // A tab whose window was not bound leaves next null, so no switch is made and _currentWindow
    // stays as it was.
    if (next) SwitchHostChild(_currentWindow, next, nullptr, 0);
    _currentTabType = tab;
    if (UiBaseMenuTab* tabs = _uiBaseMenuTab.Get()) tabs->SetMenuTab(static_cast<int>(tab));
}

void UiTownCollectionWindow::Quit() {
    UiPopupWindow::Quit();
    QuitHostChild(_currentWindow);
}
