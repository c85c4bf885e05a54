// UiGuildWindow: the guild window of the explore tab, hosting the guild list without a guild and the overview in one.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/base/Object.h"
#include "ui/framework/UiBaseWindow.h"
#include "ui/framework/UiEvent.h"
#include "ui/framework/UiGameEvents.h"

class UiGuildListWindow;
class UiGuildOverviewWindow;

/// Its template carries the two child windows "uiGuildListWindow" and "uiGuildOverviewWindow", the two state
/// objects "stateGuildNone" and "stateGuildIn", and the optional "buttonRank" and "buttonTab0".."buttonTab2".
class UiGuildWindow : public UiBaseWindow, public IUiEventObserver<UiGuildEnterEvent> {
public:
    enum class GUILD_STATE : int32_t { NONE = 0, INGUILD = 1, MAX = 2 };
    enum class TAB_TYPE : int32_t { LIST = 0, MANAGEMENT = 1, RANKING = 2, MAX = 3 };
    static constexpr std::string_view TITLE = "길드";
    static constexpr std::string_view NOT_READY_TEXT = "준비중입니다.";

    /// Base open, the header titled "길드" without currencies, Refresh, and the guild enter event observed.
    void Open() override;
    using UiBaseWindow::Open;
    /// Base quit; the open child closes and is forgotten; the observer is removed.
    void Quit() override;
    /// Picks the state from the player record's guild id and opens its child, whose quit decides again.
    void Refresh();
    void SetState(GUILD_STATE state);
    void SetGuildState() { SetState(GUILD_STATE::INGUILD); }
    void SetNoneState() { SetState(GUILD_STATE::NONE); }
    void OnChangeGuildState() { Refresh(); }
    void OnValueChange(UiGuildEnterEvent&) override { OnChangeGuildState(); }
    /// The tabs and the ranking are not available yet.
    void OnClickMenuTab(int index);
    void OnClickGuildRank();

    GUILD_STATE CurrentState() const { return _currentState; }
    UiBaseWindow* CurrentWindow() const { return _currentWindow.Get(); }
    UiGuildListWindow* ListWindow() const { return _uiGuildListWindow.Get(); }
    UiGuildOverviewWindow* OverviewWindow() const { return _uiGuildOverviewWindow.Get(); }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Ref<UiGuildListWindow> _uiGuildListWindow;
    engine::Ref<UiGuildOverviewWindow> _uiGuildOverviewWindow;
    engine::Ref<engine::SceneObject> _guildStateInstances[2];
    GUILD_STATE _currentState = GUILD_STATE::MAX;
    engine::Ref<UiBaseWindow> _currentWindow;
    TAB_TYPE _currentTabType = TAB_TYPE::MAX;
    bool _observing = false;
};
