// UiLobbyProfilePopupWindow: the player's name, level, experience and job above three sub-tabs.
#pragma once

#include <cstdint>

#include "engine/base/Object.h"
#include "ui/framework/UiPopupWindow.h"

namespace engine {
class Label;
class Slider;
} // namespace engine
class NetChangePlayerName;
class UiBaseMenuTab;
class UiProfileGuestBookWindow;
class UiProfileOptionWindow;
class UiProfileStatWindow;

/// Opened from the lobby top bar; always opens on its stats sub-tab. Main thread only.
class UiLobbyProfilePopupWindow : public UiPopupWindow<UiLobbyProfilePopupWindow> {
public:
    enum class TAB_TYPE : int32_t { STAT = 0, GUEST_BOOK = 1, OPTION = 2, MAX = 3 };

    /// Base open, the name, level and job, then the stats sub-tab.
    void Open() override;
    using UiPopupWindow::Open;
    /// The name here and in the lobby top bar.
    void RefreshName();
    void RefreshExp();
    void RefreshJob();
    /// Quits the open sub-tab, then opens `tab`'s (none for another value) and moves the tab bar.
    void SetGroupWindowTab(TAB_TYPE tab);
    void OnClickTabButton(int index) { SetGroupWindowTab(static_cast<TAB_TYPE>(index)); }
    /// Opens the nickname popup; the new name shows here when it closes.
    void OnClickChangeName();
    /// A stored name replaces the record's and both bars show it; a refusal is logged.
    void OnChangePlayerName(NetChangePlayerName& reply);

    ::UiProfileOptionWindow* UiProfileOptionWindow() const { return _uiProfileOptionWindow.Get(); }
    ::UiProfileStatWindow* UiProfileStatWindow() const { return _uiProfileStatWindow.Get(); }
    UiBaseWindow* CurrentWindow() const { return _currentWindow.Get(); }
    TAB_TYPE CurrentTabType() const { return _currentTabType; }

protected:
    void OnCreate() override;

private:
    engine::Ref<UiBaseMenuTab> _tabProfileMenu;
    engine::Ref<::UiProfileStatWindow> _uiProfileStatWindow;
    engine::Ref<UiProfileGuestBookWindow> _uiProfileGuestBookWindow;
    engine::Ref<::UiProfileOptionWindow> _uiProfileOptionWindow;
    engine::Ref<engine::Label> _textName;
    engine::Ref<engine::Label> _textLevel;
    engine::Ref<engine::Label> _textJob;
    engine::Ref<engine::Slider> _sliderExp;
    TAB_TYPE _currentTabType = TAB_TYPE::MAX;
    engine::Ref<UiBaseWindow> _currentWindow;
};
