// OnlineManager: the facade's entry points; the request family and the login chain arrive with the server requests.
#include "net/online/OnlineManager.h"

engine::Routine OnlineManager::ConnectServer() {
    // PENDING: fetch "{CDN}ServerInfo/ServerState.json", check service state and minimum version, pick a game
    // server, connect through NetManager::ConnectToServer and send "enter" or hand over to BindPlatform.
    co_return;
}

void OnlineManager::SetContextId(int64_t uid, std::string_view pw) {
    // PENDING: store uid and pw in the connection context (NetContextData) for the login token.
    (void)uid;
    (void)pw;
}

void OnlineManager::SendEnter() {
    // PENDING: send "enter" with the AES login token of the stored account; the reply stores uid/pw and loads.
}

void OnlineManager::LoadPlayer() {
    // PENDING: "loadPlayer" of the last pid, else "listMyPlayers" and the first; none opens character creation.
}

void OnlineManager::SendCreatePlayer(JOB_TYPE jobType, GENDER_TYPE genderType) {
    // PENDING: send "createPlayer" with the default name, job and gender, then load the new player.
    (void)jobType;
    (void)genderType;
}

void OnlineManager::SetOnlineState() {
    // PENDING: disconnect, connect to the chosen server through NetManager::ConnectToServer and run the login
    // chain again (enter, load the player, full player data).
}

void OnlineManager::SendResultArena(bool isWon) {
    // PENDING: send "submitArenaBattleResult" (targetPid, winFlag, arenaBattleCount, myBattlePoint); apply the
    // reply and show the arena rank popup.
    (void)isWon;
}

void OnlineManager::SendResultRaid(bool isWon) {
    // PENDING: notify "finishRaid" with authValue = UserManager::RaidRandomSeed and clearFlag.
    (void)isWon;
}

void OnlineManager::SendReadyRoomGame(int32_t flag) {
    // PENDING: notify "readyRoomGame" with "flag" through a pooled NetReadyRoomGame, returned at once.
    (void)flag;
}

void OnlineManager::LogOut() {
    // PENDING: NetManager::RemoveNetClient() once the facade owns the server client.
}

void OnlineManager::SendChangePlayerName(std::string_view name, OnReceivePacket<NetChangePlayerName> callback) {
    // PENDING: send "changePlayerName" with {name} through a pooled NetChangePlayerName and call `callback` with
    // the reply on every result (online facade issue).
    (void)name;
    (void)callback;
}

void OnlineManager::SendEnterChatChannel(std::string_view channelName, int channelIndex,
                                         OnReceivePacket<NetEnterChatChannel> callback) {
    // PENDING: send "enterChatChannel"; on OK mark the channel entered (ChattingManager::AddChannel); call every
    // waiting callback with the reply, refusals included (the caller's network cover closes there).
    (void)channelName;
    (void)channelIndex;
    (void)callback;
}

void OnlineManager::SendGetChatHistory(std::string_view channelName, int channelIndex, int sequenceId) {
    // PENDING: send "getChatHistory"; add every line of "chatList" without notification, then NotifyChatHistory.
    (void)channelName;
    (void)channelIndex;
    (void)sequenceId;
}

void OnlineManager::SendChat(std::string_view channelName, int chatChannel, std::string_view chat) {
    // PENDING: send the notify "chat" with "channelName", "channelIndex" and "message".
    (void)channelName;
    (void)chatChannel;
    (void)chat;
}

void OnlineManager::SendGetGuildData(int64_t guildId, OnReceivePacket<NetGetGuildData> callback) {
    // PENDING: send "getGuildData"; apply the guild to the player's guild state, then call the callback.
    (void)guildId;
    (void)callback;
}

void OnlineManager::SendGetGuildBoardList(uint64_t serialCode, int count) {
    // PENDING: send "getGuildBoardList" with the serial code as decimal text; add the posts to the chat state.
    (void)serialCode;
    (void)count;
}
