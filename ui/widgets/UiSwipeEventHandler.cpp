// The swipe detector: press, release and the judgement of distance and time.
#include "ui/widgets/UiSwipeEventHandler.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/templates/TemplateValue.h"

// Turns press and release positions into swipe signals. Each frame OnUpdate feeds mouse and touch
// changes to Press and Release, and Release ends in CheckSwipe, which compares the time and
// distance since the stored press.
void UiSwipeEventHandler::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext&) {
    swipeThreshold = p.GetFloat("swipeThreshold", swipeThreshold);
    timeThreshold = p.GetFloat("timeThreshold", timeThreshold);
}

void UiSwipeEventHandler::OnUpdate() {
    if (engine::Input::GetMouseButtonDown(0)) Press(engine::Input::MousePosition());
    if (engine::Input::GetMouseButtonUp(0)) Release(engine::Input::MousePosition());
    for (int i = 0; i < engine::Input::TouchCount(); ++i) {
        const engine::Touch touch = engine::Input::GetTouch(i);
        if (touch.phase == engine::TouchPhase::BEGAN) Press(touch.position);
        else if (touch.phase == engine::TouchPhase::ENDED) Release(touch.position);
    }
}

void UiSwipeEventHandler::Press(engine::Vector2 position) {
    _fingerDown = position;
    // This field keeps the press point until the release is judged, while _fingerDown is
    // overwritten with the release point.
    _fingerUp = position;
    _fingerDownTime = DateTime::Now();
}

void UiSwipeEventHandler::Release(engine::Vector2 position) {
    _fingerDown = position;
    _fingerUpTime = DateTime::Now();
    CheckSwipe();
}

void UiSwipeEventHandler::CheckSwipe() {
    if ((_fingerUpTime - _fingerDownTime).TotalSeconds() > timeThreshold) return;
    const float dx = _fingerDown.x - _fingerUp.x;
    // Pressing at (100, 200) and releasing at (180, 190) gives dx 80 and dy -10, so with a
    // threshold of 50 only the right swipe fires. Exactly 50 fires nothing.
    if (std::fabs(dx) > swipeThreshold) {
        if (dx > 0) OnSwipeRight.Invoke();
        else OnSwipeLeft.Invoke();
    }
    const float dy = _fingerDown.y - _fingerUp.y;
    if (std::fabs(dy) > swipeThreshold) {
        if (dy > 0) OnSwipeUp.Invoke();
        else OnSwipeDown.Invoke();
    }
    // The same release reported by the mouse and by a touch is judged again with no movement.
    _fingerUp = _fingerDown;
}
