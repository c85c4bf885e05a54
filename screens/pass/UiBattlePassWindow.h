// UiBattlePassWindow and its pass tab: the battle pass page of the event window: one tab per running pass and
// the selected pass in its two-track or single-track view.
#pragma once

#include <map>
#include <string_view>

#include "engine/base/Object.h"
#include "player/battlepass/BattlePassManager.h"
#include "ui/framework/UiBaseWindow.h"
#include "ui/widgets/UiToggleTab.h"

namespace engine {
class Button;
class ScrollRect;
class SceneObject;
class SpawnPool;
class ToggleGroup;
} // namespace engine
class UiBattlePassBannerWindow;
class UiBattlePassGroupWindow;

/// One pass tab (template "UiBattlePassCotentSlot"): a toggle tab with "button" and the new mark "newMarkInstance".
class UiBattlePassToggleTab : public UiToggleTab {
public:
    engine::Button* GetButton() const { return _button.Get(); }
    void SetActiveNewMark(bool isActive);
    bool IsNewMark() const;
    std::string Caption() const;

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::SceneObject> _newMarkInstance;
    engine::Ref<engine::Label> _caption;
};

/// Its template carries the tab list "passSlotScrollRect", the toggle group "toggleGroup" and the two child views
/// "uiBattlePassGroupWindow" and "uiBattlePassSingleWindow".
class UiBattlePassWindow : public UiBaseWindow {
public:
    static constexpr std::string_view PASS_SLOT_NAME = "UiBattlePassCotentSlot";
    static constexpr std::string_view NO_PASS_TEXT = "진행중인 배틀 패스가 없습니다.";

    /// Builds the tabs from the running passes and selects the last of them.
    void Open() override;
    using UiBaseWindow::Open;
    /// Quits the child view on screen and forgets it.
    void Quit() override;
    /// Rebuilds the tabs when the selected pass has expired, then refreshes the child view on screen.
    void RefreshWindow() override;
    /// Re-marks every tab; clears the battle pass badge when no tab has a claimable step.
    void RefreshSlotList();
    /// Selects a pass and shows its view; nothing for a pass of no known kind.
    void SetBattlePassData(int passId);

    int CurrentPassId() const { return _currnetSessonIdx; }
    UiBaseWindow* CurrentView() const { return _currenWindow.Get(); }
    UiBattlePassGroupWindow* GroupView() const { return _uiBattlePassGroupWindow.Get(); }
    UiBattlePassBannerWindow* SingleView() const { return _uiBattlePassSingleWindow.Get(); }
    /// The tabs in list order (top first) with their pass ids.
    std::vector<std::pair<int, UiBattlePassToggleTab*>> Tabs() const;

protected:
    void OnCreate() override;

private:
    void InitializePass();
    void ClearTabs();
    void AddPassSlot(int passId);
    void SetPassRewardWindow(int passId, BATTLE_PASS_TYPE type, bool isOnlyPaid);

    int _currnetSessonIdx = -1;
    std::map<int, engine::Ref<UiBattlePassToggleTab>> _battlePassInstances;
    engine::Ref<UiBaseWindow> _currenWindow;
    engine::Ref<UiBattlePassGroupWindow> _uiBattlePassGroupWindow;
    engine::Ref<UiBattlePassBannerWindow> _uiBattlePassSingleWindow;
    engine::Ref<engine::SpawnPool> _spawnPool;
    engine::Ref<engine::ScrollRect> _passSlotScrollRect;
    engine::Ref<engine::ToggleGroup> _toggleGroup;
};
