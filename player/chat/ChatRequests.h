// ChatRequests: the chat's requests to the game server (entering a channel, a channel's history, a line, the guild
// and its board) and what their replies change in the chat state and the player store.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

class NetEnterChatChannel;
class NetGetChatHistory;
class NetGetGuildBoardList;
class NetGetGuildData;

/// Static; main thread only. Each reply is applied, then handed to the caller's callback when there is one.
class ChatRequests {
public:
    ChatRequests() = delete;
    template <class T>
    using OnReply = std::function<void(T&)>;

    static void SendEnterChatChannel(std::string_view channelName, int channelIndex, OnReply<NetEnterChatChannel> callback);
    /// A joined channel becomes an entered channel of the chat state.
    static void OnEnterChannel(NetEnterChatChannel& request, const OnReply<NetEnterChatChannel>& callback);
    static void SendGetChatHistory(std::string_view channelName, int channelIndex, int sequenceId);
    /// Every line goes to the chat state, then its receivers hear of the history.
    static void OnReceiveChatHistory(NetGetChatHistory& request);
    /// A notify: the line comes back as a push.
    static void SendChat(std::string_view channelName, int chatChannel, std::string_view chat);
    static void SendGetGuildData(int64_t guildId, OnReply<NetGetGuildData> callback);
    /// The player's own guild (the record's guild id) becomes the store's guild, with its members.
    static void OnReceiveGetGuildData(NetGetGuildData& request, const OnReply<NetGetGuildData>& callback);
    static void SendGetGuildBoardList(uint64_t serialCode, int count);
    /// Every board entry goes to the chat state, then its receivers hear of the history.
    static void OnReceiveGetGuildBoardList(NetGetGuildBoardList& request);
};
