// UiSwipeEventHandler: turns a quick press-and-release of the mouse or a finger into swipe events.
#pragma once

#include "core/time/DateTime.h"
#include "engine/base/Math.h"
#include "engine/ui/Signal.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// Reads the raw input every frame, the mouse first and then each touch; all share one stored press. A release
/// more than `swipeThreshold` units away within `timeThreshold` seconds raises the event of its direction (a
/// diagonal raises two).
class UiSwipeEventHandler : public engine::UiBehaviour {
public:
    float swipeThreshold = 50;
    float timeThreshold = 0.3f;
    engine::Signal<> OnSwipeLeft;
    engine::Signal<> OnSwipeRight;
    engine::Signal<> OnSwipeUp;
    engine::Signal<> OnSwipeDown;

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnUpdate() override;
    bool WantsFrameCalls() const override { return true; }

private:
    void Press(engine::Vector2 position);
    void Release(engine::Vector2 position);
    void CheckSwipe();

    engine::Vector2 _fingerDown;
    DateTime _fingerDownTime;
    engine::Vector2 _fingerUp;
    DateTime _fingerUpTime;
};
