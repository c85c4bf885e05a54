// ChatChannelHandler: channel choice by kind, the enter reply and the refresh listeners.
#include "player/chat/ChatChannelHandler.h"

#include <algorithm>
#include <optional>

#include "data/enums/ResultCode.h"
#include "net/requests/NetEnterChatChannel.h"
#include "net/requests/NetGetGuildData.h"
#include "player/notices/PlayerNotices.h"
#include "player/UserManager.h"
#include "player/chat/ChatRequests.h"
#include "player/chat/ChattingManager.h"
#include "player/social/GuildHandler.h"

namespace {
/// Board posts asked for when the guild channel opens.
constexpr int kGuildBoardOpenCount = 20;
} // namespace

// Switches one chat window between channels and asks the server for what the chosen one needs.
// SetChannel clears the old choice, then selects whispers, the guild and entered channels at once,
// while a channel not yet entered is selected only in OnEnterChannel. RequestHistory reads the
// index and name, so both must be set before it runs. The shared token made here dies with the
// handler, which is how a late reply can tell that its handler is gone.
ChatChannelHandler::ChatChannelHandler(CHAT_CHANNEL defaultChannel)
    : _defaultChannel(defaultChannel), ChannelIndex(ChatUtil::INVAILD_CHANNEL_INDEX),
      _self(std::make_shared<ChatChannelHandler*>(this)) {}

void ChatChannelHandler::InitializeChannel() {
    if (_defaultChannel == CHAT_CHANNEL::WHISPER) return;
    // When no entry is found the pointer is null, and SetChannel then leaves everything as it was.
    SetChannel(ChattingManager::Instance().FindChannelData(_defaultChannel));
}

ChatChannelRequests ChatChannelHandler::SetChannel(const ChatChannelData* data) {
    ChatChannelRequests asked;
    ChattingManager::Instance();  // the chat state exists from the first choice on, whatever the choice
    // Checked before Clear, so a null choice keeps the current selection.
    if (!data) return asked;
    // While an enter reply is pending, the index stays invalid and the name empty; only the
    // channel kind already shows the new choice.
    Clear();
    CurrentChannel = data->ChannelType;
    switch (data->ChannelType) {
    case CHAT_CHANNEL::WHISPER:
        ChannelIndex = data->ChannelIndex;
        ChannelName = data->ChannelName;
        break;
    case CHAT_CHANNEL::GUILD: {
        ChannelIndex = data->ChannelIndex;
        UserManager& store = UserManager::Instance();
        if (!store.GetGuildHandler().IsGetGuildData()) {
            // Without a player record the request goes out with guild id 0.
            const int64_t guildId = store.PlayerData ? store.PlayerData->guild_id : 0;
            // The reply fills the guild state in the facade; nothing more to do here.
            ChatRequests::SendGetGuildData(guildId, [](NetGetGuildData&) {});
            asked.GuildData = true;
        }
        // Asked for on every choice of the guild channel, even when the guild data is already
        // loaded.
        ChatRequests::SendGetGuildBoardList(0, kGuildBoardOpenCount);
        asked.GuildBoard = true;
        break;
    }
    default:
        if (!data->IsEnter) {
            PlayerNotices::Get().SetNetworkLoading(true);
            // The callback holds a weak pointer, so a pending request neither keeps the token
            // alive nor touches a destroyed handler.
            std::weak_ptr<ChatChannelHandler*> self = _self;
            ChatRequests::SendEnterChatChannel(data->ChannelName, 0, [self](NetEnterChatChannel& reply) {
                if (const auto handler = self.lock()) (*handler)->OnEnterChannel(reply);
                // The window closed meanwhile: the cover it raised still has to go.
                else PlayerNotices::Get().SetNetworkLoading(false);
            });
            asked.EnterChannel = true;
            // Returns before the refresh, as there is no index or name to show yet; OnEnterChannel
            // refreshes once they are known.
            return asked;
        }
        ChannelIndex = data->ChannelIndex;
        ChannelName = data->ChannelName;
        asked.ChatHistory = RequestHistory();
        break;
    }
    Refesh();
    return asked;
}

// Called from the enter callback, after ChatRequests::OnEnterChannel has added the joined channel
// to the chat state.
ChatChannelRequests ChatChannelHandler::OnEnterChannel(NetEnterChatChannel& reply) {
    ChatChannelRequests asked;
    // Done before the result is checked, so that a failed enter does not leave the cover up.
    PlayerNotices::Get().SetNetworkLoading(false);
    if (!IsOk(reply.resultCode)) return asked;
    // The reply's index and name are used, because the server decides which channel was joined.
    ChannelIndex = reply.channelIndex;
    ChannelName = reply.channelName;
    asked.ChatHistory = RequestHistory();
    Refesh();
    return asked;
}

bool ChatChannelHandler::RequestHistory() {
    // The index is 64 bits wide since it can hold a partner's pid, but the history request takes
    // 32 bits; an index that does not convert sends nothing.
    const std::optional<int32_t> index = ChatUtil::ToChannelIndex(ChannelIndex);
    if (!index) return false;
    ChattingManager::Instance().GetChatHistory(ChannelName, *index, 0);
    return true;
}

// Resets the selection only: listeners stay registered and are not called.
void ChatChannelHandler::Clear() {
    ChannelIndex = ChatUtil::INVAILD_CHANNEL_INDEX;
    ChannelName.clear();
    CurrentChannel = CHAT_CHANNEL::MAX;
}

void ChatChannelHandler::SetAddDelegate(VoidDelgate listener) {
    // Empty listeners are dropped here, so Refesh can call each one without a check.
    if (listener) refreshDelegate.push_back(std::move(listener));
}

void ChatChannelHandler::SetRemoveDelegate(const VoidDelgate& listener) {
    const auto it = std::find(refreshDelegate.begin(), refreshDelegate.end(), listener);
    // A listener added twice stays registered once after one removal.
    if (it != refreshDelegate.end()) refreshDelegate.erase(it);
}

void ChatChannelHandler::Refesh() {
    // A listener may add or remove listeners; those changes apply from the next refresh.
    const std::vector<VoidDelgate> listeners = refreshDelegate;
    for (const VoidDelgate& listener : listeners) listener();
}
