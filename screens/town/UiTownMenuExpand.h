// UiTownMenuExpand: the town menu's fold-out panel, which slides out by its own width and folds on rotation.
#pragma once

#include <cstdint>

#include "engine/base/Object.h"
#include "engine/ui/UiBehaviour.h"
#include "world/entity/ActorTypes.h"

namespace engine {
class Button;
class RectTransform;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// A scene component of a window template ("UiTownMenuExpand": "transformContentsRect" names the sliding
/// rectangle, "expandDirection" is "LEFT" or "RIGHT",
/// "buttonExpand" the button that toggles it). Listens to the orientation manager from its first use.
class UiTownMenuExpand : public engine::UiBehaviour {
public:
    enum class STATE_TYPE : int32_t { FOLD = 0, EXPAND = 1 };

    /// Subscribes to orientation changes and marks the panel initialised.
    void Initialize();
    /// EXPAND slides the content out by its width towards the expand side; FOLD brings it back; others: nothing.
    void SetState(STATE_TYPE state);
    /// Folds an expanded panel, expands a folded one.
    void OnClickExpand();
    /// A rotated screen folds the panel.
    void OnChangeOrientation() { SetState(STATE_TYPE::FOLD); }

    STATE_TYPE CurrentState() const { return _currentState; }
    bool IsInitialize() const { return _isInitialize; }
    engine::RectTransform* ContentsRect() const { return _transformContentsRect.Get(); }

    void ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx);

protected:
    /// FOLD; binds the toggle button.
    void OnCreate() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    engine::Ref<engine::RectTransform> _transformContentsRect;
    engine::Ref<engine::Button> _buttonExpand;
    DIRECTION_TYPE _expandDirection = DIRECTION_TYPE::LEFT;
    STATE_TYPE _currentState = STATE_TYPE::FOLD;
    bool _isInitialize = false;
    int _orientationEvent = 0;
};
