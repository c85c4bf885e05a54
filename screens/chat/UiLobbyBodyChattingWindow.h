// UiLobbyBodyChattingWindow: the lobby's chat tab: one channel at a time (national, guild, whispers) in the chat
// list, the channel tabs of its side panel, the header and the input that sends to the current channel.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "player/chat/ChatChannelHandler.h"
#include "player/chat/ChattingManager.h"
#include "screens/lobby/UiLobbyBodyBaseWindow.h"
#include "ui/framework/UiEvent.h"
#include "ui/framework/UiGameEvents.h"
#include "ui/widgets/UiToggleTab.h"

namespace engine {
class Button;
class InputField;
class Label;
class RectTransform;
class ToggleGroup;
} // namespace engine
class UiChatCellController;
class UiSwipeEventHandler;

/// A channel tab of the side panel (template "UiChannelSlot"): a toggle tab with a button.
class UiChannelToggleTab : public UiToggleTab {
public:
    /// Leaves the group, drops every click listener and the action.
    void ClearTab() override;
    void AddOnChangeChannel(std::function<void()> action) { _onChangeChannel = std::move(action); }
    engine::Button* GetButton() const { return _button.Get(); }
    void OnClickSlot() { if (_onChangeChannel) _onChangeChannel(); }
    std::string_view Name() const;

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Label> _name;
    std::function<void()> _onChangeChannel;
};

/// Its template carries "_uiChatCellController", "_uiChattingInput", "_textChannel", "_toggleGroup", the side panel
/// "_channelPanel" with the tabs' parent "_channelContent", the swipe area "_uiScrollDragHandler" and the buttons
/// "buttonSend" and "buttonChannelMenu". A chat receiver while shown.
class UiLobbyBodyChattingWindow : public UiLobbyBodyBaseWindow,
                                  public IReceivableChatting,
                                  public IUiEventObserver<UiGuildEnterEvent>,
                                  public IUiEventObserver<UiAddChatChannelEvent> {
public:
    static constexpr std::string_view SLOT_NAME = "UiChannelSlot";
    static constexpr std::string_view ENTERING_TEXT = " 채널에 입장중입니다. 잠시만 기다려주세요.";
    static constexpr float GUILD_POLL_SECONDS = 10;

    UiLobbyBodyChattingWindow() : UiLobbyBodyBaseWindow(LOBBY_TYPE::Chatting) {}

    /// Base open, the national channel chosen (entered when needed), header and tabs, and both events observed.
    void Open() override;
    using UiLobbyBodyBaseWindow::Open;
    void Quit() override;
    void OnDisplay(bool isActive) override;
    void PlayBG() override;
    /// The list rebuilt from the chat state (a guild request cell calls it after its post went).
    void RefreshWindow() override { Refresh(); }
    void Refresh();
    void RefereshHeader();
    void RefreshChannelList();
    void OnSubmitChatting();
    void OnClickChattingTab(CHAT_CHANNEL channel);
    void OnClickWhisperTab(int64_t pid);
    void OnClickChannelMenu();
    void OnSwipeLeft();
    void OnSwipreRight();

    // IReceivableChatting.
    void OnReceiveChat(ChatInfo& chatInfo, bool isFull) override;
    void OnReceiveChatList() override { Refresh(); }
    // UI events.
    void OnValueChange(UiGuildEnterEvent& event) override;
    void OnValueChange(UiAddChatChannelEvent& event) override;

    /// The chat category a channel's lines carry (national and global share USER).
    static CHAT_CATEGORY CategoryOf(CHAT_CHANNEL channel);

    ChatChannelHandler& Channel() { return *_chatChannelHander; }
    UiChatCellController* List() const { return _uiChatCellController.Get(); }
    engine::InputField* Input() const { return _uiChattingInput.Get(); }
    engine::Label* Header() const { return _textChannel.Get(); }
    bool IsShowChannel() const { return _isShowChannel; }
    /// The tabs by key: minus the channel value for fixed channels, the partner's pid for whispers.
    const std::map<int64_t, engine::Ref<UiChannelToggleTab>>& Tabs() const { return _channelSlotInstances; }
    bool GuildPollRunning() const { return _pollRunning; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void AddChannelSlot(CHAT_CHANNEL channel, std::string_view label);
    void AddWhisperSlot(const ChatChannelData& data);
    UiChannelToggleTab* SpawnTab(std::string_view label, int64_t key, bool on);
    engine::Routine GuildPoll();
    void StopPoll();
    void Observe(bool on);

    std::unique_ptr<ChatChannelHandler> _chatChannelHander;
    std::map<int64_t, engine::Ref<UiChannelToggleTab>> _channelSlotInstances;
    bool _isRefrehed = false;
    bool _isShowChannel = false;
    bool _receiving = false;
    bool _observing = false;
    bool _pollRunning = false;
    engine::RoutineHandle _poll;
    engine::Ref<UiChatCellController> _uiChatCellController;
    engine::Ref<engine::InputField> _uiChattingInput;
    engine::Ref<engine::Label> _textChannel;
    engine::Ref<engine::ToggleGroup> _toggleGroup;
    engine::Ref<engine::SceneObject> _channelPanel;
    engine::Ref<engine::RectTransform> _channelContent;
    engine::Ref<UiSwipeEventHandler> _uiScrollDragHandler;
};
