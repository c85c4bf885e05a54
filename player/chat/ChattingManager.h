// ChattingManager: chat channels, whisper conversations and the received lines per category (200 each).
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "core/singleton/MonoSingleton.h"
#include "player/chat/ChatInfo.h"

struct NetChatInfo;
struct NetGuildBoardData;

/// Implemented by chat windows.
class IReceivableChatting {
public:
    virtual ~IReceivableChatting() = default;
    virtual void OnReceiveChat(ChatInfo& chatInfo, bool isFull) = 0;
    virtual void OnReceiveChatList() = 0;
};

/// Chat-wide conversions.
class ChatUtil {
public:
    ChatUtil() = delete;
    static constexpr int64_t INVAILD_CHANNEL_INDEX = INT64_MIN;
    static int64_t GetChannelVaule(CHAT_CHANNEL channel) { return -static_cast<int64_t>(channel); }
    static CHAT_CHANNEL_NAME GetNationalChannel();
    static CHAT_TYPE ToCHAT_TYPE(CHAT_CATEGORY type);
    /// The index as the server's int32; none (logged) when it does not fit, so a wider index never lands in
    /// another channel.
    static std::optional<int32_t> ToChannelIndex(int64_t index);
};

/// One for the run; main thread only. Every line a list holds is a pooled ChatInfo owned by that list: a line
/// that is dropped, trimmed or removed goes back to the pool, and its sequence id leaves the category's set.
class ChattingManager : public MonoSingleton<ChattingManager> {
public:
    static constexpr size_t MAX_CHAT_COUNT = 200;
    using ChatList = std::deque<ChatInfo*>;

    void InitializeChannel();
    void AddChannelData(CHAT_CHANNEL channel, std::string_view channelName, int64_t channelIndex);
    /// The server confirmed entering `channelName`.
    void AddChannel(std::string_view channelName, int idx);
    void RemoveChannel(CHAT_CHANNEL channel);
    ChatChannelData* FindChannelData(CHAT_CHANNEL channel);
    ChatChannelData* FindChannelData(int64_t key);
    void AddWhisperChannel(std::string_view targetName, int64_t targetPid);
    std::vector<int64_t> GetWhipserPids() const;

    /// A pushed or history line.
    void AddChatInfo(const NetChatInfo& info, bool isNotify);
    /// A guild board post: ignored when its state is 0; a serial code that is not plain unsigned decimal digits is
    /// logged and the post dropped.
    void AddChatInfo(const NetGuildBoardData& info, bool isNotify);
    /// Stores a filled line (taking it over); see the rules in the source.
    void AddChatInfo(ChatInfo* chat, bool isNotify);
    /// The player's own outgoing whisper.
    void AddWhisperChat(int64_t targetPid, std::string_view targetName, std::string_view message);
    /// The category's list (a whisper list is made when missing); null for categories without one.
    ChatList* GetChatList(CHAT_CATEGORY chatType, int64_t targetPid);
    ChatInfo* GetChatInfo(CHAT_CATEGORY chatType, int chatIndex);
    ChatInfo* FindChatInfo(CHAT_CATEGORY category, uint64_t sequenceId);
    void RemoveChatInfo(CHAT_CATEGORY category, uint64_t sequenceId);
    static bool ChattingSorter(const ChatInfo& a, const ChatInfo& b) { return a.ReceiveTime < b.ReceiveTime; }
    static ChatInfo* GetInstance();
    void ClearDataInstance();
    void AddChatReceiver(IReceivableChatting* receiver);
    void RemoveChatReceiver(IReceivableChatting* receiver);
    void NotifyChatHistory();

    // Sending and history go through the online facade.
    /// Sends `text` to an entered fixed channel. False, sending nothing, for a whisper, a channel not entered or
    /// an index outside the server's int32.
    bool SendChat(CHAT_CHANNEL type, std::string_view text);
    /// Sends when the name is not empty and the index is not -1; false, sending nothing, otherwise.
    bool SendChat(std::string_view channelName, int channelIndex, std::string_view text);
    /// Requests the channel's lines from `sequenceId`; the reply adds them without notification, then
    /// NotifyChatHistory.
    void GetChatHistory(std::string_view channelName, int channelIndex, int sequenceId);
    /// Whether the category's set holds the id (the id of a line the category still holds).
    bool HasSequenceId(CHAT_CATEGORY category, uint64_t sequenceId) const;

protected:
    void OnCreate() override { InitializeChannel(); }
    bool WantsFrameCalls() const override { return false; }
    void OnDestroy() override;

private:
    /// Appends with the 200-line trim; true when a line was trimmed.
    bool Append(ChatList& list, ChatInfo* chat);
    void Release(ChatInfo* chat);
    std::set<uint64_t>& SequenceIds(CHAT_CATEGORY category);

    ChatList _userChatInstances;
    ChatList _worldChatInstances;
    ChatList _guildChatInstances;
    std::map<int64_t, ChatList> _whisperInstances;
    std::vector<IReceivableChatting*> _receivableChatInstances;
    std::map<int64_t, ChatChannelData> _chatChannelDatas;
    std::map<CHAT_CATEGORY, std::set<uint64_t>> _channelMappingSequnceId;
};
