// ChatInfo and ChatChannelData: one received chat line and one chat channel entry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/pool/PoolInstance.h"
#include "core/time/DateTime.h"
#include "data/enums/ChatType.h"
#include "player/extensions/ExtensionsText.h"

/// The server names of the fixed channels.
enum class CHAT_CHANNEL_NAME : int32_t { KR = 0, CN = 1, EN = 2, GL = 3, MAX = 4 };
/// The value's name, which is the channel's server name.
constexpr std::string_view ChannelNameText(CHAT_CHANNEL_NAME name) {
    switch (name) {
    case CHAT_CHANNEL_NAME::KR: return "KR";
    case CHAT_CHANNEL_NAME::CN: return "CN";
    case CHAT_CHANNEL_NAME::EN: return "EN";
    case CHAT_CHANNEL_NAME::GL: return "GL";
    default: return "MAX";
    }
}

/// Pooled. The name and the text are other players' texts, kept as plain text (the text after the word
/// filter); a rich-text label shows them escaped.
class ChatInfo : public ReusePoolInstance {
public:
    ChatInfo() {
        NickName.reserve(20);
        ChatText.reserve(100);
    }
    uint64_t SequnceId = 0;
    std::string NickName;
    std::string ChatText;
    DateTime ReceiveTime;
    CHAT_CATEGORY ChatCategory = CHAT_CATEGORY::MAX;
    CHAT_COMMUNITY_TYPE ChatCommunityType = CHAT_COMMUNITY_TYPE::NONE;
    bool IsMine = false;
    int64_t Pid = 0;
    int64_t TargetPid = 0;

    void Reuse() override {
        IsMine = false;
        ReceiveTime = DateTime();
        Pid = 0;
        TargetPid = 0;
        NickName.clear();
        ChatText.clear();
    }
    ChatInfo& SetSequnceId(uint64_t id) { SequnceId = id; return *this; }
    ChatInfo& SetChatCategory(CHAT_CATEGORY category) { ChatCategory = category; return *this; }
    ChatInfo& SetCommunityType(CHAT_COMMUNITY_TYPE type) { ChatCommunityType = type; return *this; }
    ChatInfo& SetNickName(std::string_view name) { NickName.append(name); return *this; }
    /// Appends the text with banned words masked.
    ChatInfo& SetChatText(std::string_view text);
    ChatInfo& SetMineChat(bool mine) { IsMine = mine; return *this; }
    ChatInfo& SetPid(int64_t pid) { Pid = pid; return *this; }
    ChatInfo& SetTargetPid(int64_t pid) { TargetPid = pid; return *this; }
    ChatInfo& SetReceiveTime(DateTime time) { ReceiveTime = time; return *this; }
};

/// A fixed channel or a whisper conversation.
struct ChatChannelData {
    CHAT_CHANNEL ChannelType = CHAT_CHANNEL::MAX;
    std::string ChannelName;
    /// The server's index (a whisper's partner pid); -1 before entering.
    int64_t ChannelIndex = -1;
    bool IsEnter = false;

    ChatChannelData& SetChannel(CHAT_CHANNEL type) { ChannelType = type; return *this; }
    ChatChannelData& SetChannelName(std::string_view name) { ChannelName = std::string(name); return *this; }
    ChatChannelData& SetChannlIndex(int64_t index) { ChannelIndex = index; return *this; }
    ChatChannelData& SetIsEnter(bool enter) { IsEnter = enter; return *this; }
};
