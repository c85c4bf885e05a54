// UiSimpleMessagePopupWindow: the toast: a short text that grows in, holds, fades out and closes itself.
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

class UiSimpleMessagePopupWindow : public UiStaticPopupWindow<UiSimpleMessagePopupWindow> {
public:
    /// Hold time when none is given, seconds.
    static constexpr float DEFAULT_DURATION = 0.5f;
    static constexpr float ScaleInSeconds = 0.2f;
    static constexpr float FadeOutSeconds = 0.3f;

    /// Stops a running appear sequence and its tweens, writes the text and starts a new sequence on the task runner.
    void SetMessage(std::string_view text);
    /// The base open, then an immediate layout of the message group.
    void Open() override;
    using UiStaticPopupWindow::Open;
    void SetDuration(float seconds) { duration = seconds; }
    float Duration() const { return duration; }

    engine::Label* TextMessage() const { return textMessage.Get(); }
    engine::CanvasGroup* CanvasMessageGroup() const { return canvasMessageGroup.Get(); }
    engine::RectTransform* RectMessageGroup() const { return rectMessageGroup.Get(); }

protected:
    void OnCreate() override;

private:
    static engine::Routine AppearSequence(engine::Ref<UiSimpleMessagePopupWindow> self, float hold);
    void KillTweens();

    engine::Ref<engine::Label> textMessage;
    engine::Ref<engine::RectTransform> rectMessageGroup;
    engine::Ref<engine::CanvasGroup> canvasMessageGroup;
    engine::RoutineHandle _appear;
    float duration = DEFAULT_DURATION;
};
