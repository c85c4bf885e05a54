// ChatChannelHandler: the channel one chat window shows, and what choosing a channel asks of the server.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/util/UiEventCallback.h"
#include "player/chat/ChatInfo.h"

class NetEnterChatChannel;

/// What a channel choice or an enter reply asked of the server.
struct ChatChannelRequests {
    /// "enterChatChannel" with the entry's name and index 0; the reply continues in OnEnterChannel.
    bool EnterChannel = false;
    /// The selected channel's lines from sequence 0.
    bool ChatHistory = false;
    /// The own guild's data, when it was not loaded yet.
    bool GuildData = false;
    /// The newest 20 guild board posts.
    bool GuildBoard = false;

    bool operator==(const ChatChannelRequests&) const = default;
};

/// One per chat window, owned by it; main thread only. Not copyable: a pending enter reply finds its handler
/// through a token the handler owns, and a reply that arrives after the handler is gone only hides the cover.
class ChatChannelHandler {
public:
    using VoidDelgate = UiEventCallback<void()>;

    explicit ChatChannelHandler(CHAT_CHANNEL defaultChannel);
    ChatChannelHandler(const ChatChannelHandler&) = delete;
    ChatChannelHandler& operator=(const ChatChannelHandler&) = delete;

    /// Selects the default channel's entry; nothing for a whisper default.
    void InitializeChannel();
    /// Selects `data` (null changes nothing). A fixed channel not entered yet shows the network cover, asks to
    /// enter it and waits for the reply without refreshing; every other choice refreshes the listeners.
    ChatChannelRequests SetChannel(const ChatChannelData* data);
    /// The reply to entering: hides the cover; on OK selects the channel the server joined, asks for its lines
    /// and refreshes the listeners.
    ChatChannelRequests OnEnterChannel(NetEnterChatChannel& reply);
    /// No channel selected.
    void Clear();
    void SetAddDelegate(VoidDelgate listener);
    /// Removes the first listener equal to `listener`.
    void SetRemoveDelegate(const VoidDelgate& listener);
    /// Calls the refresh listeners in the order added.
    void Refesh();

    CHAT_CHANNEL _defaultChannel;
    bool _isInitialized = false;
    /// The server's channel index (a whisper's partner pid); ChatUtil::INVAILD_CHANNEL_INDEX when none.
    int64_t ChannelIndex;
    std::string ChannelName;
    CHAT_CHANNEL CurrentChannel = CHAT_CHANNEL::MAX;
    std::vector<VoidDelgate> refreshDelegate;

private:
    /// Asks for the selected channel's lines from sequence 0; false when its index does not fit the server's.
    bool RequestHistory();

    std::shared_ptr<ChatChannelHandler*> _self;
};
