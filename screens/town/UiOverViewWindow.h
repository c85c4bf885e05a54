// UiOverViewWindow: the masteries overview: the equipment and skill mastery windows as two tabs.
#pragma once

#include <cstdint>

#include "engine/base/Object.h"
#include "ui/framework/UiBaseWindow.h"

class UiBaseMenuTab;

/// Reached through MainUiController::UiOverViewWindow (a quick slot's action). Its two tab windows, the mastery
/// lists, are child windows of its template ("uiEquipmentMasteryWindow", "uiSkillMastertyWindow"), held as
/// non-owning references.
class UiOverViewWindow : public UiBaseWindow {
public:
    enum class TAB_TYPE : int32_t { EQUIPMENT = 0, SKILL = 1, MAX = 2 };

    /// Base open, then the equipment tab.
    void Open() override;
    /// Base close, then the current child is closed and forgotten.
    void Quit() override;
    /// Closes the current child; opens the tab's window; stores and marks the tab.
    void SetGroupWindowTab(TAB_TYPE tab);
    /// Acts for 0 (EQUIPMENT) and 1 (SKILL) only.
    void OnClickTabButton(int index);

    TAB_TYPE CurrentTabType() const { return _currentTabType; }
    UiBaseWindow* CurrentWindow() const { return _currentWindow.Get(); }

protected:
    void OnCreate() override;

private:
    engine::Ref<UiBaseWindow> _uiEquipmentMasteryWindow;
    engine::Ref<UiBaseWindow> _uiSkillMastertyWindow;
    engine::Ref<UiBaseMenuTab> _uiBaseMenuTab;
    TAB_TYPE _currentTabType = TAB_TYPE::MAX;
    engine::Ref<UiBaseWindow> _currentWindow;
};
