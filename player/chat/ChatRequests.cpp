// ChatRequests: the requests sent through the game-server client and their replies applied.
#include "player/chat/ChatRequests.h"

#include <string>

#include "data/enums/ResultCode.h"

#include "net/requests/NetEnterChatChannel.h"
#include "net/requests/NetFriendChatRequests.h"
#include "net/requests/NetGetGuildData.h"
#include "net/requests/NetGuildRequests.h"
#include "player/UserManager.h"
#include "player/chat/ChattingManager.h"
#include "player/social/GuildHandler.h"

// Sends the chat's requests and applies their replies to the chat state and the player store. Each
// Send method takes a request object and gives it a reply handler, except SendChat, which passes
// none. The handler updates the shared state first and only then runs the caller's callback or
// notifies the history receivers, so these already see the new data.
void ChatRequests::SendEnterChatChannel(std::string_view channelName, int channelIndex,
                                        OnReply<NetEnterChatChannel> callback) {
    NetEnterChatChannel::Take()->Send(channelName, channelIndex, [callback = std::move(callback)](NetEnterChatChannel& request) {
        OnEnterChannel(request, callback);
    });
}

void ChatRequests::OnEnterChannel(NetEnterChatChannel& request, const OnReply<NetEnterChatChannel>& callback) {
    // Uses the name and index from the request object after the reply, not the arguments of the
    // call; a failed enter adds no channel.
    if (IsOk(request.resultCode)) ChattingManager::Instance().AddChannel(request.channelName, request.channelIndex);
    // Runs on failure too, which lets the chat window take down its network cover.
    if (callback) callback(request);
}

void ChatRequests::SendGetChatHistory(std::string_view channelName, int channelIndex, int sequenceId) {
    NetGetChatHistory::Take()->Send(channelName, channelIndex, sequenceId,
                                    [](NetGetChatHistory& request) { OnReceiveChatHistory(request); });
}

// The receivers are notified once after all lines are in, and also when the list is empty.
void ChatRequests::OnReceiveChatHistory(NetGetChatHistory& request) {
    ChattingManager& chat = ChattingManager::Instance();
    for (const NetChatInfo& line : request.chatList) chat.AddChatInfo(line, false);
    chat.NotifyChatHistory();
}

void ChatRequests::SendChat(std::string_view channelName, int chatChannel, std::string_view chat) {
    NetChat::Take()->Send(channelName, chatChannel, chat);
}

void ChatRequests::SendGetGuildData(int64_t guildId, OnReply<NetGetGuildData> callback) {
    // The callback is moved into the handler, so it lives until the reply arrives.
    NetGetGuildData::Take()->Send(guildId, [callback = std::move(callback)](NetGetGuildData& request) {
        OnReceiveGetGuildData(request, callback);
    });
}

void ChatRequests::OnReceiveGetGuildData(NetGetGuildData& request, const OnReply<NetGetGuildData>& callback) {
    // Data of another guild can arrive through the same request; it must not replace the player's
    // own guild in the store.
    if (IsOk(request.resultCode) && GuildUtil::IsOwnGuild(request.guild)) {
        UserManager& store = UserManager::Instance();
        store.SetGuildData(&request.guild);
        GuildHandler& guild = store.GetGuildHandler();
        // Emptied before the reply's members are added, so that members who left do not remain
        // after a repeated request.
        guild.ClearMember();
        for (const NetPlayerOverviewData& member : request.guildPlayers) guild.AddMember(member);
    }
    // Also runs when the request failed or the guild is not the player's own, so the callback has
    // to check the result itself.
    if (callback) callback(request);
}

void ChatRequests::SendGetGuildBoardList(uint64_t serialCode, int count) {
    // The serial code is sent as decimal text; 0 becomes the text 0.
    NetGetGuildBoardList::Take()->Send(std::to_string(serialCode), count,
                                       [](NetGetGuildBoardList& request) { OnReceiveGetGuildBoardList(request); });
}

// Board posts go into the same chat state as chat lines, followed by the same single notification.
void ChatRequests::OnReceiveGetGuildBoardList(NetGetGuildBoardList& request) {
    ChattingManager& chat = ChattingManager::Instance();
    for (const NetGuildBoardData& entry : request.guildBoardList) chat.AddChatInfo(entry, false);
    chat.NotifyChatHistory();
}
