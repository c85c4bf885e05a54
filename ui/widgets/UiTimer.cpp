// The countdown: once a second the remaining time, then the finish callback one second after the zero text.
#include "ui/widgets/UiTimer.h"

#include "core/coroutine/CoroutineManager.h"
#include "core/time/TimeManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Label.h"
#include "ui/widgets/WidgetTemplate.h"

// Shows the time left until a stored end time and runs a callback when it is reached. Both Set
// overloads store the end time and callbacks, then restart one routine that recomputes the time
// left from the clock on each pass, so late ticks do not add up.
void UiTimer::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "lblTime", _lblTime, ctx);
    _formatTimer = p.GetString("formatTimer", _formatTimer);
}

void UiTimer::Set(int32_t seconds, std::function<void()> finished, std::function<void(int32_t)> perSecondEvnet) {
    _endTime = TimeManager::Instance().UTCNow().AddSeconds(seconds);
    _finishCB = std::move(finished);
    _perSecondEvent = std::move(perSecondEvnet);
    _isInitialized = true;
    Restart();
}

void UiTimer::Set(DateTime endTime, std::function<void()> finishEvent) {
    _endTime = endTime;
    _finishCB = std::move(finishEvent);
    _isInitialized = true;
    Restart();
}

void UiTimer::Restart() {
    // On an inactive object Set only stores its values; OnEnable starts the countdown later.
    if (!Owner().ActiveInHierarchy()) return;
    // Ends the running countdown first, so two never tick side by side.
    StopAllRoutines();
    StartRoutine(Countdown());
}

void UiTimer::OnEnable() { StartRoutine(Countdown()); }

engine::Routine UiTimer::Countdown() {
    // Any positive start value works: it only lets the first pass run, even when the end time has
    // already passed.
    float count = 1;
    while (count > 0) {
        const double left = (_endTime - TimeManager::Instance().UTCNow()).TotalSeconds();
        // With 1.5 seconds left the passes see about 1.5, 0.5 and then 0; the pass at 0 still
        // shows its text and waits before the loop ends.
        count = left > 0 ? static_cast<float>(left) : 0.0f;
        if (engine::Label* label = _lblTime.Get()) {
            const std::string text = TimeManager::GetRemainTimeText(count, "");
            label->SetText(_formatTimer.empty() ? text : engine::Format(_formatTimer, text));
        }
        // The cast drops the fraction, so 59.9 seconds left is reported as 59.
        if (_perSecondEvent) _perSecondEvent(static_cast<int32_t>(count));
        co_await CoroutineManager::Waitforseconds(1.0f);
    }
    if (engine::Label* label = _lblTime.Get()) label->SetText({});
    // Both callbacks leave the fields before the call, so a Set made inside the callback keeps its
    // new ones, and a later activation does not finish twice.
    std::function<void()> finished = std::move(_finishCB);
    _finishCB = nullptr;
    _perSecondEvent = nullptr;
    if (finished) finished();
}
