// OnlineManager's social and competitive wrappers: the arena result and raid end, guilds and the guild board,
// chat channels and whispers, friends.
#include <charconv>
#include <string>
#include <system_error>

#include "engine/base/Log.h"
#include "records/NetPlayerData.h"
#include "online/OnlineManager.h"
#include "online/SocialNotices.h"
#include "net/requests/NetArenaRequests.h"
#include "net/requests/NetFriendChatRequests.h"
#include "net/requests/NetGuildRequests.h"
#include "net/requests/NetRoomWorldRequests.h"
#include "player/notices/PlayerNotices.h"
#include "player/UserManager.h"
#include "player/store/PlayerTypes.h"
#include "player/chat/ChatRequests.h"
#include "player/chat/ChattingManager.h"
#include "player/extensions/ExtensionsStat.h"
#include "player/quest/QuestUtil.h"
#include "player/social/FriendUtil.h"
#include "player/social/GuildHandler.h"

namespace {

// Sends the player's arena, raid, guild, chat and friend requests, and applies the replies to the
// player's store and the screens. A send method takes a request object, fills it through Send and,
// where a reply matters here, passes a lambda that leads to the matching OnReceive method. The
// reply handlers written out here change stored data only when the result code passes IsOk. A
// caller's callback runs last, after the store has changed, and runs for a refused reply too. Some
// guild and chat calls are handed to ChatRequests whole.
void Toast(std::string_view text) { PlayerNotices::Get().SetSimpleMessage(text, 0); }

// Replies carry their result as a plain integer. This is a bare cast with no range check, so code
// that switches on the value must not assume it is one of the named codes.
RESULT_CODE ResultOf(int32_t code) { return static_cast<RESULT_CODE>(code); }

/// A board serial code written as unsigned decimal text, read back in full 64 bits.
std::optional<uint64_t> ParseSerial(std::string_view text) {
    // Stays 0 when nothing can be parsed, which is why the checks below decide the outcome and not
    // the value: a real serial of 0 is accepted.
    uint64_t value = 0;
    // from_chars takes no leading blank or plus sign and, for an unsigned type, no minus sign. It
    // reports a number past 64 bits as an error instead of wrapping: 18446744073709551615 is read,
    // 18446744073709551616 is refused.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters. For "42a" the parse succeeds with 42 but stops at
    // the "a", so the result is nullopt and not post 42.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

// Arena and raid.

void OnlineManager::SendResultArena(bool isWon) {
    // Counts a finished arena battle and reports it to the server. The stored opponent snapshot is
    // needed for the opponent's pid, and the player record for today's battle count, so both are
    // checked before anything changes.
    UserManager& store = UserManager::Instance();
    NetPlayerData* player = UserUtil::GetPlayerData();
    if (!player || !store.ArenaTargetSnapShotData) {
        // No opponent was stored, so no arena battle can have been fought: nothing is counted or reported.
        engine::Log::Warning("arena result without an opponent snapshot: not sent");
        // The rank screen is shown on this path as well, because no reply will come to show it.
        SocialNotices::Get().ShowArenaRank();
        return;
    }
    // Read before the quest update and the count change, so the request carries the battle points
    // as they stood when the battle ended.
    const int64_t battlePoint = store.BattlePoint();
    QuestUtil::UpdateRepeatQuest(REPEAT_QUEST_TYPE::ARENA_TRY, 1);
    // Raised before the send so that the number sent includes this battle: with 4 battles counted
    // today, the fifth one sends 5. The handler does not lower it again when the server refuses
    // the result.
    player->today_arena_battle_count += 1;
    NetSubmitArenaBattleResult::Take()->Send(
        store.ArenaTargetSnapShotData->pid, isWon ? 1 : 0, player->today_arena_battle_count, battlePoint,
        [this, isWon](NetSubmitArenaBattleResult& request) { OnReceiveResultArena(request, isWon); });
}

void OnlineManager::OnReceiveResultArena(NetSubmitArenaBattleResult& request, bool isWon) {
    // On success the new rank data and win rate go in before the result window opens, so that
    // window is opened over updated figures.
    SocialNotices& notices = SocialNotices::Get();
    if (IsOk(request.resultCode)) {
        notices.UpdateArenaPlayerData(request.arenaRankData, request.updatedRanking);
        notices.UpdateArenaWinRate(isWon);
        // The reply holds the new total and not the amount earned, so it replaces the stored
        // value: 100 diamonds and a reply of 130 give 130. Without a player record this step is
        // skipped and the rest still runs.
        if (NetPlayerData* player = UserUtil::GetPlayerData()) player->diamond = request.updatedDiamond;
        notices.OpenArenaBattleResult(isWon);
    }
    // Outside the success branch on purpose of flow: a refused result still leads the player to
    // the rank screen, only without a result window.
    notices.ShowArenaRank();
}

void OnlineManager::SendResultRaid(bool isWon) {
    // The seed in the store goes out with the outcome, 1 for won and 0 for lost. No reply handler
    // is passed, so nothing in this class waits for the answer.
    NetFinishRaid::Take()->Send(UserManager::Instance().RaidRandomSeed, isWon ? 1 : 0);
}

// The flag is passed on as given and no reply handler is attached. The world connection calls this
// with 1.
void OnlineManager::SendReadyRoomGame(int32_t flag) { NetReadyRoomGame::Take()->Send(flag); }

// Guild.

void OnlineManager::SendGetJoinableGuildList(OnReceivePacket<NetGetJoinableGuildList> callback) {
    // The callback is moved into the lambda, because the reply comes after this method has
    // returned and its parameter is gone.
    NetGetJoinableGuildList::Take()->Send(10, [callback = std::move(callback)](NetGetJoinableGuildList& request) {
        // The caller may pass an empty callback. Calling an empty std::function throws, so it is
        // tested first.
        if (callback) callback(request);
    });
}

void OnlineManager::SendSearchGuildByName(std::string_view name, OnReceivePacket<NetSearchGuildByName> callback) {
    // The result goes to the caller only. Nothing found by the search is kept in the player's
    // store.
    NetSearchGuildByName::Take()->Send(name, [callback = std::move(callback)](NetSearchGuildByName& request) {
        if (callback) callback(request);
    });
}

void OnlineManager::SendUpdateGuildInfo(int markId, std::string_view greetMessage, GUILD_JOIN_TYPE type,
                                        OnReceivePacket<NetUpdateGuildInfo> callback) {
    NetUpdateGuildInfo::Take()->Send(markId, greetMessage, static_cast<int32_t>(type),
                                     [this, callback = std::move(callback)](NetUpdateGuildInfo& request) {
                                         // Goes through a method of this class instead of straight
                                         // to the callback, because a change to the player's own
                                         // guild must also reach the store.
                                         OnReceiveUpdateGuildInfo(request, callback);
                                     });
}

void OnlineManager::OnReceiveUpdateGuildInfo(NetUpdateGuildInfo& request,
                                             const OnReceivePacket<NetUpdateGuildInfo>& callback) {
    // The reply's guild replaces the stored one only if it is the player's own. Without the second
    // test, a reply about another guild would overwrite the player's guild data.
    if (IsOk(request.resultCode) && GuildUtil::IsOwnGuild(request.guild))
        UserManager::Instance().SetGuildData(&request.guild);
    // Runs after the store update, so a callback that reads the stored guild finds the new data.
    // It also gets refused replies and has to look at the result code itself.
    if (callback) callback(request);
}

void OnlineManager::SendGetGuildData(int64_t guildId, OnReceivePacket<NetGetGuildData> callback) {
    // ChatRequests owns both the request and the handling of its reply. A change in how guild data
    // is fetched belongs there, and this method only hands the callback over.
    ChatRequests::SendGetGuildData(guildId, std::move(callback));
}

void OnlineManager::OnReceiveGetGuildData(NetGetGuildData& request, const OnReceivePacket<NetGetGuildData>& callback) {
    ChatRequests::OnReceiveGetGuildData(request, callback);
}

void OnlineManager::SendJoinGuild(int64_t guildId, GUILD_INVITATION type, std::string_view applicationJoinMessage) {
    // Sending does not make the player a member: joinResult in the reply tells an application from
    // an immediate entry.
    NetJoinGuild::Take()->Send(guildId, static_cast<int32_t>(type), applicationJoinMessage,
                               [this](NetJoinGuild& request) { OnReceiveJoinGuild(request); });
}

void OnlineManager::OnReceiveJoinGuild(NetJoinGuild& request) {
    if (!IsOk(request.resultCode)) return;
    // An application still waits for an answer, so only the message is shown. The stored guild
    // stays as it was and no guild-entered event is raised.
    if (request.joinResult == static_cast<int32_t>(GUILD_JOIN_RESULT::APPLIED)) {
        Toast("길드 가입 요청 성공");
    } else if (request.joinResult == static_cast<int32_t>(GUILD_JOIN_RESULT::OK)) {
        Toast("길드 가입 성공");
        // The guild is stored before GuildEnter is raised, so whoever reacts to the event can
        // already read the new guild. Any other joinResult changes nothing and shows nothing.
        UserManager::Instance().SetGuildData(request.guildId, request.guildName, request.guildMark);
        SocialNotices::Get().GuildEnter(true);
    }
}

void OnlineManager::SendLeaveGuild() {
    NetLeaveGuild::Take()->Send([this](NetLeaveGuild& request) { OnReceiveLeaveGuild(request); });
}

void OnlineManager::OnReceiveLeaveGuild(NetLeaveGuild& request) {
    if (!IsOk(request.resultCode)) return;
    // Cleared before the event for the same reason as on joining: a screen that reacts to
    // GuildEnter(false) must not find the old guild still stored. A refused request returns above
    // and keeps the membership.
    UserManager::Instance().SetGuildData(nullptr);
    SocialNotices::Get().GuildEnter(false);
}

void OnlineManager::SendAddGuildBoard(std::string_view message, int type) {
    // The post is not added to the board here. It appears when the reply brings the server's
    // record of it, so a refused post never shows up.
    NetAddGuildBoard::Take()->Send(message, type,
                                   [this](NetAddGuildBoard& request) { OnReceiveAddGuildBoard(request); });
}

void OnlineManager::OnReceiveAddGuildBoard(NetAddGuildBoard& request) {
    // A refused post reads no record, so the object still holds the post of an earlier use: showing it would
    // add that old post again as new.
    if (!IsOk(request.resultCode)) return;
    ChattingManager::Instance().AddChatInfo(request.guildBoardData, true);
}

void OnlineManager::SendGetGuildBoardList(uint64_t serialCode, int count) { ChatRequests::SendGetGuildBoardList(serialCode, count); }

void OnlineManager::OnReceiveGetGuildBoardList(NetGetGuildBoardList& request) {
    ChatRequests::OnReceiveGetGuildBoardList(request);
}

void OnlineManager::SendRemoveGuildBoard(uint64_t serialCode, OnReceivePacket<RESULT_CODE> callback) {
    // The serial goes out as decimal text and comes back as text, which ParseSerial turns into a
    // number again: 42 is sent as "42" and the reply's "42" removes post 42.
    NetRemoveGuildBoard::Take()->Send(std::to_string(serialCode),
                                      [this, callback = std::move(callback)](NetRemoveGuildBoard& request) {
                                          OnReceiveRemoveGuildBoard(request, callback);
                                      });
}

void OnlineManager::OnReceiveRemoveGuildBoard(NetRemoveGuildBoard& request,
                                              const OnReceivePacket<RESULT_CODE>& callback) {
    if (IsOk(request.resultCode)) {
        // The post to remove is the one the reply names, not the one the request asked for. If its
        // text is no full number, the local list is left alone and only a warning is logged.
        if (const std::optional<uint64_t> serial = ParseSerial(request.serial_code))
            ChattingManager::Instance().RemoveChatInfo(CHAT_CATEGORY::GUILD, *serial);
        else
            engine::Log::Warning("removeGuildBoard: the reply names no board serial code");
    }
    RESULT_CODE result = ResultOf(request.resultCode);
    // Outside the success branch, so the caller learns of a refusal too. The callback gets the
    // server's code even when the serial could not be read.
    if (callback) callback(result);
}

void OnlineManager::SendGuildAnswerApplicant(int64_t targetPid, int answer,
                                             OnReceivePacket<NetAnswerApplicant> callback) {
    NetAnswerApplicant::Take()->Send(targetPid, answer,
                                     [this, callback = std::move(callback)](NetAnswerApplicant& request) {
                                         OnReceiveAnswerApplicant(request, callback);
                                     });
}

void OnlineManager::OnReceiveAnswerApplicant(NetAnswerApplicant& request,
                                             const OnReceivePacket<NetAnswerApplicant>& callback) {
    // The guild itself is stored first, then the member entries of the applicant and of the second
    // player overview in the reply.
    if (IsOk(request.resultCode)) {
        UserManager& store = UserManager::Instance();
        store.SetGuildData(&request.guild);
        store.GetGuildHandler().SetMemberInfo(request.targetPlayerOverview);
        store.GetGuildHandler().SetMemberInfo(request.playerOverview);
        Toast("가입 요청을 처리했습니다.");
    } else {
        // Every refusal gets this one text, whatever its code. A caller that must tell the codes
        // apart reads them from the request in its callback.
        Toast("이미 처리된 요청입니다.");
    }
    if (callback) callback(request);
}

void OnlineManager::SendGuildBanPlayer(int64_t targetPid) {
    NetBanGuildPlayer::Take()->Send(targetPid, [this](NetBanGuildPlayer& request) { OnReceiveBanGuildPlayer(request); });
}

void OnlineManager::OnReceiveBanGuildPlayer(NetBanGuildPlayer& request) {
    // A successful ban replaces the guild data, drops the target's member entry and rewrites the
    // entry of the other overview. A refused one leaves the member list as it is.
    if (IsOk(request.resultCode)) {
        UserManager& store = UserManager::Instance();
        store.SetGuildData(&request.guild);
        store.GetGuildHandler().RemoveMember(request.targetPlayerOverview);
        store.GetGuildHandler().SetMemberInfo(request.playerOverview);
    }
    // Reported for success and refusal alike, after the member list has changed, so a screen that
    // redraws on this call no longer finds the banned member.
    SocialNotices::Get().SetGuildBanResult(ResultOf(request.resultCode));
}

void OnlineManager::SendAppointGuildRole(int64_t playerPid, int targetRule) {
    NetAppointGuildRole::Take()->Send(playerPid, targetRule,
                                      [this](NetAppointGuildRole& request) { OnReceiveAppointGuildRole(request); });
}

void OnlineManager::OnReceiveAppointGuildRole(NetAppointGuildRole& request) {
    // Both overviews in the reply are written back, so the member list follows the server for the
    // target and for the other player named. Neither role is worked out locally.
    if (IsOk(request.resultCode)) {
        UserManager& store = UserManager::Instance();
        store.SetGuildData(&request.guild);
        store.GetGuildHandler().SetMemberInfo(request.targetPlayerOverview);
        store.GetGuildHandler().SetMemberInfo(request.playerOverview);
    }
    // Comes after the member entries are rewritten and also carries a refusal, as with a ban.
    SocialNotices::Get().SetGuildAppointResult(ResultOf(request.resultCode));
}

// Chat.

void OnlineManager::SendEnterChatChannel(std::string_view channelName, int channelIndex,
                                         OnReceivePacket<NetEnterChatChannel> callback) {
    // The callback is moved on, so it must not be used here after this call.
    ChatRequests::SendEnterChatChannel(channelName, channelIndex, std::move(callback));
}

void OnlineManager::OnEnterChannel(NetEnterChatChannel& request,
                                   const OnReceivePacket<NetEnterChatChannel>& callback) {
    ChatRequests::OnEnterChannel(request, callback);
}

void OnlineManager::SendLeaveChatChannel(std::string_view channelName, int channelIndex) {
    // Leaving needs no answer here: no handler is passed, and no stored chat data is changed by
    // this method.
    NetLeaveChatChannel::Take()->Send(channelName, channelIndex);
}

void OnlineManager::SendGetChatHistory(std::string_view channelName, int channelIndex, int sequenceId) {
    ChatRequests::SendGetChatHistory(channelName, channelIndex, sequenceId);
}

void OnlineManager::OnReceiveChatHistory(NetGetChatHistory& request) { ChatRequests::OnReceiveChatHistory(request); }

void OnlineManager::SendChat(std::string_view channelName, int chatChannel, std::string_view chat) {
    ChatRequests::SendChat(channelName, chatChannel, chat);
}

void OnlineManager::SendWhisperChat(int64_t targerPid, int portrait, std::string_view text) {
    NetWhisperChat::Take()->Send(targerPid, portrait, text,
                                 [this](NetWhisperChat& request) { OnReceiveWhisperChat(request); });
}

void OnlineManager::OnReceiveWhisperChat(NetWhisperChat& request) {
    // Only an offline target is told to the player. A delivered whisper and other result codes
    // pass without a message from here.
    if (request.resultCode == static_cast<int32_t>(RESULT_CODE::ERR_NOT_ONLINE)) Toast("대상이 오프라인 상태입니다.");
}

// Friends.

void OnlineManager::SendRequestFriend(int64_t pid, OnReceivePacket<RESULT_CODE> callback) {
    // Answered from the local friend data without asking the server. This path returns before a
    // request is taken, so the callback does not run, and a caller must not wait for it to end a
    // busy state.
    if (FriendUtil::IsFriend(pid) || FriendUtil::IsFollowOrRequest(pid)) {
        Toast("이미 친구이거나 친구 신청을 한 플레이어입니다.");
        return;
    }
    NetRequestFriend::Take()->Send(pid, [this, callback = std::move(callback)](NetRequestFriend& request) {
        OnReceiveRequestFriend(request, callback);
    });
}

void OnlineManager::OnReceiveRequestFriend(NetRequestFriend& request, const OnReceivePacket<RESULT_CODE>& callback) {
    // The local follower entry is made only once the server has accepted, so a refused request
    // does not block a second try through the check in SendRequestFriend.
    if (IsOk(request.resultCode)) {
        FriendUtil::AddFollower(request.friend_.pid, "");
        Toast("친구 요청을 보냈습니다.");
    }
    RESULT_CODE result = ResultOf(request.resultCode);
    if (callback) callback(result);
}

void OnlineManager::SendAcceptFriend(int64_t pid, OnReceivePacket<RESULT_CODE> callback) {
    // Accepting uses the same request type as asking; what differs is the reply handler. The local
    // check of SendRequestFriend is not made here.
    NetRequestFriend::Take()->Send(pid, [this, callback = std::move(callback)](NetRequestFriend& request) {
        OnReceiveAcceptFriend(request, callback);
    });
}

void OnlineManager::OnReceiveAcceptFriend(NetRequestFriend& request, const OnReceivePacket<RESULT_CODE>& callback) {
    if (IsOk(request.resultCode)) {
        const int64_t pid = request.friend_.friend_pid;
        const FriendPlayerData* known = FriendUtil::FindFriend(pid);
        // The name is copied out before ApproveFriend runs, so it does not depend on the found
        // entry staying in place while the friend data changes. A player not found gets an empty
        // name.
        const std::string name = known ? known->NickName : std::string();
        FriendUtil::ApproveFriend(pid, name);
        Toast("친구 요청을 수락했습니다.");
    }
    RESULT_CODE result = ResultOf(request.resultCode);
    // Runs after ApproveFriend, so a list redrawn from the callback already counts the new friend.
    if (callback) callback(result);
}

void OnlineManager::SendRejectFriend(int64_t pid, OnReceivePacket<RESULT_CODE> callback) {
    NetRejectFriend::Take()->Send(pid, [this, callback = std::move(callback)](NetRejectFriend& request) {
        OnReceiveRejectFriend(request, callback);
    });
}

void OnlineManager::OnReceiveRejectFriend(NetRejectFriend& request, const OnReceivePacket<RESULT_CODE>& callback) {
    if (IsOk(request.resultCode)) {
        // The local entry goes only after the server has confirmed. On a refusal it stays, and the
        // callback receives the code.
        FriendUtil::RemoveFriend(request.friend_.friend_pid);
        Toast("친구 요청을 거절했습니다.");
    }
    RESULT_CODE result = ResultOf(request.resultCode);
    if (callback) callback(result);
}

void OnlineManager::SendGreeetFriends() {
    NetGreetFriends::Take()->Send([this](NetGreetFriends& request) { OnReceiveGreestFriends(request); });
}

void OnlineManager::OnReceiveGreestFriends(NetGreetFriends& request) {
    if (!IsOk(request.resultCode)) return;
    // The popup list is built from both parts of the reply, new objects first and changed ones
    // after them, so a reward that only raised an existing object is shown too.
    std::vector<Reward> rewards = Extensions::ToRewardArrayList(request.insertedObjects);
    const std::vector<Reward> updated = Extensions::ToRewardArrayList(request.updatedObjects);
    rewards.insert(rewards.end(), updated.begin(), updated.end());
    UserManager& store = UserManager::Instance();
    // Hands the same two lists to the store, so what the popup shows comes from the reply that
    // changed the store.
    store.InsertedObjects(request.insertedObjects);
    store.UpdatedObjects(request.updatedObjects);
    // The friend points the greeting earned come only as a changed property, which the general property rule
    // leaves alone: unapplied, the shown points would stay old until the next snapshot.
    for (const NetIntStringPairInfo& property : request.updatedPlayerProperties) {
        // Other changed properties in the reply are passed over here.
        if (property.first != static_cast<int32_t>(PLAYER_PROPERTY_TYPE::friend_coin)) continue;
        int64_t points = 0;
        const std::string& text = property.second;
        // The text must be a whole number to its last character. "120" gives 120, while "12x"
        // stops at the "x" and is not applied.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), points);
        NetPlayerData* player = store.PlayerData.get();
        // The value is the new total and replaces the old one. A missing player record or
        // unreadable text leads to the warning, which quotes at most 32 characters of the text.
        if (player && error == std::errc() && end == text.data() + text.size()) player->friend_coin = points;
        else engine::Log::Warning("greetFriends: friend points \"" + text.substr(0, 32) + "\" not applied");
    }
    SocialNotices::Get().ShowRewardPopup(rewards, true);
    // Counts one greeting for each accepted request, however many friends or rewards it covered.
    QuestUtil::UpdateRepeatQuest(REPEAT_QUEST_TYPE::GIVE_FRIEND_POINT, 1);
    // Comes after the loop above has written friend_coin, so the refreshed display reads the new
    // points.
    SocialNotices::Get().RefreshFriendPoint();
}
