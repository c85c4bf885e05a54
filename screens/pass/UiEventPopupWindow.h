// UiEventPopupWindow: the event window of the lobby's event quick slot: its event page and battle pass page.
#pragma once

#include "engine/base/Object.h"
#include "ui/framework/UiBaseWindow.h"

class UiBaseMenuTab;
class UiBattlePassWindow;

/// Its template carries the tab bar "tabCharacterMenu", the pages "uiEventPageWindow" and "uiBattlePassWindow",
/// and "buttonClose".
class UiEventPopupWindow : public UiBaseWindow {
public:
    enum class TAB_TYPE : int32_t { EVENT = 0, BATTLEPASS = 1, PACKAGE = 2, TOKENSHOP = 3, MAX = 4 };

    /// Opens on the event tab.
    void Open() override;
    using UiBaseWindow::Open;
    /// Quits the page on screen too.
    void Quit() override;
    void OnClickTabButton(int index);
    /// Quits the page on screen and opens the tab's page (none for the package and token shop tabs).
    void SetGroupWindowTab(TAB_TYPE tab);
    /// While the battle pass tab is current: re-marks the pass tabs, then refreshes the page.
    void RefreshBattlePass();

    TAB_TYPE CurrentTabType() const { return _currentTabType; }
    UiBaseWindow* CurrentWindow() const { return _currentWindow.Get(); }
    UiBattlePassWindow* BattlePassPage() const { return _uiBattlePassWindow.Get(); }
    UiBaseWindow* EventPage() const { return _uiEventPageWindow.Get(); }

protected:
    void OnCreate() override;

private:
    engine::Ref<UiBaseMenuTab> _tabCharacterMenu;
    engine::Ref<UiBaseWindow> _uiEventPageWindow;
    engine::Ref<UiBattlePassWindow> _uiBattlePassWindow;
    TAB_TYPE _currentTabType = TAB_TYPE::MAX;
    engine::Ref<UiBaseWindow> _currentWindow;
};
