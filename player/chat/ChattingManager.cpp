// ChattingManager: channel entries, line and board-post storage with de-duplication and the 200-line trim, receivers
// and the chat requests.
#include "player/chat/ChattingManager.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include "core/environment/SystemEnvironment.h"
#include "core/pool/InstancePoolManager.h"
#include "core/time/TimeManager.h"
#include "core/util/StringUtil.h"
#include "data/extensions/Extensions.h"
#include "data/tables/TableUtil.h"
#include "data/tables/UiTables.h"
#include "engine/base/Log.h"
#include "records/NetInfoRecords.h"
#include "records/NetSocialData.h"
#include "player/chat/ChatRequests.h"
#include "player/notices/PlayerNotices.h"
#include "player/UserManager.h"
#include "player/filter/StringFilter.h"

namespace {

/// A board post's id: plain decimal digits that fit 64 bits (no sign, no spaces, not empty).
std::optional<uint64_t> ParseSerialCode(std::string_view text) {
    // Digits are checked first, so the parse below can fail only on size: "18446744073709551616"
    // is one past the 64-bit maximum and gives none. Leading zeros pass, so "007" becomes 7.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

/// Server text shown in a log line: at most 32 bytes, anything but printable ASCII as '?'.
std::string ShownInLog(std::string_view text) {
    std::string shown(text.substr(0, 32));
    // Bytes from 0x80 up are caught whether char is signed (negative, below 0x20) or unsigned
    // (above 0x7e), so one multi-byte character shows as several '?'.
    for (char& c : shown)
        if (c < 0x20 || c > 0x7e) c = '?';
    // Tests the original length: 32 bytes are shown whole, while 33 show the first 32 and then the
    // dots.
    if (text.size() > 32) shown += "...";
    return shown;
}

} // namespace

// Filters only the new piece and appends it to what ChatText already holds, so a second call on
// the same line joins both texts instead of replacing the first.
ChatInfo& ChatInfo::SetChatText(std::string_view text) {
    ChatText.append(StringUtil::Filter().ValidSlang(text));
    return *this;
}

// Both Chinese languages share the CN channel. A missing environment is treated like an unlisted
// language and gives MAX.
CHAT_CHANNEL_NAME ChatUtil::GetNationalChannel() {
    const SystemEnvironment* environment = SystemEnvironment::Instance();
    switch (environment ? environment->Language : LANGUAGE_TYPE::MAX) {
    case LANGUAGE_TYPE::KR: return CHAT_CHANNEL_NAME::KR;
    case LANGUAGE_TYPE::EN: return CHAT_CHANNEL_NAME::EN;
    case LANGUAGE_TYPE::CNS:
    case LANGUAGE_TYPE::CNT: return CHAT_CHANNEL_NAME::CN;
    default: return CHAT_CHANNEL_NAME::MAX;
    }
}

// Only these three categories have a chat type here; others, such as TOWN and GUILD, give MAX, so
// callers must be ready for it.
CHAT_TYPE ChatUtil::ToCHAT_TYPE(CHAT_CATEGORY type) {
    switch (type) {
    case CHAT_CATEGORY::USER: return CHAT_TYPE::USER_CHAT;
    case CHAT_CATEGORY::PARTY_INVIATION: return CHAT_TYPE::PARTY_INVITATION_CHAT;
    case CHAT_CATEGORY::WHISPER: return CHAT_TYPE::WHISPER_CHAT;
    default: return CHAT_TYPE::MAX;
    }
}

std::optional<int32_t> ChatUtil::ToChannelIndex(int64_t index) {
    // Checked before the cast because narrowing would wrap: 2147483648 would turn into -2147483648
    // and name a different channel.
    if (index < std::numeric_limits<int32_t>::min() || index > std::numeric_limits<int32_t>::max()) {
        engine::Log::Error("chat channel index " + std::to_string(index) + " does not fit the server's index; not sent");
        return std::nullopt;
    }
    return static_cast<int32_t>(index);
}

void ChattingManager::OnDestroy() {
    // Releases the user and whisper lines; the town and guild lists outlive that call by design of
    // ClearDataInstance and are returned to the pool by the loop below.
    ClearDataInstance();
    for (ChatList* list : {&_worldChatInstances, &_guildChatInstances})
        for (ChatInfo* chat : *list) Release(chat);
    _worldChatInstances.clear();
    _guildChatInstances.clear();
    MonoSingleton<ChattingManager>::OnDestroy();
}

void ChattingManager::InitializeChannel() {
    // A repeated call changes nothing, so names, indexes and entered flags already set by
    // AddChannel survive.
    if (!_chatChannelDatas.empty()) return;
    // Fixed entries start with index -1 and not entered, so SendChat refuses them until AddChannel
    // fills in the server's name and index. Guild and town have no name before that.
    AddChannelData(CHAT_CHANNEL::GLOBAL, ChannelNameText(CHAT_CHANNEL_NAME::GL), -1);
    AddChannelData(CHAT_CHANNEL::NATIONAL, ChannelNameText(ChatUtil::GetNationalChannel()), -1);
    AddChannelData(CHAT_CHANNEL::GUILD, "", -1);
    AddChannelData(CHAT_CHANNEL::TOWN, "", -1);
}

void ChattingManager::AddChannelData(CHAT_CHANNEL channel, std::string_view channelName, int64_t channelIndex) {
    ChatChannelData entry;
    entry.SetChannel(channel).SetChannelName(channelName).SetChannlIndex(channelIndex).SetIsEnter(false);
    // One map holds both kinds of entry: a fixed channel is keyed by its negated enum value, a
    // whisper by the other player's pid, passed as channelIndex. They stay apart only while no pid
    // equals a negated channel value.
    if (channel != CHAT_CHANNEL::WHISPER) {
        if (!_chatChannelDatas.emplace(ChatUtil::GetChannelVaule(channel), entry).second)
            engine::Log::Error("ChattingManager: the fixed channel is added twice");
        return;
    }
    // A known conversation returns before the notice, so it is announced once per entry, and the
    // name it was first added with stays.
    if (_chatChannelDatas.count(channelIndex)) return;
    _chatChannelDatas.emplace(channelIndex, entry);
    PlayerNotices::Get().AddChatChannel(entry);
}

void ChattingManager::AddChannel(std::string_view channelName, int idx) {
    // The whole name is looked up in the channel table first. A row of a fixed type updates that
    // type's existing entry; a whisper row falls through to the prefix test below.
    if (const auto* row = TableUtil::FindChatChannelData(std::string(channelName));
        row && row->channel_type != CHAT_CHANNEL::WHISPER) {
        if (ChatChannelData* entry = FindChannelData(row->channel_type))
            entry->SetChannelName(channelName).SetChannlIndex(idx).SetIsEnter(true);
        return;
    }
    // Town channels are recognized by the part before the first '_', in any letter case:
    // "World_12" gives "world" and fills the TOWN entry under its full name. A plain "world"
    // without '_' is not accepted and ends in the error log.
    const size_t cut = channelName.find('_');
    std::string first(channelName.substr(0, cut));
    if (cut != std::string_view::npos) {
        std::string lower = first;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (lower == "world") {
            if (ChatChannelData* town = FindChannelData(CHAT_CHANNEL::TOWN))
                town->SetChannelName(channelName).SetChannlIndex(idx).SetIsEnter(true);
            return;
        }
    }
    engine::Log::Error(first + "// " + std::to_string(idx));
}

// The entry stays in the map with its old name and index; only the entered flag is cleared, which
// makes SendChat by type return false until AddChannel sets it again. WHISPER finds no entry here
// and is logged.
void ChattingManager::RemoveChannel(CHAT_CHANNEL channel) {
    ChatChannelData* entry = FindChannelData(channel);
    if (!entry) {
        engine::Log::Error("~~~~ chat channel is not found. Check");
        return;
    }
    entry->SetIsEnter(false);
}

ChatChannelData* ChattingManager::FindChannelData(CHAT_CHANNEL channel) {
    // Whispers have no single entry to return; they are found by pid through the other overload.
    if (channel == CHAT_CHANNEL::WHISPER) return nullptr;
    return FindChannelData(ChatUtil::GetChannelVaule(channel));
}

// The pointer refers into the std::map, so it stays valid while other channels are added. The map
// keeps ownership.
ChatChannelData* ChattingManager::FindChannelData(int64_t key) {
    const auto it = _chatChannelDatas.find(key);
    return it == _chatChannelDatas.end() ? nullptr : &it->second;
}

void ChattingManager::AddWhisperChannel(std::string_view targetName, int64_t targetPid) {
    AddChannelData(CHAT_CHANNEL::WHISPER, targetName, targetPid);
    // try_emplace leaves an existing conversation and its lines untouched.
    _whisperInstances.try_emplace(targetPid);
}

// Pids come out in ascending order, the map's key order, and include conversations that have no
// lines yet.
std::vector<int64_t> ChattingManager::GetWhipserPids() const {
    std::vector<int64_t> pids;
    for (const auto& [pid, list] : _whisperInstances) pids.push_back(pid);
    return pids;
}

// Takes a line from the pool. Whoever calls this must either hand it to AddChatInfo, which takes
// it over, or give it back.
ChatInfo* ChattingManager::GetInstance() { return InstancePoolManager::Instance().AddInstance<ChatInfo>(); }

void ChattingManager::Release(ChatInfo* chat) {
    if (chat) InstancePoolManager::Instance().RemoveInstance(chat);
}

// Creates an empty set on first use of a category, which is why the const HasSequenceId searches
// with find instead of calling this.
std::set<uint64_t>& ChattingManager::SequenceIds(CHAT_CATEGORY category) { return _channelMappingSequnceId[category]; }

bool ChattingManager::HasSequenceId(CHAT_CATEGORY category, uint64_t sequenceId) const {
    const auto it = _channelMappingSequnceId.find(category);
    return it != _channelMappingSequnceId.end() && it->second.count(sequenceId);
}

void ChattingManager::AddChatInfo(const NetChatInfo& info, bool isNotify) {
    // Without a user manager the own pid counts as 0, so lines from nonzero pids are not marked as
    // the player's own.
    const int64_t myPid = UserManager::IsNull() ? 0 : UserManager::Instance().Pid;
    ChatInfo* chat = GetInstance();
    chat->SetSequnceId(static_cast<uint32_t>(info.sequenceId))
        .SetChatText(info.message)
        .SetNickName(info.name)
        .SetChatCategory(Extensions::ToCHAT_CATEGORY(static_cast<CHAT_TYPE>(info.type)))
        .SetCommunityType(CHAT_COMMUNITY_TYPE::CHATTING)
        .SetPid(info.pid)
        .SetReceiveTime(info.regDate)
        .SetMineChat(info.pid == myPid);
    // The line must be completely filled by now: storing it reads the category, pid, nickname and
    // sequence id, and may release it at once.
    AddChatInfo(chat, isNotify);
}

void ChattingManager::AddChatInfo(const NetGuildBoardData& info, bool isNotify) {
    if (info.state == 0) return;
    const std::optional<uint64_t> serial = ParseSerialCode(info.serial_code);
    if (!serial) {
        // A made-up id would either hide a later post as a duplicate or make the post unremovable.
        engine::Log::Warning("guild board post dropped: serial_code \"" + ShownInLog(info.serial_code) +
                             "\" is not an unsigned decimal");
        return;
    }
    const int64_t myPid = UserManager::IsNull() ? 0 : UserManager::Instance().Pid;
    // The range is checked before the cast, so a type outside the known community types is stored
    // as NONE rather than as an undefined enum value.
    const bool isBoardType = info.type >= static_cast<int32_t>(CHAT_COMMUNITY_TYPE::CHATTING) &&
                             info.type <= static_cast<int32_t>(CHAT_COMMUNITY_TYPE::GUILD_JOIN_APPLICATION);
    ChatInfo* chat = GetInstance();
    // Posts go under GUILD whatever their community type, so they share one list, one set of ids
    // and one 200-line limit.
    chat->SetSequnceId(*serial)
        .SetChatText(info.message)
        .SetNickName(info.name)
        .SetChatCategory(CHAT_CATEGORY::GUILD)
        .SetCommunityType(isBoardType ? static_cast<CHAT_COMMUNITY_TYPE>(info.type) : CHAT_COMMUNITY_TYPE::NONE)
        .SetPid(info.pid)
        .SetReceiveTime(info.reg_date)
        .SetMineChat(info.pid == myPid);
    AddChatInfo(chat, isNotify);
}

bool ChattingManager::Append(ChatList& list, ChatInfo* chat) {
    bool trimmed = false;
    // Makes room before adding: with 200 lines held, the front one goes and the new one brings the
    // list back to 200.
    while (list.size() >= MAX_CHAT_COUNT) {
        ChatInfo* oldest = list.front();
        list.pop_front();
        // The id has to leave the set before Release, while the line is still ours to read. Id 0
        // means a line without an id and is never in the set.
        if (oldest->SequnceId != 0) SequenceIds(oldest->ChatCategory).erase(oldest->SequnceId);
        Release(oldest);
        trimmed = true;
    }
    list.push_back(chat);
    return trimmed;
}

void ChattingManager::AddChatInfo(ChatInfo* chat, bool isNotify) {
    if (!chat) return;
    if (chat->ChatCategory == CHAT_CATEGORY::WHISPER) {
        // This must run before GetChatList, which creates a missing whisper list itself; the
        // conversation would then look known, and its channel entry and notice would not be made.
        if (!_whisperInstances.count(chat->Pid)) AddWhisperChannel(chat->NickName, chat->Pid);
        PlayerNotices::Get().AddBadge(UI_NOTIFICATION_TYPE::CHATTING_WHISPER, 1);
    }
    ChatList* list = GetChatList(chat->ChatCategory, chat->Pid);
    // A dropped line goes back to the pool, so a long session never keeps lines nobody holds.
    if (!list || (chat->SequnceId != 0 && HasSequenceId(chat->ChatCategory, chat->SequnceId))) {
        Release(chat);
        return;
    }
    // True only when an old line was pushed out: the 200th line still gives false, the 201st gives
    // true.
    const bool isFull = Append(*list, chat);
    if (chat->SequnceId != 0) SequenceIds(chat->ChatCategory).insert(chat->SequnceId);
    if (!isNotify) return;
    // Iterates over a copy so that a callback may add or remove receivers without invalidating the
    // loop; the change counts from the next notification.
    const std::vector<IReceivableChatting*> receivers = _receivableChatInstances;
    for (IReceivableChatting* r : receivers) r->OnReceiveChat(*chat, isFull);
}

void ChattingManager::AddWhisperChat(int64_t targetPid, std::string_view targetName, std::string_view message) {
    (void)targetName;
    UserManager& store = UserManager::Instance();
    const std::string myName = store.PlayerData ? store.PlayerData->name : std::string();
    ChatInfo* chat = GetInstance();
    // An own whisper has no server id, so it gets 0 and takes no part in duplicate detection or in
    // the id sets.
    chat->SetSequnceId(0)
        .SetChatText(message)
        .SetNickName(myName)
        .SetPid(store.Pid)
        .SetTargetPid(store.Pid)
        .SetReceiveTime(TimeManager::Instance().UTCNow())
        .SetChatCategory(CHAT_CATEGORY::WHISPER)
        .SetCommunityType(CHAT_COMMUNITY_TYPE::CHATTING)
        .SetMineChat(true);
    // The list is picked by the other player's pid. The shared AddChatInfo would file the line by
    // its Pid, which here is the player's own.
    ChatList& list = _whisperInstances[targetPid];
    // Own whispers are trimmed like every other list, so a long conversation stays at 200 lines.
    const bool trimmed = Append(list, chat);
    // True from the 200th line on: going from 199 to 200 trims nothing, but the size test catches
    // it, and later lines trim one each.
    const bool isFull = trimmed || list.size() == MAX_CHAT_COUNT;
    const std::vector<IReceivableChatting*> receivers = _receivableChatInstances;
    for (IReceivableChatting* r : receivers) r->OnReceiveChat(*chat, isFull);
}

// targetPid matters only for whispers. The returned pointer is to the manager's own list, so lines
// removed through it directly would skip the pool and the id sets.
ChattingManager::ChatList* ChattingManager::GetChatList(CHAT_CATEGORY chatType, int64_t targetPid) {
    switch (chatType) {
    case CHAT_CATEGORY::USER: return &_userChatInstances;
    case CHAT_CATEGORY::TOWN: return &_worldChatInstances;
    case CHAT_CATEGORY::GUILD: return &_guildChatInstances;
    case CHAT_CATEGORY::WHISPER: return &_whisperInstances[targetPid];
    default: return nullptr;
    }
}

ChatInfo* ChattingManager::GetChatInfo(CHAT_CATEGORY chatType, int chatIndex) {
    ChatList* list = GetChatList(chatType, 0);
    // The negative test comes before the cast, which would turn -1 into a huge index. Index 0 is
    // the oldest line, since new ones are added at the back.
    if (!list || chatIndex < 0 || static_cast<size_t>(chatIndex) >= list->size()) return nullptr;
    return (*list)[static_cast<size_t>(chatIndex)];
}

ChatInfo* ChattingManager::FindChatInfo(CHAT_CATEGORY category, uint64_t sequenceId) {
    if (category == CHAT_CATEGORY::WHISPER) {
        // No pid is given, so conversations are searched in ascending pid order and the first
        // match wins.
        for (auto& [pid, list] : _whisperInstances)
            for (ChatInfo* chat : list)
                if (chat->SequnceId == sequenceId) return chat;
        return nullptr;
    }
    ChatList* list = GetChatList(category, 0);
    if (!list) return nullptr;
    for (ChatInfo* chat : *list)
        if (chat->SequnceId == sequenceId) return chat;
    return nullptr;
}

void ChattingManager::RemoveChatInfo(CHAT_CATEGORY category, uint64_t sequenceId) {
    ChatList* list = category == CHAT_CATEGORY::WHISPER ? nullptr : GetChatList(category, 0);
    const auto it = list ? std::find_if(list->begin(), list->end(), [&](ChatInfo* c) { return c->SequnceId == sequenceId; })
                         : ChatList::iterator();
    // The null test must come first: without a list, the iterator is a default one that may not be
    // compared. Whispers always end here, as they are given no list above.
    if (!list || it == list->end()) {
        engine::Log::Error("chatInfo can't found");
        return;
    }
    // Saved before the erase, which invalidates the iterator. Receivers are not told of the
    // removal.
    ChatInfo* removed = *it;
    list->erase(it);
    // Frees the id, so a line with the same id can be stored again later.
    if (sequenceId != 0) SequenceIds(category).erase(sequenceId);
    Release(removed);
}

// Empties user chat and whispers only; town and guild lines keep their place and ids, and channel
// entries and receivers stay too. Pointers to the cleared lines must not be used afterwards.
void ChattingManager::ClearDataInstance() {
    for (ChatInfo* chat : _userChatInstances) {
        if (chat->SequnceId != 0) SequenceIds(CHAT_CATEGORY::USER).erase(chat->SequnceId);
        Release(chat);
    }
    _userChatInstances.clear();
    for (auto& [pid, list] : _whisperInstances)
        for (ChatInfo* chat : list) {
            if (chat->SequnceId != 0) SequenceIds(CHAT_CATEGORY::WHISPER).erase(chat->SequnceId);
            Release(chat);
        }
    _whisperInstances.clear();
}

// Null and repeated registrations are ignored, so a window is called once per line. The pointer is
// not owned: a receiver has to be removed before it is destroyed.
void ChattingManager::AddChatReceiver(IReceivableChatting* receiver) {
    if (receiver && std::find(_receivableChatInstances.begin(), _receivableChatInstances.end(), receiver) ==
                        _receivableChatInstances.end())
        _receivableChatInstances.push_back(receiver);
}

void ChattingManager::RemoveChatReceiver(IReceivableChatting* receiver) { std::erase(_receivableChatInstances, receiver); }

// Passes no lines; each receiver reads the lists itself, so this belongs after the history has
// been added.
void ChattingManager::NotifyChatHistory() {
    const std::vector<IReceivableChatting*> receivers = _receivableChatInstances;
    for (IReceivableChatting* r : receivers) r->OnReceiveChatList();
}

bool ChattingManager::SendChat(CHAT_CHANNEL type, std::string_view text) {
    const ChatChannelData* entry = FindChannelData(type);
    if (!entry || !entry->IsEnter) return false;
    const std::optional<int32_t> index = ChatUtil::ToChannelIndex(entry->ChannelIndex);
    if (!index) return false;
    ChatRequests::SendChat(entry->ChannelName, *index, text);
    // True means the request was handed on, not that the server accepted it. Nothing is added to
    // the local lists here.
    return true;
}

bool ChattingManager::SendChat(std::string_view channelName, int channelIndex, std::string_view text) {
    // -1 is the index a fixed channel holds before it is entered. The entered flag itself is not
    // consulted in this overload.
    if (channelName.empty() || channelIndex == -1) return false;
    ChatRequests::SendChat(channelName, channelIndex, text);
    return true;
}

void ChattingManager::GetChatHistory(std::string_view channelName, int channelIndex, int sequenceId) {
    ChatRequests::SendGetChatHistory(channelName, channelIndex, sequenceId);
}
