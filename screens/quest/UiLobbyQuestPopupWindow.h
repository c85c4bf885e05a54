// UiLobbyQuestPopupWindow: the quest popup with its daily, weekly and main quest tabs.
#pragma once

#include "engine/base/Object.h"
#include "ui/framework/UiPopupWindow.h"

class UiBaseMenuTab;

/// Its template carries the tab bar "uiBaseMenuTab" (DAILY, WEEKLY, MAIN), the pages "uiQuestDailyWindow",
/// "uiQuestWeeklyWindow" and "uiQuestMainWindow", and "buttonClose".
class UiLobbyQuestPopupWindow : public UiPopupWindow<UiLobbyQuestPopupWindow> {
public:
    enum class TAB_TYPE : int32_t { DAILY = 0, WEEKLY = 1, MAIN = 2, MAX = 3 };

    /// Opens on the daily tab, whatever tab was shown last.
    void Open() override;
    using UiPopupWindow::Open;
    /// Quits the page on screen too.
    void Quit() override;
    void OnClickMenuTab(int index);
    /// Quits the page on screen, opens the tab's page and shows the tab active.
    void SetGroupWindowTab(TAB_TYPE tab);

    TAB_TYPE CurrentTabType() const { return _currentTabType; }
    UiBaseWindow* CurrentWindow() const { return _currentWindow.Get(); }
    UiBaseWindow* Page(TAB_TYPE tab) const;

protected:
    void OnCreate() override;

private:
    engine::Ref<UiBaseMenuTab> _uiBaseMenuTab;
    engine::Ref<UiBaseWindow> _uiQuestDailyWindow;
    engine::Ref<UiBaseWindow> _uiQuestWeeklyWindow;
    engine::Ref<UiBaseWindow> _uiQuestMainWindow;
    engine::Ref<UiBaseWindow> _currentWindow;
    TAB_TYPE _currentTabType = TAB_TYPE::MAX;
};
