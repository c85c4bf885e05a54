// The friend, chat and guest-book requests: friendship changes, channel history, channel lines, whispers and
// guest-book messages (with the greeting and channel leave members they go with).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/NetInfoRecords.h"
#include "records/NetSocialData.h"
#include "net/requests/NetEnterChatChannel.h"
#include "net/requests/NetGreetFriends.h"
#include "net/requests/NetLeaveChatChannel.h"
#include "net/requests/NetRequest.h"

/// A friendship change with one player; the reply is the friendship row the server returns for it.
template <class Self>
class NetFriendChange : public NetRequest<Self> {
public:
    static constexpr const char* RoutePrefix = "data.friendHandler.";

    int32_t resultCode = 0;
    NetFriendData friend_;

    /// Sends {"friendPid"}.
    void Send(int64_t in_friendPid, typename NetRequest<Self>::Callback callback) {
        this->SendBody(std::move(callback), {{"friendPid", in_friendPid}});
    }
    template <class V>
    void Fields(V& v) {
        v.Record("friend", friend_);
    }
};

/// Asks `friendPid` for a friendship, or accepts the request received from them.
class NetRequestFriend : public NetFriendChange<NetRequestFriend> {
public:
    static constexpr const char* Name = "requestFriend";
};

/// Refuses a received request, or ends a friendship.
class NetRejectFriend : public NetFriendChange<NetRejectFriend> {
public:
    static constexpr const char* Name = "rejectFriend";
};

/// A channel's lines after a sequence id; every reply is read (it carries no result code).
class NetGetChatHistory : public NetRequest<NetGetChatHistory> {
public:
    static constexpr const char* Name = "getChatHistory";
    static constexpr const char* RoutePrefix = "chat.chatHandler.";

    std::vector<NetChatInfo> chatList;

    /// Sends {"channelName", "channelIndex", "lastSequenceId"}.
    void Send(std::string_view in_channelName, int32_t in_channelIndex, int32_t in_lastSequenceId,
              Callback callback) {
        SendBody(std::move(callback), {{"channelName", in_channelName},
                                       {"channelIndex", in_channelIndex},
                                       {"lastSequenceId", in_lastSequenceId}});
    }
    template <class V>
    void Fields(V& v) {
        v.List("chatList", chatList);
    }
};

/// A line to an entered channel (a notify: the line comes back as the "chat" push).
class NetChat : public NetNotify<NetChat> {
public:
    static constexpr const char* Name = "chat";
    static constexpr const char* RoutePrefix = "chat.chatHandler.";

    /// Sends {"channelName", "channelIndex", "message"}.
    void Send(std::string_view in_channelName, int32_t in_channelIndex, std::string_view in_message) {
        SendBody({{"channelName", in_channelName}, {"channelIndex", in_channelIndex}, {"message", in_message}});
    }
};

/// A line to one player; the reply names the partner.
class NetWhisperChat : public NetRequest<NetWhisperChat> {
public:
    static constexpr const char* Name = "whisperChat";
    static constexpr const char* RoutePrefix = "chat.chatHandler.";

    int32_t resultCode = 0;
    std::string targetName;

    /// Sends {"targetPid", "portraitIdx", "message"}.
    void Send(int64_t in_targetPid, int32_t in_portraitIdx, std::string_view in_message, Callback callback) {
        SendBody(std::move(callback),
                 {{"targetPid", in_targetPid}, {"portraitIdx", in_portraitIdx}, {"message", in_message}});
    }
    template <class V>
    void Fields(V& v) {
        v.Text("targetName", targetName);
    }
};

/// Writes in another player's guest book.
class NetWriteGuestBook : public NetRequest<NetWriteGuestBook> {
public:
    static constexpr const char* Name = "writeGuestBook";
    static constexpr const char* RoutePrefix = "data.guestBookHandler.";

    int32_t resultCode = 0;

    /// Sends {"targetPid", "message"}.
    void Send(int64_t in_targetPid, std::string_view in_message, Callback callback) {
        SendBody(std::move(callback), {{"targetPid", in_targetPid}, {"message", in_message}});
    }
    template <class V>
    void Fields(V&) {}
};
