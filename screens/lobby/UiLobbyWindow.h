// UiLobbyWindow: the lobby: top bar, one body tab at a time with the world it runs, footer tabs and quick slots.
#pragma once

#include "engine/base/Object.h"
#include "ui/framework/UiBaseWindow.h"
#include "ui/framework/UiLobbyTabType.h"

namespace engine {
class SceneObject;
class Transform;
} // namespace engine
class UiLobbyFooterMenuTab;
class UiLobbyHeaderInfo;
class UiLobbyResourceHeader;
class UiQuickSlotScroll;

/// Made by the main UI controller's accessor from the "UiLobbyWindow" template; the body tab windows live under
/// its body transform for the rest of the scene. Main thread only.
class UiLobbyWindow : public UiBaseWindow {
public:
    using TAB_TYPE = UiLobbyTabType;

    UiQuickSlotScroll* GetLeftQuickSlotScroll() const { return _leftQuickSlot.Get(); }
    UiQuickSlotScroll* GetRightQuickSlotScroll() const { return _rightQuickSlot.Get(); }
    UiLobbyHeaderInfo* GetHeaderInfo() const { return _headerInfo.Get(); }
    UiLobbyResourceHeader* GetResourceHeader() const { return _resourceHeader.Get(); }
    UiLobbyFooterMenuTab* GetFooterMenuTab() const { return _footerMenuTab.Get(); }
    engine::Transform* GetBodyTransform() const { return _bodyTransform.Get(); }
    /// The body tab last opened; null before the first switch.
    UiBaseWindow* GetCurrentBodyWindow() const { return _currentBodyWindow.Get(); }
    bool IsBodyBgShown() const;
    bool IsQuickSlotShown() const;

    void SetBodyBg(bool active);
    void SetEnableQuickSlot(bool active);

    /// Base open, the top bar shown and refreshed, then the server is asked how many mails are new.
    void Open() override;
    using UiBaseWindow::Open;
    /// Base quit, the current body tab's quit, then the running world is destroyed.
    void Quit() override;
    /// Switches the body tab and the world behind it; a value outside TOWN..CHAT is refused before anything
    /// changes. Reached through MainUiController::OpenLobbyUi only.
    void SetBodyWindowTab(TAB_TYPE tab);

protected:
    /// Binds the template's nodes and hands the top bar to the main UI controller.
    void OnCreate() override;
    /// The UI event bus is cleared when the lobby goes away (hidden or destroyed).
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// The tabs whose windows other screens build; each returns the window it opened, or null.
    UiBaseWindow* OpenTownTab();
    UiBaseWindow* OpenCharacterTab();
    UiBaseWindow* OpenChatTab();
    void ShowTopBar(bool show);

    engine::Ref<UiLobbyHeaderInfo> _headerInfo;
    engine::Ref<UiLobbyResourceHeader> _resourceHeader;
    engine::Ref<UiLobbyFooterMenuTab> _footerMenuTab;
    engine::Ref<UiBaseWindow> _currentBodyWindow;
    engine::Ref<engine::Transform> _bodyTransform;
    engine::Ref<engine::SceneObject> _bodyBg;
    engine::Ref<engine::SceneObject> _topBar;
    engine::Ref<engine::SceneObject> _objectQuickSlotGroup;
    engine::Ref<UiQuickSlotScroll> _leftQuickSlot;
    engine::Ref<UiQuickSlotScroll> _rightQuickSlot;
};
