// UiTownChattingWindow: the town chat popup: the town channel's lines, sending, the fade and the expanded place.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/base/Object.h"
#include "player/chat/ChattingManager.h"
#include "ui/framework/UiPopupWindow.h"

namespace engine {
class CanvasGroup;
class InputField;
class Label;
class RectTransform;
class Toggle;
} // namespace engine
class UiChatCellController;

/// One per run (UiPopupWindow). Keeps its alpha state between openings. A chat receiver while open.
class UiTownChattingWindow : public UiPopupWindow<UiTownChattingWindow>, public IReceivableChatting {
public:
    enum class ALPHA_STATE : int32_t { FULL = 0, HALF = 1, MAX = 2 };
    enum class EXPAND_STATE : int32_t { CONTRACT = 0, EXPAND = 1 };
    static constexpr std::string_view ChannelFormat = "{0} 채널";

    /// Popup open; the town lines; FULL on the first opening (later ones keep the state); toggle off.
    void Open() override;
    /// Base close, then the chat receiver is unregistered.
    void Quit() override;
    /// Registers as a receiver, refills the list from the town lines and shows the channel.
    void InitializeChat();
    /// Nothing for the current state; HALF shows "50%" at alpha 0.5, FULL "100%" at alpha 1.
    void SetAlphaState(ALPHA_STATE state);
    /// Only sets the expand toggle.
    void SetExpandState(EXPAND_STATE state);
    /// Moves the chat panel into the expanded place; toggle on.
    void OnClickExpandButton();
    /// Moves the chat panel back into its normal place; toggle off.
    void OnClickContractButton();
    /// HALF and FULL swap; MAX stays.
    void OnClickAlphaButton();
    void OnClickEmoticon() {}
    /// Sends the input on the town channel unless it is blank, then clears it silently.
    void OnClickSendChat();
    /// Sends `text` on the town channel unless it is empty, then clears the input silently.
    void OnSendChat(std::string_view text);

    // IReceivableChatting.
    /// A town line is appended to the list.
    void OnReceiveChat(ChatInfo& chatInfo, bool isFull) override;
    void OnReceiveChatList() override {}

    ALPHA_STATE CurrentAlphaState() const { return _currentAlphaState; }
    engine::InputField* InputWorldChat() const { return _inputWorldChat.Get(); }
    engine::Label* ChannelLabel() const { return _lbWorldChannel.Get(); }
    engine::Label* AlphaLabel() const { return _lbCanvasAlphaText.Get(); }
    engine::CanvasGroup* ChatCanvasGroup() const { return _canvasGroup.Get(); }
    engine::Toggle* ExpandToggle() const { return _expandToggle.Get(); }
    engine::RectTransform* ChatPanel() const { return _chatInstance.Get(); }
    engine::RectTransform* DockPannel() const { return _dockPannel.Get(); }
    engine::RectTransform* DockExpandPannel() const { return _dockExpandPannel.Get(); }
    UiChatCellController* ChatList() const { return _chatList.Get(); }

protected:
    void OnCreate() override;
    /// Escape closes the popup.
    void OnUpdate() override;
    bool WantsFrameCalls() const override { return true; }
    void OnDestroy() override;

private:
    void Dock(engine::RectTransform* place, bool expanded);
    void Send(std::string_view text);

    engine::Ref<engine::RectTransform> _chatInstance;
    engine::Ref<engine::RectTransform> _dockPannel;
    engine::Ref<engine::RectTransform> _dockExpandPannel;
    engine::Ref<engine::InputField> _inputWorldChat;
    engine::Ref<engine::Label> _lbWorldChannel;
    engine::Ref<engine::Label> _lbCanvasAlphaText;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Toggle> _expandToggle;
    engine::Ref<UiChatCellController> _chatList;
    ALPHA_STATE _currentAlphaState = ALPHA_STATE::MAX;
    bool _chatRegistered = false;
};
