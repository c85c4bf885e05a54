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

void OnlineManager::LogOut() {
    // PENDING: NetManager::RemoveNetClient() once the facade owns the server client.
}

void OnlineManager::SendChangePlayerName(std::string_view name, OnReceivePacket<NetChangePlayerName> callback) {
    // PENDING: send "changePlayerName" with {name} through a pooled NetChangePlayerName and call `callback` with
    // the reply on every result (online facade issue).
    (void)name;
    (void)callback;
}
