// The toast's appear sequence: scale in, hold, fade out, close.
#include "ui/framework/UiSimpleMessagePopupWindow.h"

#include <string>

#include "core/coroutine/CoroutineManager.h"
#include "engine/anim/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "ui/framework/PopupAppear.h"

// Runs a toast that closes itself, restarting from the beginning whenever a new text arrives.
// SetMessage stops the old sequence and tweens first, then passes the current duration by value,
// so SetDuration must come before it to affect that toast. It doesn't open the window; the caller
// does that afterwards.
void UiSimpleMessagePopupWindow::OnCreate() {
    UiStaticPopupWindow::OnCreate();
    textMessage = BindNode<engine::Label>("textMessage");
    rectMessageGroup = BindNode<engine::RectTransform>("rectMessageGroup");
    canvasMessageGroup = BindNode<engine::CanvasGroup>("canvasMessageGroup");
}

void UiSimpleMessagePopupWindow::KillTweens() {
    engine::Tweens::Kill(canvasMessageGroup.Get());
    engine::Tweens::Kill(rectMessageGroup.Get());
}

void UiSimpleMessagePopupWindow::SetMessage(std::string_view text) {
    if (_appear.IsRunning() && !CoroutineManager::IsNull()) CoroutineManager::Instance().StopRoutine(_appear);
    _appear = {};
    KillTweens();
    if (engine::Label* l = textMessage.Get()) l->SetText(std::string(text));
    _appear = CoroutineManager::Instance().StartRoutine(AppearSequence(this, duration));
}

void UiSimpleMessagePopupWindow::Open() {
    UiStaticPopupWindow::Open();
    // The text has just changed the group's size, so it is laid out now instead of showing a stale
    // size first.
    if (engine::RectTransform* group = rectMessageGroup.Get())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*group);
}

engine::Routine UiSimpleMessagePopupWindow::AppearSequence(engine::Ref<UiSimpleMessagePopupWindow> self, float hold) {
    if (!self) co_return;
    // The hold is added to the scale-in, since the fade time counts from the start: with 0.5 s the
    // fade begins at 0.7 s and ends at about 1.0 s.
    co_await ScaleInHoldFadeOut(self->rectMessageGroup, self->canvasMessageGroup, ScaleInSeconds,
                                ScaleInSeconds + hold, FadeOutSeconds);
    if (!self) co_return;
    self->_appear = {};
    self->Quit();
}
