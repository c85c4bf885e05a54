// The notice banner's sequence: scale in, hold 3.2 s, fade out, close.
#include "ui/framework/UiNoticePopupWindow.h"

#include <string>

#include "core/coroutine/CoroutineManager.h"
#include "engine/anim/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/framework/PopupAppear.h"

// Plays one notice at a time on a popup that closes itself. SetMessage cancels the running
// sequence and its tweens before it writes the text and starts a new one, so an old sequence can't
// close the window under a newer notice. AppearSequence clears the handle and quits once the fade
// ends.
void UiNoticePopupWindow::OnCreate() {
    UiStaticPopupWindow::OnCreate();
    lbNoticeTitle = BindNode<engine::Label>("lbNoticeTitle");
    lbNoticeContent = BindNode<engine::Label>("lbNoticeContent");
    rectMessageGroup = BindNode<engine::RectTransform>("rectMessageGroup");
    canvasMessageGroup = BindNode<engine::CanvasGroup>("canvasMessageGroup");
}

void UiNoticePopupWindow::KillTweens() {
    engine::Tweens::Kill(canvasMessageGroup.Get());
    engine::Tweens::Kill(rectMessageGroup.Get());
}

void UiNoticePopupWindow::SetMessage(std::string_view title, std::string_view content) {
    (void)title;
    if (_appear.IsRunning() && !CoroutineManager::IsNull()) CoroutineManager::Instance().StopRoutine(_appear);
    _appear = {};
    KillTweens();
    if (engine::Label* l = lbNoticeContent.Get()) l->SetText(std::string(content));
    if (!IsOpen(false)) Open();
    _appear = CoroutineManager::Instance().StartRoutine(AppearSequence(this));
}

engine::Routine UiNoticePopupWindow::AppearSequence(engine::Ref<UiNoticePopupWindow> self) {
    if (!self) co_return;
    // Times count from the start: full size at 0.2 s, fade from 3.2 s, closed at about 3.5 s.
    co_await ScaleInHoldFadeOut(self->rectMessageGroup, self->canvasMessageGroup, ScaleInSeconds,
                                HoldSeconds, FadeOutSeconds);
    // The window may have been destroyed during the wait, so the reference is tested again before
    // use.
    if (!self) co_return;
    self->_appear = {};
    self->Quit();
}
