// UiNoticePopupWindow: the server notice banner, shown for a fixed time and then faded out.
#pragma once

#include <string_view>

#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "ui/framework/UiStaticPopupWindow.h"

namespace engine {
class CanvasGroup;
class Label;
class RectTransform;
} // namespace engine

class UiNoticePopupWindow : public UiStaticPopupWindow<UiNoticePopupWindow> {
public:
    static constexpr float ScaleInSeconds = 0.2f;
    /// Time from the start to the fade; the scale-in runs within it.
    static constexpr float HoldSeconds = 3.2f;
    static constexpr float FadeOutSeconds = 0.3f;

    /// Stops a running sequence and its tweens, writes the content (the title is not shown), opens the window
    /// when it is closed and starts a new sequence on the task runner.
    void SetMessage(std::string_view title, std::string_view content);

    engine::Label* LbNoticeContent() const { return lbNoticeContent.Get(); }
    engine::CanvasGroup* CanvasMessageGroup() const { return canvasMessageGroup.Get(); }

protected:
    void OnCreate() override;

private:
    void KillTweens();
    static engine::Routine AppearSequence(engine::Ref<UiNoticePopupWindow> self);

    engine::Ref<engine::Label> lbNoticeTitle;
    engine::Ref<engine::Label> lbNoticeContent;
    engine::Ref<engine::RectTransform> rectMessageGroup;
    engine::Ref<engine::CanvasGroup> canvasMessageGroup;
    engine::RoutineHandle _appear;
};
