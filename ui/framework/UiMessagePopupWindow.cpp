// The message box: texts, buttons and the answer handed back after closing.
#include "ui/framework/UiMessagePopupWindow.h"

#include "core/platform/OrientationManager.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/layout/ContentSizeFitterWithMax.h"

// Shows a message with one or two buttons and hands the answer to a callback. OnCreate binds the
// nodes and routes the clicks, SetMessage fills in the texts and stores the callback, and Answer
// closes the window and then calls it. While enabled, the window also listens for orientation
// changes, because the height limit of its content depends on its own height.
void UiMessagePopupWindow::OnCreate() {
    UiStaticPopupWindow::OnCreate();
    textTitle = BindNode<engine::Label>("textTitle");
    textMessage = BindNode<engine::Label>("textMessage");
    textButtonOk = BindNode<engine::Label>("textButtonOk");
    textButtonCancel = BindNode<engine::Label>("textButtonCancel");
    objectOneButton = BindObject("objectOneButton");
    objectTwoButton = BindObject("objectTwoButton");
    buttonOne = BindNode<engine::Button>("buttonOne");
    buttonTwo = BindNode<engine::Button>("buttonTwo");
    layoutElement = BindNode<ContentSizeFitterWithMax>("layoutElement");
    rootLayout = BindNode<engine::RectTransform>("rootLayout");
    // The listeners capture a reference and not this, so a click that arrives after the window is
    // destroyed does nothing.
    engine::Ref<UiMessagePopupWindow> self(this);
    if (engine::Button* b = buttonOne.Get()) b->OnClick().AddListener([self] { if (self) self->OnClickOk(); });
    if (engine::Button* b = buttonTwo.Get()) b->OnClick().AddListener([self] { if (self) self->OnClickCancel(); });
}

void UiMessagePopupWindow::OnEnable() {
    UiStaticPopupWindow::OnEnable();
    ApplyMaxHeight();
    engine::Ref<UiMessagePopupWindow> self(this);
    _orientationEvent = OrientationManager::Instance().AddEvent([self] {
        // A routine is started only on a window that still exists and is active in the hierarchy.
        if (UiMessagePopupWindow* window = self.Get(); window && window->Owner().ActiveInHierarchy())
            window->StartRoutine(window->ApplyMaxHeightAtEndOfFrame());
    });
}

engine::Routine UiMessagePopupWindow::ApplyMaxHeightAtEndOfFrame() {
    // The height is read at the end of the frame, as the window's rect may still have its old size
    // when the orientation event arrives.
    co_await engine::WaitEndOfFrame{};
    ApplyMaxHeight();
}

void UiMessagePopupWindow::OnDisable() {
    UiStaticPopupWindow::OnDisable();
    StopAllRoutines();
    // Zero means no subscription, so disabling twice removes nothing the second time. The IsNull
    // test covers a manager that is already gone at shutdown.
    if (_orientationEvent != 0 && !OrientationManager::IsNull()) OrientationManager::Instance().RemoveEvent(_orientationEvent);
    _orientationEvent = 0;
}

void UiMessagePopupWindow::OnDestroy() {
    StopAllRoutines();
    UiStaticPopupWindow::OnDestroy();
}

void UiMessagePopupWindow::ApplyMaxHeight() {
    // Limits the content to 95% of the window's own height: a window 1000 high gives a limit of
    // 950.
    if (ContentSizeFitterWithMax* fitter = layoutElement.Get()) {
        if (engine::RectTransform* own = CachedRectTransform()) fitter->m_MaxHeight = 0.95f * own->RectSize().y;
    }
    // Rebuilt at once so that the new limit takes effect now and not in a later layout pass.
    if (engine::RectTransform* root = rootLayout.Get()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*root);
}

void UiMessagePopupWindow::SetMessage(std::string_view message, std::string_view title, CallbackMessageWindow cb,
                                      MessageWindowType type, std::string_view textOk, std::string_view textCancel) {
    StopAllRoutines();
    if (engine::Label* l = textTitle.Get()) l->SetText(std::string(title));
    if (engine::Label* l = textMessage.Get()) l->SetText(std::string(message));
    // Replaces the callback of an earlier question, which is then not called even if it was never
    // answered.
    callback = std::move(cb);
    if (engine::RectTransform* root = rootLayout.Get()) engine::LayoutRebuilder::MarkLayoutForRebuild(*root);
    // An empty caption falls back to its default, each button on its own.
    SetType(type, textOk.empty() ? DefaultOkCaption : textOk, textCancel.empty() ? DefaultCancelCaption : textCancel);
}

void UiMessagePopupWindow::SetType(MessageWindowType type, std::string_view txtButtonOk,
                                   std::string_view txtButtonCancel) {
    // The first button object is shown for every type; the type decides only about the second.
    // Both captions are written either way, so a hidden button has its text too.
    if (engine::SceneObject* one = objectOneButton.Get()) one->SetActive(true);
    if (engine::SceneObject* two = objectTwoButton.Get()) two->SetActive(type != MessageWindowType::OneButton);
    if (engine::Label* l = textButtonOk.Get()) l->SetText(std::string(txtButtonOk));
    if (engine::Label* l = textButtonCancel.Get()) l->SetText(std::string(txtButtonCancel));
}

void UiMessagePopupWindow::OnClickOk() { Answer(true); }
void UiMessagePopupWindow::OnClickCancel() { Answer(false); }

void UiMessagePopupWindow::Answer(bool first) {
    // Closing comes first: if the callback opens this window again with a new question, a Quit
    // after it would close that question. An empty callback leaves just the closing.
    Quit();
    // A copy: the callback may ask a new question, which replaces the stored one while it runs.
    if (CallbackMessageWindow answer = callback) answer(first);
}
