// UiQuickSlot, UiRotateQuickSlot and UiQuickSlotScroll: the lobby's quick buttons and their folding columns.
#pragma once

#include <cstdint>

#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class Button;
class GridLayoutGroup;
class Label;
class RectTransform;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// What a quick slot opens; set per slot in the lobby template ("currentSlotType").
enum class QUICK_SLOT_TYPE : int32_t {
    QUEST = 0,
    INVENTORY = 1,
    MAIL = 2,
    FRIEND = 3,
    OVERVIEW = 4,
    EVENT = 6,
    ROTATE = 8,
    MAX = 9,
};

/// A button ("button") that opens one popup through the main UI controller. Main thread only.
class UiQuickSlot : public engine::UiBehaviour {
public:
    /// Action, unless the slot has no kind (MAX).
    void OnClickButton();
    /// Opens the window of the slot's kind; other kinds do nothing.
    virtual void Action();
    QUICK_SLOT_TYPE CurrentSlotType() const { return _currentSlotType; }
    void SetSlotType(QUICK_SLOT_TYPE type) { _currentSlotType = type; }

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    /// The button's listeners are replaced by OnClickButton.
    void OnStart() override;

    engine::Ref<engine::Button> _button;
    QUICK_SLOT_TYPE _currentSlotType = QUICK_SLOT_TYPE::MAX;
};

/// The slot that switches the screen-rotation lock and names the current one ("textCurrentState").
class UiRotateQuickSlot : public UiQuickSlot {
public:
    /// AUTO locks the current orientation, a lock returns to AUTO; then the label.
    void Action() override;
    /// "자동", "세로" or "가로" from the orientation lock.
    void RefreshOrientationState();

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnStart() override;

private:
    engine::Ref<engine::Label> _textCurrentState;
};

/// One folding column of quick slots: unfolded in portrait, folded in landscape, toggled by its expand button.
/// The template's background and mask sizes are the folded sizes. Main thread only.
class UiQuickSlotScroll : public engine::UiBehaviour {
public:
    enum class STATE_TYPE : int32_t { FOLD = 0, EXPAND = 1, MAX = 2 };

    /// Measures the column the first time; the latest request takes effect two end-of-frames later, and only
    /// while the column is active in the scene.
    void SetState(STATE_TYPE state);
    /// The folded sizes from the template, the unfolded ones from the slots; follows orientation changes.
    void Initialize();
    /// The unfolded sizes from the slots present.
    void ResizeScroll();
    void OnChangeOrientation();
    /// Folds an unfolded column, unfolds any other.
    void OnClickExpand();

    STATE_TYPE CurrentState() const { return _currentState; }
    bool IsInitialize() const { return _isInitialize; }
    float ExpandedMaskHeight() const { return _expandedMaskHeight; }
    float ExpandedBgHeight() const { return _expandedBgHeight; }
    float FoldedMaskHeight() const { return _foldedMaskHeight; }
    float FoldedBgHeight() const { return _foldedBgHeight; }

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine ChangeState(STATE_TYPE state);
    void ApplySizes(float maskHeight, float bgHeight);

    engine::Ref<engine::RectTransform> _transformBgRect;
    engine::Ref<engine::RectTransform> _transformMaskRect;
    engine::Ref<engine::RectTransform> _transformContentsRect;
    engine::Ref<engine::GridLayoutGroup> _gridContents;
    engine::Ref<engine::Button> _buttonExpand;
    float _foldedBgHeight = 0;
    float _foldedMaskHeight = 0;
    float _expandedBgHeight = 0;
    float _expandedMaskHeight = 0;
    STATE_TYPE _currentState = STATE_TYPE::FOLD;
    bool _isInitialize = false;
    int _orientationEvent = 0;
};
