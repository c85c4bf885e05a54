// UiLoadingPopupWindow: the loading band that slides over the whole screen between a battle and the lobby.
#pragma once

#include "engine/anim/Tween.h"
#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "ui/framework/UiPopupWindow.h"

namespace engine {
class RectTransform;
}

class UiLoadingPopupWindow : public UiPopupWindow<UiLoadingPopupWindow> {
public:
    /// Anchor positions in parent widths: fully shown, the band spans three screen widths.
    static constexpr float SIZE_ANCHOR_LEFT = -1;
    static constexpr float SIZE_ANCHOR_RIGHT = 2;
    static constexpr float SlideSeconds = 1.5f;
    static constexpr float FullScreenHoldSeconds = 0.2f;

    /// Zero screen, then the slide-in: the minimum anchor moves to (-1, 0) over 1.5 s.
    void BeginLoading();
    /// Restarts the end sequence on the task runner.
    void EndLoading();
    /// Anchors min (-1, 0), max (2, 1): the band covers the screen.
    void SetFullScreen();
    /// Anchors min (2, 0), max (2, 1): no width, at the right edge.
    void SetZeroScreen();
    /// true opens, false quits.
    void SetActive(bool active);

    engine::RectTransform* RectLoading() const { return rectLoading.Get(); }

protected:
    void OnCreate() override;

private:
    static engine::Routine EndSequence(engine::Ref<UiLoadingPopupWindow> self);

    engine::Ref<engine::RectTransform> rectLoading;
    engine::TweenHandle beginTween;
    engine::TweenHandle endTween;
    engine::RoutineHandle _endSequence;
};
