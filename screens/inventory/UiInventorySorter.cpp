// The grade filter panel: folding, the ticks, and the grade bits they write.
#include "screens/inventory/UiInventorySorter.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/templates/TemplateValue.h"
#include "engine/ui/Selectable.h"
#include "player/inventory/InventorySortHandler.h"
#include "player/inventory/InventoryUtil.h"
#include "ui/widgets/WidgetTemplate.h"

// Lets the player pick item grades and keeps three things in step: the row ticks, the buttons
// shown in each row, and the grade flags in the shared sort handler. Row 0 stands for no grade
// filter and rows 1 and up each stand for one grade. A tap changes the ticks, RefreshFilterToggle
// writes them to the handler, and OnChangeFilter then tells listeners. RefreshFilter goes the
// other way, from handler to ticks. SetHandler must run after the template is built, since it
// wires the row buttons and the other methods need its handler.
void UiInventorySorter::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    if (const engine::TemplateValue* rows = p.Find("_groupSortInstances"); rows && rows->IsArray()) {
        size_t i = 0;
        for (const engine::TemplateValue& row : rows->Items()) {
            if (i >= _groupSortInstances.size()) break;
            GroupSort& group = _groupSortInstances[i++];
            WidgetTemplate::Link(*this, row, "ToggleInstance", group.ToggleInstance, ctx);
            WidgetTemplate::Link(*this, row, "NormalButton", group.NormalButton, ctx);
            WidgetTemplate::Link(*this, row, "ToggleButton", group.ToggleButton, ctx);
        }
    }
    WidgetTemplate::Link(*this, p, "_gameObejctDimed", _gameObejctDimed, ctx);
    WidgetTemplate::LinkList(*this, p, "_stateInstances", _stateInstances, ctx);
    WidgetTemplate::Link(*this, p, "_button", _button, ctx);
    WidgetTemplate::Link(*this, p, "_buttonDimed", _buttonDimed, ctx);
    engine::Ref<UiInventorySorter> self(this);
    ctx.AfterBuild([self] {
        UiInventorySorter* live = self.Get();
        if (!live) return;
        if (engine::Button* button = live->_button.Get())
            button->OnClick().AddListener([self] { if (self) self->OnClickButton(); });
        if (engine::Button* dimed = live->_buttonDimed.Get())
            dimed->OnClick().AddListener([self] { if (self) self->OnClickDimed(); });
    });
}

void UiInventorySorter::SetHandler(InventorySortHandler* handler) {
    // A null handler is ignored and the previous one stays in use. The pointer is not owned, so
    // the handler must outlive its use by this panel.
    if (!handler) return;
    _handler = handler;
    engine::Ref<UiInventorySorter> self(this);
    SetTick(0, handler->IsNoneFilter());
    if (engine::Button* normal = _groupSortInstances[0].NormalButton.Get()) {
        // SetHandler can run again on the same panel; without the removal each call would add
        // another listener and one tap would act several times.
        normal->OnClick().RemoveAllListeners();
        normal->OnClick().AddListener([self] { if (self) self->OnSelectResetSort(); });
    }
    // The row index doubles as the grade number, so the order of rows in the template decides
    // which grade each one filters.
    for (int g = 1; g < ROW_COUNT; ++g) {
        GroupSort& row = _groupSortInstances[static_cast<size_t>(g)];
        SetTick(g, InventoryUtil::IsGradeFiltered(*handler, g));
        if (engine::Button* normal = row.NormalButton.Get()) {
            normal->OnClick().RemoveAllListeners();
            normal->OnClick().AddListener([self, g] { if (self) self->OnSelectSort(g); });
        }
        if (engine::Button* ticked = row.ToggleButton.Get()) {
            ticked->OnClick().RemoveAllListeners();
            ticked->OnClick().AddListener([self, g] { if (self) self->OnDeSelectSort(g); });
        }
    }
    SetSlotStateType(STATE_TYPE::NORMAL);
    // Reads the ticks from the handler once more and writes them back, which also settles row 0.
    // OnChangeFilter is not raised, so binding a handler does not count as a change by the player.
    RefreshFilter();
}

// The toggle is the only store of a row's tick. A row without one reads as unticked, and
// RefreshFilterToggle then removes that grade's flag.
bool UiInventorySorter::IsTicked(int row) const {
    if (row < 0 || row >= ROW_COUNT) return false;
    const engine::Toggle* toggle = _groupSortInstances[static_cast<size_t>(row)].ToggleInstance.Get();
    return toggle && toggle->IsOn();
}

// Changes the display only; the handler is untouched until RefreshFilterToggle runs. The row is
// not range checked, so callers must pass 0 to ROW_COUNT - 1.
void UiInventorySorter::SetTick(int row, bool on) {
    GroupSort& group = _groupSortInstances[static_cast<size_t>(row)];
    // Set without notifying, so updating the display from code does not fire the toggle's own
    // change event.
    if (engine::Toggle* toggle = group.ToggleInstance.Get()) toggle->SetIsOnWithoutNotify(on);
    // Each row shows the button that undoes its state.
    if (engine::Button* normal = group.NormalButton.Get()) normal->Owner().SetActive(!on || row == 0);
    // Row 0 is the exception: its normal button stays visible and its ticked button stays hidden,
    // because it is left by ticking a grade and not by tapping it again.
    if (engine::Button* ticked = group.ToggleButton.Get()) ticked->Owner().SetActive(on && row != 0);
}

// Takes the handler as the source of truth, for use when its flags may have changed elsewhere.
// With no grade flag set, it falls back to the ticked reset row.
void UiInventorySorter::RefreshFilter() {
    if (!_handler) return;
    if (_handler->IsHasUserGradeFlag()) {
        SetTick(0, false);
        for (int g = 1; g < ROW_COUNT; ++g) SetTick(g, InventoryUtil::IsGradeFiltered(*_handler, g));
    } else {
        ResetFilter();
    }
    RefreshFilterToggle();
}

void UiInventorySorter::ResetFilter() {
    SetTick(0, true);
    for (int g = 1; g < ROW_COUNT; ++g) SetTick(g, false);
}

void UiInventorySorter::RefreshFilterToggle() {
    if (!_handler) return;
    // Writes every grade, ticked or not, so stale flags go away too. With rows 2 and 4 ticked,
    // those two flags are added, the others are removed and row 0 ends up unticked.
    for (int g = 1; g < ROW_COUNT; ++g) {
        const INVENTORY_FILTER_FLAG flag = InventoryUtil::ToInventoryFilterFlag(g);
        if (IsTicked(g)) _handler->AddFilterOption(flag);
        else _handler->RemoveFiilterOption(flag);
    }
    // Derived from the handler after the loop, so unticking the last grade ticks the reset row by
    // itself.
    SetTick(0, !_handler->IsHasUserGradeFlag());
}

void UiInventorySorter::OnSelectResetSort() {
    ResetFilter();
    RefreshFilterToggle();
    // Raised last, so listeners that read the handler already see the new flags.
    OnChangeFilter.Invoke();
}

void UiInventorySorter::OnSelectSort(int grade) {
    // Grades start at 1; row 0 has its own path through OnSelectResetSort. Other ticks are left
    // alone, so several grades can be chosen together.
    if (grade < 1 || grade >= ROW_COUNT) return;
    SetTick(grade, true);
    RefreshFilterToggle();
    OnChangeFilter.Invoke();
}

void UiInventorySorter::OnDeSelectSort(int grade) {
    if (grade < 1 || grade >= ROW_COUNT) return;
    // The mirror of OnSelectSort: the tick changes first, because RefreshFilterToggle reads it to
    // decide which flag to remove.
    SetTick(grade, false);
    RefreshFilterToggle();
    OnChangeFilter.Invoke();
}

// Works as a switch: any state other than NORMAL folds the panel, and NORMAL expands it. Expanding
// writes the ticks to the handler again but does not raise OnChangeFilter.
void UiInventorySorter::OnClickButton() {
    if (_currentStateType != STATE_TYPE::NORMAL) {
        SetSlotStateType(STATE_TYPE::NORMAL);
        return;
    }
    SetSlotStateType(STATE_TYPE::EXPAND);
    RefreshFilterToggle();
}

void UiInventorySorter::OnClickDimed() {
    if (_currentStateType != STATE_TYPE::NORMAL) SetSlotStateType(STATE_TYPE::NORMAL);
}

// Folds the panel when it is disabled, so it does not come back expanded with its dim layer
// showing.
void UiInventorySorter::OnDisable() { SetSlotStateType(STATE_TYPE::NORMAL); }

void UiInventorySorter::SetSlotStateType(STATE_TYPE type) {
    _currentStateType = type;
    if (engine::SceneObject* dimed = _gameObejctDimed.Get()) dimed->SetActive(type != STATE_TYPE::NORMAL);
    // The position in the list is compared with the enum's number, so the template must list the
    // state objects in STATE_TYPE order. A state with no entry hides them all.
    for (size_t i = 0; i < _stateInstances.size(); ++i)
        if (engine::SceneObject* state = _stateInstances[i].Get())
            state->SetActive(static_cast<int32_t>(i) == static_cast<int32_t>(type));
}
