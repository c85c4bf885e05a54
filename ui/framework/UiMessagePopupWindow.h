// UiMessagePopupWindow: the message box: title, text and one or two buttons whose choice reaches the caller
// through a callback after the box has closed.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "ui/framework/MessageWindowType.h"
#include "ui/framework/UiStaticPopupWindow.h"

namespace engine {
class Button;
class Label;
class RectTransform;
} // namespace engine

class ContentSizeFitterWithMax;

class UiMessagePopupWindow : public UiStaticPopupWindow<UiMessagePopupWindow> {
public:
    /// Receives true from the first button, false from the second.
    using CallbackMessageWindow = std::function<void(bool)>;
    using MessageWindowType = ::MessageWindowType;
    static constexpr std::string_view DefaultOkCaption = "확인";
    static constexpr std::string_view DefaultCancelCaption = "취소";
    /// Share of the window's height the message content may grow to.
    static constexpr float MaxContentHeightShare = 0.95f;

    /// Stops the window's routines, writes title and message, replaces the callback, marks the layout for
    /// rebuild and shows the buttons of `type`; empty captions become "확인" and "취소".
    void SetMessage(std::string_view message, std::string_view title, CallbackMessageWindow callback,
                    MessageWindowType type, std::string_view textOk, std::string_view textCancel);
    /// Shows the one-button object always and the two-button object unless `type` is OneButton; writes captions.
    void SetType(MessageWindowType type, std::string_view txtButtonOk, std::string_view txtButtonCancel);
    /// First button: quits, then calls the callback with true.
    void OnClickOk();
    /// Second button: quits, then calls the callback with false.
    void OnClickCancel();

    engine::Label* TextTitle() const { return textTitle.Get(); }
    engine::Label* TextMessage() const { return textMessage.Get(); }
    engine::Label* TextButtonOk() const { return textButtonOk.Get(); }
    engine::Label* TextButtonCancel() const { return textButtonCancel.Get(); }
    engine::Button* ButtonOne() const { return buttonOne.Get(); }
    engine::Button* ButtonTwo() const { return buttonTwo.Get(); }
    engine::SceneObject* ObjectTwoButton() const { return objectTwoButton.Get(); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ApplyMaxHeight();
    engine::Routine ApplyMaxHeightAtEndOfFrame();
    void Answer(bool first);

    engine::Ref<engine::Label> textTitle;
    engine::Ref<engine::Label> textMessage;
    engine::Ref<engine::Label> textButtonOk;
    engine::Ref<engine::Label> textButtonCancel;
    engine::Ref<engine::SceneObject> objectOneButton;
    engine::Ref<engine::SceneObject> objectTwoButton;
    engine::Ref<engine::Button> buttonOne;
    engine::Ref<engine::Button> buttonTwo;
    engine::Ref<ContentSizeFitterWithMax> layoutElement;
    engine::Ref<engine::RectTransform> rootLayout;
    CallbackMessageWindow callback;
    int _orientationEvent = 0;
};
