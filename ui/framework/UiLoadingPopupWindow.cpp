// The loading band: slide-in, full-screen hold and slide-out.
#include "ui/framework/UiLoadingPopupWindow.h"

#include "core/coroutine/CoroutineManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

// Slides a band over the screen and off again by moving its anchors. BeginLoading starts at zero
// width on the right edge and moves the minimum anchor left; EndLoading runs a routine that waits
// for that slide, holds the full band and then moves the maximum anchor left. The tween handles
// tell the routine which slide it has to wait for or cancel.
void UiLoadingPopupWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    rectLoading = BindNode<engine::RectTransform>("rectLoading");
}

void UiLoadingPopupWindow::SetFullScreen() {
    if (engine::RectTransform* band = rectLoading.Get()) band->SetAnchors({SIZE_ANCHOR_LEFT, 0}, {SIZE_ANCHOR_RIGHT, 1});
}

void UiLoadingPopupWindow::SetZeroScreen() {
    if (engine::RectTransform* band = rectLoading.Get()) band->SetAnchors({SIZE_ANCHOR_RIGHT, 0}, {SIZE_ANCHOR_RIGHT, 1});
}

void UiLoadingPopupWindow::SetActive(bool active) {
    if (active) Open();
    else Quit();
}

void UiLoadingPopupWindow::BeginLoading() {
    SetZeroScreen();
    engine::RectTransform* band = rectLoading.Get();
    if (!band) return;
    beginTween = engine::UiTweens::AnchorMin(*band, {SIZE_ANCHOR_LEFT, 0}, SlideSeconds);
}

void UiLoadingPopupWindow::EndLoading() {
    if (_endSequence.IsRunning() && !CoroutineManager::IsNull()) CoroutineManager::Instance().StopRoutine(_endSequence);
    _endSequence = CoroutineManager::Instance().StartRoutine(EndSequence(this));
}

// Runs on CoroutineManager and not on the window, so it can outlive the window; self is therefore
// tested again after each wait.
engine::Routine UiLoadingPopupWindow::EndSequence(engine::Ref<UiLoadingPopupWindow> self) {
    if (!self) co_return;
    if (self->beginTween) {
        if (self->beginTween.IsActive()) co_await self->beginTween.WaitForCompletion();
        if (!self) co_return;
        // Cleared so that a later EndLoading without a new BeginLoading takes the branch below.
        self->beginTween = {};
    } else if (self->endTween) {
        // A slide-out still running would go on moving the anchors that SetFullScreen sets next.
        engine::Tweens::Kill(self->rectLoading.Get());
        self->endTween = {};
    }
    self->SetFullScreen();
    co_await CoroutineManager::Waitforseconds(FullScreenHoldSeconds);
    if (!self) co_return;
    // The maximum anchor goes from 2 to -1, where the minimum already is, so the width shrinks
    // from three parent widths to zero.
    if (engine::RectTransform* band = self->rectLoading.Get())
        self->endTween = engine::UiTweens::AnchorMax(*band, {SIZE_ANCHOR_LEFT, 1}, SlideSeconds);
    self->_endSequence = {};
}
