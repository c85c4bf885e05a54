// UiInventorySorter: the grade filter panel an inventory template may carry.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/Object.h"
#include "engine/ui/Signal.h"
#include "engine/ui/UiBehaviour.h"

class InventorySortHandler;
namespace engine {
class Button;
class SceneObject;
class TemplateBuildContext;
class TemplateValue;
class Toggle;
} // namespace engine

/// Seven rows (all grades, then grades 1 to 6) behind a fold-out button. Ticking grades writes their grade bits
/// into the host's filter flags; the all-grades row clears them. Main thread only.
class UiInventorySorter : public engine::UiBehaviour {
public:
    enum class GRADE_SORT_TYPE : int32_t { All = 0, Grade_1 = 1, Grade_2, Grade_3, Grade_4, Grade_5, Grade_6 };
    enum class STATE_TYPE : int32_t { NORMAL = 0, EXPAND = 1 };
    static constexpr int ROW_COUNT = 7;

    /// One row of the list.
    struct GroupSort {
        engine::Ref<engine::Toggle> ToggleInstance;
        /// Tapped while unticked.
        engine::Ref<engine::Button> NormalButton;
        /// Tapped while ticked.
        engine::Ref<engine::Button> ToggleButton;
    };

    /// Takes the host's handler, binds the rows, folds and shows the handler's ticks; nothing for null.
    void SetHandler(InventorySortHandler* handler);
    /// Folds an open panel; opens a folded one and writes its ticks into the handler.
    void OnClickButton();
    /// Folds an open panel.
    void OnClickDimed();
    void OnSelectResetSort();
    void OnSelectSort(int grade);
    void OnDeSelectSort(int grade);

    STATE_TYPE CurrentState() const { return _currentStateType; }
    bool IsTicked(int row) const;
    const GroupSort& Row(int row) const { return _groupSortInstances[static_cast<size_t>(row)]; }

    /// Raised after every change the player makes to the ticks.
    engine::Signal<> OnChangeFilter;

    /// Reads "_groupSortInstances" (a list of {"ToggleInstance", "NormalButton", "ToggleButton"} node names),
    /// "_gameObejctDimed", "_stateInstances" (node names), "_button" and "_buttonDimed" (fold-out and dimming
    /// buttons).
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnDisable() override;

private:
    void RefreshFilter();
    void RefreshFilterToggle();
    void ResetFilter();
    void SetTick(int row, bool on);
    void SetSlotStateType(STATE_TYPE type);

    std::array<GroupSort, ROW_COUNT> _groupSortInstances;
    engine::Ref<engine::SceneObject> _gameObejctDimed;
    std::vector<engine::Ref<engine::SceneObject>> _stateInstances;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Button> _buttonDimed;
    STATE_TYPE _currentStateType = STATE_TYPE::NORMAL;
    InventorySortHandler* _handler = nullptr;
};
