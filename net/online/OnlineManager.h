// OnlineManager: the online facade through which the rest of the client talks to the game server.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/singleton/MonoSingleton.h"
#include "data/enums/GenderType.h"
#include "data/enums/JobType.h"
#include "engine/routine/Routine.h"

class NetChangePlayerName;
class NetEnterChatChannel;
class NetGetGuildData;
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

private:
    bool _isLogin = false;
};
