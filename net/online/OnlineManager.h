// OnlineManager: the online facade through which the rest of the client talks to the game server.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/singleton/MonoSingleton.h"
#include "data/enums/GenderType.h"
#include "data/enums/GuildType.h"
#include "data/enums/JobType.h"
#include "data/enums/ResultCode.h"
#include "engine/routine/Routine.h"

class NetChangePlayerName;
class NetEnterChatChannel;
class NetGetGuildData;
// The social and competitive requests.
class NetAddGuildBoard;
class NetAnswerApplicant;
class NetAppointGuildRole;
class NetBanGuildPlayer;
class NetGetChatHistory;
class NetGetGuildBoardList;
class NetGetJoinableGuildList;
class NetGreetFriends;
class NetJoinGuild;
class NetLeaveGuild;
class NetRejectFriend;
class NetRemoveGuildBoard;
class NetRequestFriend;
class NetSearchGuildByName;
class NetSubmitArenaBattleResult;
class NetUpdateGuildInfo;
class NetWhisperChat;
class SystemEnvironment;

/// One for the run; main thread only. Replies are applied to the player data store and the shared social state
/// before a caller's callback runs; a request object passed to a callback returns to its pool right after the call.
class OnlineManager : public MonoSingleton<OnlineManager> {
public:
    template <class T>
    using OnReceivePacket = std::function<void(T&)>;

    // The connection and login chain.

    /// The connect task: server-state document, checks, server choice, connection and "enter".
    engine::Routine ConnectServer();
    /// Stores the account id and password of the connection context.
    void SetContextId(int64_t uid, std::string_view pw);
    /// Sends "enter" with the stored account (none: the server makes a guest account).
    void SendEnter();
    /// Loads the last player, or lists the account's players and loads the first; none opens character creation.
    void LoadPlayer();
    /// The character-creation popup's event: creates the player with the default name, then loads it.
    void SendCreatePlayer(JOB_TYPE jobType, GENDER_TYPE genderType);
    /// True once a full player snapshot has been applied; never cleared.
    bool IsLogin() const { return _isLogin; }
    /// Forgets the server client (the account reset).
    void LogOut();
    /// One connect attempt with the chosen server and the stored account (the old connection is dropped and
    /// the login chain runs again); the world driver's reconnect sequence calls it for every attempt.
    void SetOnlineState();
    /// Asks the server to rename the player to `name`; the reply (refusals included) reaches `callback`.
    void SendChangePlayerName(std::string_view name, OnReceivePacket<NetChangePlayerName> callback);
    /// The environment the facade reads the client version from and writes the server version into.
    SystemEnvironment* SystemEnvironmentData = nullptr;

    // Chat and guild wrappers.

    /// Enters a chat channel; `callback` (when given) joins those waiting for the reply.
    void SendEnterChatChannel(std::string_view channelName, int channelIndex,
                              OnReceivePacket<NetEnterChatChannel> callback);
    /// Requests a channel's history from `sequenceId`; the lines go to the chat state without notification.
    void SendGetChatHistory(std::string_view channelName, int channelIndex, int sequenceId);
    /// Sends a chat line to an entered channel (a notify: no reply).
    void SendChat(std::string_view channelName, int chatChannel, std::string_view chat);
    /// Requests a guild's data; `callback` replaces an earlier one still waiting.
    void SendGetGuildData(int64_t guildId, OnReceivePacket<NetGetGuildData> callback);
    /// Requests guild board posts older than `serialCode` (0: the newest page).
    void SendGetGuildBoardList(uint64_t serialCode, int count);

    // Battle wrappers.

    /// Reports the arena battle's outcome against the stored opponent and shows the rank popup from the reply.
    void SendResultArena(bool isWon);
    /// Notifies the end of the raid (the raid's seed as the authentication value) with its outcome.
    void SendResultRaid(bool isWon);
    /// Notifies the raid room that this client's raid world is built and waits for the start (flag 1).
    void SendReadyRoomGame(int32_t flag);

    // Social and competitive wrappers and reply handlers: the arena result, guilds and the guild board, chat
    // channels and whispers, friends. Every wrapper takes its request object with Take(), so it goes back to the
    // pool once after its handler; a caller's callback travels with its own request and answers that request
    // only, so back-to-back sends of one kind each reach their own caller.

    void OnReceiveResultArena(NetSubmitArenaBattleResult& request, bool isWon);
    /// Lists up to 10 guilds the player could join; `callback` gets the reply whatever its result.
    void SendGetJoinableGuildList(OnReceivePacket<NetGetJoinableGuildList> callback);
    /// Looks a guild up by name; `callback` gets the reply whatever its result.
    void SendSearchGuildByName(std::string_view name, OnReceivePacket<NetSearchGuildByName> callback);
    /// Changes the player's guild's mark, greeting and join type; `callback` (when given) gets the reply.
    void SendUpdateGuildInfo(int markId, std::string_view greetMessage, GUILD_JOIN_TYPE type,
                             OnReceivePacket<NetUpdateGuildInfo> callback);
    void OnReceiveUpdateGuildInfo(NetUpdateGuildInfo& request, const OnReceivePacket<NetUpdateGuildInfo>& callback);
    void OnReceiveGetGuildData(NetGetGuildData& request, const OnReceivePacket<NetGetGuildData>& callback);
    /// Joins (or applies to) a guild.
    void SendJoinGuild(int64_t guildId, GUILD_INVITATION type, std::string_view applicationJoinMessage);
    void OnReceiveJoinGuild(NetJoinGuild& request);
    /// Leaves the player's guild.
    void SendLeaveGuild();
    void OnReceiveLeaveGuild(NetLeaveGuild& request);
    /// Posts on the guild board (type 1: a member's text).
    void SendAddGuildBoard(std::string_view message, int type);
    void OnReceiveAddGuildBoard(NetAddGuildBoard& request);
    void OnReceiveGetGuildBoardList(NetGetGuildBoardList& request);
    /// Removes the board post `serialCode`; `callback` (when given) gets the result code.
    void SendRemoveGuildBoard(uint64_t serialCode, OnReceivePacket<RESULT_CODE> callback);
    void OnReceiveRemoveGuildBoard(NetRemoveGuildBoard& request, const OnReceivePacket<RESULT_CODE>& callback);
    /// Accepts (1) or denies (0) an applicant; `callback` (when given) gets the reply.
    void SendGuildAnswerApplicant(int64_t targetPid, int answer, OnReceivePacket<NetAnswerApplicant> callback);
    void OnReceiveAnswerApplicant(NetAnswerApplicant& request, const OnReceivePacket<NetAnswerApplicant>& callback);
    /// Bans a member from the player's guild.
    void SendGuildBanPlayer(int64_t targetPid);
    void OnReceiveBanGuildPlayer(NetBanGuildPlayer& request);
    /// Gives a member a role (GUILD_ROLE: 99 hands the guild over, 1 a sub-master, 0 none).
    void SendAppointGuildRole(int64_t playerPid, int targetRule);
    void OnReceiveAppointGuildRole(NetAppointGuildRole& request);
    void OnEnterChannel(NetEnterChatChannel& request, const OnReceivePacket<NetEnterChatChannel>& callback);
    /// Leaves a chat channel (a notify).
    void SendLeaveChatChannel(std::string_view channelName, int channelIndex);
    void OnReceiveChatHistory(NetGetChatHistory& request);
    /// Whispers to one player.
    void SendWhisperChat(int64_t targerPid, int portrait, std::string_view text);
    void OnReceiveWhisperChat(NetWhisperChat& request);
    /// Asks `pid` for a friendship unless they are a friend or already asked; `callback` (when given) gets the
    /// result code of a request sent.
    void SendRequestFriend(int64_t pid, OnReceivePacket<RESULT_CODE> callback);
    void OnReceiveRequestFriend(NetRequestFriend& request, const OnReceivePacket<RESULT_CODE>& callback);
    /// Accepts the friend request of `pid`; `callback` (when given) gets the result code.
    void SendAcceptFriend(int64_t pid, OnReceivePacket<RESULT_CODE> callback);
    void OnReceiveAcceptFriend(NetRequestFriend& request, const OnReceivePacket<RESULT_CODE>& callback);
    /// Refuses the friend request of `pid`, or ends the friendship; `callback` (when given) gets the result code.
    void SendRejectFriend(int64_t pid, OnReceivePacket<RESULT_CODE> callback);
    void OnReceiveRejectFriend(NetRejectFriend& request, const OnReceivePacket<RESULT_CODE>& callback);
    /// Greets every friend not greeted yet today.
    void SendGreeetFriends();
    void OnReceiveGreestFriends(NetGreetFriends& request);

private:
    bool _isLogin = false;
};
