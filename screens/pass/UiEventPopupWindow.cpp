// The event window: tab switching and the battle pass refresh the pass views ask for.
#include "screens/pass/UiEventPopupWindow.h"

#include "engine/ui/Selectable.h"
#include "screens/pass/UiBattlePassWindow.h"
#include "ui/framework/UiBaseMenuTab.h"

// Shows one page at a time under a tab bar. A tab click is range-checked and passed to
// SetGroupWindowTab, which quits the old page, opens the new one and records the tab. That
// recorded tab then decides whether RefreshBattlePass does anything.
void UiEventPopupWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _tabCharacterMenu = BindNode<UiBaseMenuTab>("tabCharacterMenu");
    _uiEventPageWindow = BindNode<UiBaseWindow>("uiEventPageWindow");
    _uiBattlePassWindow = BindNode<UiBattlePassWindow>("uiBattlePassWindow");
    engine::Ref<UiEventPopupWindow> self(this);
    if (UiBaseMenuTab* tabs = _tabCharacterMenu.Get())
        tabs->EventOnClickTab.AddListener([self](int index) { if (self) self->OnClickTabButton(index); });
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

void UiEventPopupWindow::Open() {
    UiBaseWindow::Open();
    SetGroupWindowTab(TAB_TYPE::EVENT);
}

void UiEventPopupWindow::Quit() {
    UiBaseWindow::Quit();
    if (UiBaseWindow* current = _currentWindow.Get()) current->Quit();
    _currentWindow = nullptr;
}

void UiEventPopupWindow::OnClickTabButton(int index) {
    // Indices 0 to 3 pass and -1 or 4 are ignored. Tabs 2 and 3 are valid but have no page, so
    // they only close the current one.
    if (index < 0 || index >= static_cast<int>(TAB_TYPE::MAX)) return;
    SetGroupWindowTab(static_cast<TAB_TYPE>(index));
}

void UiEventPopupWindow::SetGroupWindowTab(TAB_TYPE tab) {
    if (UiBaseWindow* current = _currentWindow.Get()) current->Quit();
    // Cleared before the lookup, so a tab without a page leaves no current window for a later Quit
    // to close again.
    _currentWindow = nullptr;
    UiBaseWindow* page = nullptr;
    if (tab == TAB_TYPE::BATTLEPASS) page = _uiBattlePassWindow.Get();
    else if (tab == TAB_TYPE::EVENT) page = _uiEventPageWindow.Get();
    if (page) {
        _currentWindow = page;
        page->Open();
    }
    _currentTabType = tab;
    if (UiBaseMenuTab* tabs = _tabCharacterMenu.Get()) tabs->SetMenuTab(static_cast<int>(tab));
}

void UiEventPopupWindow::RefreshBattlePass() {
    if (_currentTabType != TAB_TYPE::BATTLEPASS) return;
    UiBattlePassWindow* page = _uiBattlePassWindow.Get();
    if (!page) return;
    // Marks are updated on the existing tabs first; RefreshWindow may then rebuild them all if the
    // selected pass has expired.
    page->RefreshSlotList();
    page->RefreshWindow();
}
