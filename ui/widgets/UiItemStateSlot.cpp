// The state slot's state objects and the expectation panel's texts.
#include "ui/widgets/UiItemStateSlot.h"

#include "engine/ui/Label.h"
#include "player/extensions/ExtensionsText.h"
#include "ui/widgets/WidgetTemplate.h"

// Adds one object per state to the item slot, and fills a separate panel with an expected grade
// and an equipment type. The state slot links the base slot's children first, then its own list;
// SetState walks that list by index. The panel's setters write directly to their linked children
// and skip missing ones.
void UiItemStateSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    UiItemSlot::ApplyTemplateSettings(p, ctx);
    WidgetTemplate::LinkList(*this, p, "stateInstanes", _stateInstanes, ctx);
}

void UiItemStateSlot::SetState(State state) {
    _currentState = state;
    // The state's value is the index to show: Seleceted (1) activates the second object and turns
    // the first off. Null entries are skipped but keep their place.
    for (size_t i = 0; i < _stateInstanes.size(); ++i)
        if (engine::SceneObject* object = _stateInstanes[i].Get())
            object->SetActive(static_cast<int32_t>(i) == static_cast<int32_t>(state));
}

void UiItemExpectSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "expectDetail", _expectDetail, ctx);
    WidgetTemplate::Link(*this, p, "lbCategroyType", _lbCategroyType, ctx);
    WidgetTemplate::Link(*this, p, "lbExpectGrade", _lbExpectGrade, ctx);
}

void UiItemExpectSlot::SetActiveDetail(bool isActive) {
    if (engine::SceneObject* detail = _expectDetail.Get()) detail->SetActive(isActive);
}

void UiItemExpectSlot::SetExpectGrade(ITEM_GRADE_TYPE type) {
    if (engine::Label* label = _lbExpectGrade.Get()) label->SetText(Extensions::ToGradeText(type));
}

void UiItemExpectSlot::SetEquipText(EQUIP_TYPE equipType) {
    if (engine::Label* label = _lbCategroyType.Get()) label->SetText(Extensions::ToEquipTypeText(equipType));
}
