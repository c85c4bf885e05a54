// UiItemStateSlot and UiItemExpectSlot: an item slot with one object per state, and the expectation panel beside one.
#pragma once

#include <cstdint>
#include <vector>

#include "data/enums/EquipType.h"
#include "data/enums/ItemGradeType.h"
#include "engine/base/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiBehaviour.h"
#include "ui/widgets/UiItemSlot.h"

namespace engine {
class Label;
}

/// Shows exactly the state object of its current state ("stateInstanes": one node per state, by value).
class UiItemStateSlot : public UiItemSlot {
public:
    enum class State : int32_t { Empty = 0, Seleceted = 1, MAX = 2 };

    /// Activates the state's object and deactivates every other one (all of them for MAX).
    void SetState(State state);
    void SetEmptyState() { SetState(State::Empty); }
    void SetSelecetedState() { SetState(State::Seleceted); }
    State CurrentState() const { return _currentState; }
    using UiItemSlot::SetState;

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    std::vector<engine::Ref<engine::SceneObject>> _stateInstanes;
    State _currentState = State::MAX;
};

/// Expected grade and equipment category beside an item slot ("expectDetail", "lbCategroyType", "lbExpectGrade").
class UiItemExpectSlot : public engine::UiBehaviour {
public:
    void SetActiveDetail(bool isActive);
    /// The coloured Korean grade name.
    void SetExpectGrade(ITEM_GRADE_TYPE type);
    /// The Korean name of the equipment type.
    void SetEquipText(EQUIP_TYPE equipType);

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::SceneObject> _expectDetail;
    engine::Ref<engine::Label> _lbCategroyType;
    engine::Ref<engine::Label> _lbExpectGrade;
};
