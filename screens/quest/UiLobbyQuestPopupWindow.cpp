// The quest popup: its tab bar and the page of the chosen tab.
#include "screens/quest/UiLobbyQuestPopupWindow.h"

#include "engine/ui/Selectable.h"
#include "screens/quest/UiQuestMainWindow.h"
#include "screens/quest/UiQuestRepeatWindow.h"
#include "ui/framework/UiBaseMenuTab.h"

// Shows one quest page at a time under a tab bar. Opening the popup and clicking a tab both lead
// to SetGroupWindowTab, which quits the page on screen, gets the next from Page and opens it. The
// current page is remembered so that closing the popup closes it too.
void UiLobbyQuestPopupWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    _uiBaseMenuTab = BindNode<UiBaseMenuTab>("uiBaseMenuTab");
    _uiQuestDailyWindow = BindNode<UiQuestDailyWindow>("uiQuestDailyWindow");
    _uiQuestWeeklyWindow = BindNode<UiQuestWeeklyWindow>("uiQuestWeeklyWindow");
    _uiQuestMainWindow = BindNode<UiQuestMainWindow>("uiQuestMainWindow");
    engine::Ref<UiLobbyQuestPopupWindow> self(this);
    if (UiBaseMenuTab* tabs = _uiBaseMenuTab.Get())
        tabs->EventOnClickTab.AddListener([self](int index) { if (self) self->OnClickMenuTab(index); });
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

void UiLobbyQuestPopupWindow::Open() {
    UiPopupWindow::Open();
    SetGroupWindowTab(TAB_TYPE::DAILY);
}

void UiLobbyQuestPopupWindow::Quit() {
    UiPopupWindow::Quit();
    if (UiBaseWindow* current = _currentWindow.Get()) current->Quit();
    _currentWindow = nullptr;
}

void UiLobbyQuestPopupWindow::OnClickMenuTab(int index) {
    // Only 0 to 2 name a tab, so 3, the MAX marker, and negative values are dropped before the
    // cast.
    if (index < 0 || index >= static_cast<int>(TAB_TYPE::MAX)) return;
    SetGroupWindowTab(static_cast<TAB_TYPE>(index));
}

// Gives null for MAX and for a page whose node was not bound, so callers must test the result.
UiBaseWindow* UiLobbyQuestPopupWindow::Page(TAB_TYPE tab) const {
    switch (tab) {
    case TAB_TYPE::DAILY: return _uiQuestDailyWindow.Get();
    case TAB_TYPE::WEEKLY: return _uiQuestWeeklyWindow.Get();
    case TAB_TYPE::MAIN: return _uiQuestMainWindow.Get();
    case TAB_TYPE::MAX: break;
    }
    return nullptr;
}

void UiLobbyQuestPopupWindow::SetGroupWindowTab(TAB_TYPE tab) {
    // The old page quits before the new one opens, even when both are the same, so clicking the
    // active tab reopens its page.
    if (UiBaseWindow* current = _currentWindow.Get()) current->Quit();
    _currentWindow = nullptr;
    if (UiBaseWindow* page = Page(tab)) {
        _currentWindow = page;
        page->Open();
    }
    _currentTabType = tab;
    if (UiBaseMenuTab* tabs = _uiBaseMenuTab.Get()) tabs->SetMenuTab(static_cast<int>(tab));
}
