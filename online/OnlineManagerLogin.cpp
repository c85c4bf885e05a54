// OnlineManager's road to a logged-in player: server-state document, server choice, connect, "enter", player
// selection, the kept action records, the snapshot and its follow-ups, the ping, the per-frame push draining.
#include <random>
#include <string>

#include "core/coroutine/CoroutineManager.h"
#include "core/environment/SystemEnvironment.h"
#include "core/log/LogManager.h"
#include "core/save/ES3Util.h"
#include "engine/base/Log.h"
#include "engine/loop/Application.h"
#include "engine/web/WebRequest.h"
#include "net/NetManager.h"
#include "net/client/Crypt.h"
#include "online/OnlineManager.h"
#include "online/OnlineNotices.h"
#include "online/PushPacketProcessor.h"
#include "net/requests/NetCreatePlayer.h"
#include "net/requests/NetEnter.h"
#include "net/requests/NetGetFreeGachaCount.h"
#include "net/requests/NetGetFullPlayerData.h"
#include "net/requests/NetListMyPlayers.h"
#include "net/requests/NetListPlatformBindType.h"
#include "net/requests/NetLoadPlayer.h"
#include "net/requests/NetPing.h"
#include "player/store/PlayerTypes.h"
#include "player/UserManager.h"
#include "player/record/GameRecorder.h"
#include "world/math/RandomSource.h"

namespace {
/// Why a step of the chain got no usable answer: the client's own failure, else the server's result code.
template <class Request>
std::string ReplyFailure(const Request& ev) {
    // The result code is read only when the request itself did not fail. A server answer with code
    // 7 becomes "result 7".
    return ev.Failed() ? ev.netError : "result " + std::to_string(ev.resultCode);
}
} // namespace

// Seeds the generator from the system's random device, so the server choice is not the same
// sequence on each run.
OnlineManager::OnlineManager() : _random(std::make_unique<SeededRandomSource>(std::random_device{}())) {}
// Defined here because destroying an object through unique_ptr needs its complete type, and this
// file includes the headers for them.
OnlineManager::~OnlineManager() = default;

// A null source is ignored and the present one kept. ChooseServerAndConnect uses _random without
// testing it and relies on this.
void OnlineManager::SetRandomSource(std::unique_ptr<IRandomSource> random) {
    if (random) _random = std::move(random);
}

// ---- Server-state document ----

void OnlineManager::SetServerState(std::string_view text) {
    // Text that cannot be decoded replaces the state with the fallback instead of keeping the
    // former one, so the checks that follow never run on an outdated document.
    engine::Result<ServerState> decoded = ServerState::Decode(text);
    if (decoded) {
        _serverState = std::move(*decoded);
        return;
    }
    engine::Log::Error("OnlineManager: " + decoded.Error());
    _serverState = ServerState::Fallback();
}

// Fetches the document and leaves _serverState set on each path: decoded, or the fallback after a
// failed fetch or unreadable text. No error is returned; ConnectServer learns the outcome from the
// state checks.
engine::Routine OnlineManager::TryConnectCdnServer() {
    const SystemEnvironment* environment = SystemEnvironmentData;
    // Without an environment object the built-in default address is used, so the fetch can still
    // be tried.
    const std::string base = environment ? environment->CDNServerURL() : std::string(SystemEnvironment::DefaultCDNServerURL);
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(base + std::string(ServerState::DocumentPath));
    request->SetTimeoutSeconds(_connectingTimeOutSecond);
    // Caps the reply at 1,048,576 bytes (2 to the 20th), far more than a short state document
    // needs.
    request->SetMaxReplyBytes(1u << 20);
    co_await engine::WaitAsync(request->Send());
    if (request->Result() != engine::WebResult::Success) {
        engine::Log::Error("OnlineManager: the server state could not be fetched: " + request->Error());
        _serverState = ServerState::Fallback();
        co_return;
    }
    SetServerState(request->ResponseText());
}

// State 0 is the one value that lets the chain go on. Any other shows the document's own message,
// with a callback that quits the application.
bool OnlineManager::CheckServerState() {
    if (_serverState.State == 0) return true;
    OnlineNotices::Get().SetMessage(_serverState.AosMessage, ErrorTitle, [] {
        // The callback runs later than this function, so it asks again whether an application
        // still exists.
        if (engine::Application::HasCurrent()) engine::Application::Current().Quit();
    });
    return false;
}

// Passes only when the server version parses, an environment exists, the document gives a minimum
// version and the client is not older than it. A missing MinVersion, for example, leaves "older"
// empty, and the player gets the update message just as an outdated client would.
bool OnlineManager::CheckClientMinVersion() {
    const engine::Result<SystemEnvironment::VersionInfo> server = SystemEnvironment::VersionInfo::Parse(_serverState.Version);
    // Recorded before the comparison, so the server's version is known to the environment even
    // when the check then fails.
    if (server && SystemEnvironmentData) SystemEnvironmentData->ServerVersionInfo = *server;
    std::optional<bool> older;
    if (SystemEnvironmentData && _serverState.MinVersion) older = SystemEnvironmentData->CheckClientMinVersion(*_serverState.MinVersion);
    if (server && older && !*older) return true;
    // Older, or no version to compare with: either way the client cannot go on, and the player is told so.
    OnlineNotices::Get().SetMessage(UpdateRequiredMessage, ErrorTitle,
                                    [url = _storePageUrl] { OnlineNotices::Get().OpenUrl(url); });
    return false;
}

// ---- Connect ----

engine::Routine OnlineManager::ConnectServer() {
    // Taken before the wait and tested after it, because the manager can be destroyed while the
    // document is being fetched. The reply callbacks in this file use the same handle for the same
    // reason.
    engine::Ref<OnlineManager> self(this);
    co_await TryConnectCdnServer();
    if (!self) co_return;
    // The version is looked at only when the server state allows play, so the player gets one
    // message at most.
    if (!CheckServerState() || !CheckClientMinVersion()) co_return;
    ChooseServerAndConnect();
}

bool OnlineManager::ChooseServerAndConnect() {
    // iOS takes the iOS list; every other platform (editor, Android, unknown) the Android list.
    const std::optional<std::vector<NetInfo>>& list =
        OnlineNotices::Get().IsIosDevice() ? _serverState.IosInfos : _serverState.AosInfos;
    // A missing list and an empty one end the same way. Stopping here also keeps the random pick
    // below from running on an empty range.
    if (!list || list->empty()) {
        engine::Log::Error("OnlineManager: the server state lists no game server for this platform");
        OnlineNotices::Get().SetMessage(ServerState::FetchFailedMessage, ErrorTitle, [] {
            if (engine::Application::HasCurrent()) engine::Application::Current().Quit();
        });
        return false;
    }
    // The upper bound must be exclusive: with 3 servers the index has to be 0, 1 or 2, since it is
    // used directly as a position in the list.
    const int32_t index = _random->Range(0, static_cast<int32_t>(list->size()));
    _selectedServerInfo = (*list)[static_cast<size_t>(index)];
    // Each connect gets a new processor in place of the former one, and it exists before the
    // connection attempt starts. DrainPushes does nothing until the first one is made.
    _pushPacketProcessor = std::make_unique<PushPacketProcessor>(*this);
    SetOnlineState();
    return true;
}

// Rebuilds the connection data from the chosen server and the saved account, then starts the
// attempt. It returns before the outcome is known; OnConnectSever receives that.
void OnlineManager::SetOnlineState() {
    _netContextData.ServerHost = _selectedServerInfo.Host;
    _netContextData.ServerPort = _selectedServerInfo.Port;
    _netContextData.MyUid = UserManager::GetSavedUid();
    _netContextData.UniqueDeviceIdentifier = UserManager::GetSavedUdid();
    _netContextData.MyPw = UserManager::GetSavedPw();
    _netContextData.PlatformType = 5;
    // Records made from now on wait behind the kept ones until the player is loaded again.
    GameRecorder::HoldRecords();
    NetManager& net = NetManager::Instance();
    // On a reconnect the former client is removed before the new attempt begins.
    net.RemoveNetClient();
    engine::Ref<OnlineManager> self(this);
    net.ConnectToServer(_netContextData.ServerHost, _netContextData.ServerPort, [self](bool result) {
        if (self) self->OnConnectSever(result);
    });
    CoroutineManager::Instance().StartRoutine(WaitForConnectTimeOut());
}

engine::Routine OnlineManager::WaitForConnectTimeOut() {
    // The server client fails an attempt that does not complete in its own bounds; this wait only marks the
    // facade's view of one attempt.
    co_await CoroutineManager::Waitforseconds(_connectingTimeOutSecond);
}

// An account id of 0 means this device has no account to enter with, so the title's platform
// binding takes over. Any other id goes straight to "enter".
void OnlineManager::OnConnectSever(bool result) {
    if (!result) {
        FailLogin(ConnectFailedMessage, "the connection to " + _netContextData.ServerHost + ":" +
                                            std::to_string(_netContextData.ServerPort) + " failed");
        return;
    }
    if (_netContextData.MyUid != 0) {
        SendEnter();
        return;
    }
    OnlineNotices::Get().TitleBindPlatform();
}

// Changes only the connection data that SendEnter builds its token from. The player store takes an
// identity later, when OnNetEnter accepts the server's answer.
void OnlineManager::SetContextId(int64_t uid, std::string_view pw) {
    _netContextData.MyUid = uid;
    _netContextData.MyPw = std::string(pw);
}

// Joins the four fields with "|" and encrypts the result. Platform 5, password "pw" and id 42 in
// both id places give "5|pw|42|42" before encryption. The receiver depends on the field order.
std::string OnlineManager::CreateLoginToken(uint32_t platformType, std::string_view pw, int64_t uid, int64_t udid) {
    const std::string text = std::to_string(platformType) + "|" + std::string(pw) + "|" + std::to_string(uid) + "|" +
                             std::to_string(udid);
    return Crypt::EncryptAES(text);
}

// ---- Login ----

void OnlineManager::SendEnter() {
    std::string token;
    // An exception while the token is built is logged here and turns into false, so the login
    // stops with a message and no request goes out with an empty token.
    const bool made = engine::Log::Guarded(
        [&] {
            // The fourth field carries the account id again; the stored device id is not part of the token.
            token = CreateLoginToken(_netContextData.PlatformType, _netContextData.MyPw, _netContextData.MyUid,
                                     _netContextData.MyUid);
        },
        [](std::string_view what) { engine::Log::Error("OnlineManager: no login token: " + std::string(what)); });
    if (!made) {
        FailLogin(LoginFailedMessage, "no login token");
        return;
    }
    engine::Ref<OnlineManager> self(this);
    NetEnter::Take()->Send(EnterVersion, token, EnterOsType, EnterStore, EnterPushAlarm, [self](NetEnter& ev) {
        if (self) self->OnNetEnter(ev);
    });
}

// Accepts the account only after two checks, the result code and a usable identity. Then it fills
// the player store and the connection data, and only after that moves on to loading a player.
void OnlineManager::OnNetEnter(NetEnter& ev) {
    if (!IsOk(ev.resultCode)) {
        FailLogin(LoginFailedMessage, "enter refused (" + ReplyFailure(ev) + ")");
        return;
    }
    if (!UserManager::IsIssuedIdentity(ev.uid, ev.pw)) {
        // An "OK" that names no account must not overwrite the one the device has: the chain stops as for a
        // refused enter, and the stored account is tried again on the next connect.
        engine::Log::Error("OnlineManager: the enter reply names no usable account (uid " + std::to_string(ev.uid) +
                           (ev.pw.empty() ? ", no password" : "") + "); the stored account is kept");
        FailLogin(LoginFailedMessage, "enter named no account");
        return;
    }
    UserManager& store = UserManager::Instance();
    store.SetUid(ev.uid);
    store.SetPw(ev.pw);
    store.SetServerTime(ev.serverDate);
    store.SetLastLoginTime(ev.lastLoginDate);
    store.SetLastUdid(ev.lastUdid);
    store.SetLastPid(ev.lastPid);
    store.SetUserType(ev.userType);
    // Kept equal to the store, because the server may answer with another identity than the one
    // sent.
    _netContextData.MyUid = ev.uid;
    _netContextData.MyPw = ev.pw;
    // On the title scene the title decides when to load the player. Elsewhere, as on a reconnect
    // during play, loading starts at once.
    if (OnlineNotices::Get().IsTitleScene()) OnlineNotices::Get().TitleLoadPlayer();
    else LoadPlayer();
}

namespace {
/// The stored last player id; a device that never stored one (no "enter" answered yet) has none.
int64_t SavedLastPid() {
    if (!ES3Util::IsContainsConfigKey("last_pid")) return 0;
    return UserManager::GetSavedLastPid();
}
} // namespace

// Picks the next step from the saved last player id: nonzero loads that player directly, 0 asks
// for the account's list. The id sent is the store's LastPid, which OnNetEnter has set from the
// reply.
void OnlineManager::LoadPlayer() {
    if (SavedLastPid() != 0) SendLoadPlayer(UserManager::Instance().LastPid);
    else SendListMyPlayers();
    // Never stopped: a reconnect runs this again and must not start a second ping.
    if (!_pingStarted) {
        _pingStarted = true;
        CoroutineManager::Instance().Play(PingTaskName, SendPingLoop(), true);
    }
}

// Tells that the loop was started. That equals running, because SendPingLoop has no exit of its
// own.
bool OnlineManager::IsPingLoopRunning() const { return _pingStarted; }

void OnlineManager::SendListMyPlayers() {
    engine::Ref<OnlineManager> self(this);
    NetListMyPlayers::Take()->Send([self](NetListMyPlayers& ev) {
        if (self) self->OnListMyPlayers(ev);
    });
}

void OnlineManager::OnListMyPlayers(NetListMyPlayers& ev) {
    if (!IsOk(ev.resultCode)) {
        engine::Log::Info("PACKET ERR");
        FailLogin(LoginFailedMessage, "listMyPlayers refused (" + ReplyFailure(ev) + ")");
        return;
    }
    // The first player of the list is taken without asking. An empty list is no failure: it means
    // a new account, which leads to character creation.
    if (!ev.playerList.empty()) {
        SendLoadPlayer(ev.playerList.front().pid);
        return;
    }
    engine::Ref<OnlineManager> self(this);
    OnlineNotices::Get().OpenCreateCharacterPopup([self](JOB_TYPE job, GENDER_TYPE gender) {
        if (self) self->SendCreatePlayer(job, gender);
    });
}

void OnlineManager::SendCreatePlayer(JOB_TYPE jobType, GENDER_TYPE genderType) {
    engine::Ref<OnlineManager> self(this);
    NetCreatePlayer::Take()->Send(NewPlayerName, static_cast<int32_t>(jobType), static_cast<int32_t>(genderType), 2, 3, 5,
                                  [self](NetCreatePlayer& ev) {
                                      if (!self) return;
                                      if (IsOk(ev.resultCode)) {
                                          // A new character joins the same path as an existing
                                          // one, so records and snapshot are handled alike for
                                          // both.
                                          self->SendLoadPlayer(ev.player.pid);
                                          return;
                                      }
                                      engine::Log::Info("PACKET ERR");
                                      self->FailLogin(LoginFailedMessage,
                                                      "createPlayer refused (" + ReplyFailure(ev) + ")");
                                  });
}

void OnlineManager::SendLoadPlayer(int64_t myPid) {
    // Set before the request goes out, because ResendRecordsThenSnapshot reads Pid from the store
    // once the reply arrives.
    UserManager::Instance().SetPid(myPid);
    engine::Ref<OnlineManager> self(this);
    NetLoadPlayer::Take()->Send(myPid, UserManager::GetSavedUdid(), [self](NetLoadPlayer& ev) {
        if (self) self->OnLoadPlayer(ev);
    });
}

void OnlineManager::OnLoadPlayer(NetLoadPlayer& ev) {
    if (!IsOk(ev.resultCode)) {
        engine::Log::Info("PACKET ERR");
        FailLogin(LoginFailedMessage, "loadPlayer refused (" + ReplyFailure(ev) + ")");
        return;
    }
    // The snapshot is not requested directly from here; the kept records have to go first.
    ResendRecordsThenSnapshot();
}

void OnlineManager::ResendRecordsThenSnapshot() {
    // The snapshot replaces the player's state wholesale: records the server has not taken yet go first, and the
    // snapshot is asked for only once the server answered each, so it holds what they did.
    const uint64_t gate = ++_snapshotGate;
    engine::Ref<OnlineManager> self(this);
    GameRecorder::ResendPendingRecords(UserManager::Instance().Pid, [self, gate] {
        // Only the latest run may ask for the snapshot. If a reconnect raises the gate from 1 to 2
        // while the first resend is still open, the first callback compares 2 with its own 1 and
        // does nothing.
        if (self && self->_snapshotGate == gate) self->SendGetFullPlayerData();
    });
}

// ---- Snapshot ----

void OnlineManager::SendGetFullPlayerData() {
    engine::Ref<OnlineManager> self(this);
    NetGetFullPlayerData::Take()->Send([self](NetGetFullPlayerData& ev) {
        if (self) self->OnGetFullPlayerData(ev);
    });
}

// Serves both the login and a later refresh. Applying the snapshot comes first, because the
// follow-up requests and the title's completion build on a loaded player.
void OnlineManager::OnGetFullPlayerData(NetGetFullPlayerData& ev) {
    if (!IsOk(ev.resultCode)) {
        engine::Log::Info("PACKET ERR");
        FailLogin(LoginFailedMessage, "getFullPlayerData refused (" + ReplyFailure(ev) + ")");
        return;
    }
    // The reply's data is moved, not copied, so the player data in ev must not be read after this
    // line. The cast picks the base part that holds it.
    UserManager::Instance().ApplySnapshot(std::move(static_cast<NetFullPlayerData&>(ev)));
    // Tested before the flag is set, so a later refresh does not log another login.
    if (!_isLogin) engine::Log::Info("online: logged in, player " + std::to_string(UserManager::Instance().Pid) + " loaded");
    _isLogin = true;
    SendFreeGachaCount();
    SendListPlatFormBindType();
    if (OnlineNotices::Get().IsTitleScene()) OnlineNotices::Get().TitleComplete();
}

void OnlineManager::OnDataRefresh() {
    engine::Ref<OnlineManager> self(this);
    NetGetFullPlayerData::Take()->Send([self](NetGetFullPlayerData& ev) {
        if (self) self->OnDataRefreshGetFullPlayerData(ev);
    });
}

void OnlineManager::OnDataRefreshGetFullPlayerData(NetGetFullPlayerData& ev) {
    // A refused refresh is no login failure: the player keeps playing on the state they have.
    if (IsOk(ev.resultCode)) OnGetFullPlayerData(ev);
    else engine::Log::Info("PACKET ERR");
    // Runs after a refused refresh too, and then draws the header from the unchanged state.
    OnlineNotices::Get().RefreshLobbyHeader();
}

void OnlineManager::SendFreeGachaCount() {
    engine::Ref<OnlineManager> self(this);
    NetGetFreeGachaCount::Take()->Send([self](NetGetFreeGachaCount& ev) {
        if (self) self->OnReceiveFreeGachaCount(ev);
    });
}

void OnlineManager::OnReceiveFreeGachaCount(NetGetFreeGachaCount& ev) {
    // Sets the count for the entries the reply names and leaves others as they were; an empty list
    // changes nothing.
    for (const NetIntPairInfo& pair : ev.freeGachaCountList)
        UserManager::Instance().SetFreeGacha(FreeGachaCount{pair.first, pair.second});
}

void OnlineManager::SendListPlatFormBindType() {
    engine::Ref<OnlineManager> self(this);
    NetListPlatformBindType::Take()->Send([self](NetListPlatformBindType& ev) {
        if (self) self->OnListPlatformBindType(ev);
    });
}

void OnlineManager::OnListPlatformBindType(NetListPlatformBindType& ev) {
    // A refused request keeps the platform list already in the store.
    if (IsOk(ev.resultCode)) UserManager::Instance().SetBindedPlatforms(ev.platformTypeList);
}

// ---- Ping and pushes ----

engine::Routine OnlineManager::SendPingLoop() {
    // The first wait has its own length, separate from the interval between pings.
    co_await CoroutineManager::Waitforseconds(PingFirstWaitSeconds);
    for (;;) {
        // Sent without a callback, so a lost or refused ping has no effect in this loop and the
        // next one follows on schedule.
        NetPing::Take()->Send(PingValue);
        co_await CoroutineManager::Waitforseconds(PingIntervalSeconds);
    }
}

void OnlineManager::DrainPushes() {
    if (!_pushPacketProcessor) return;
    // Each of the two loops has its own limit, so one frame handles at most twice PushesPerFrame
    // packets and a burst is spread over several frames. A false return ends a loop early. The
    // pointer is tested again on each turn because handling a packet can lead to a new connect,
    // which replaces the processor.
    for (int32_t i = 0; i < PushesPerFrame && _pushPacketProcessor && _pushPacketProcessor->ExecutePacket(); ++i) {}
    for (int32_t i = 0; i < PushesPerFrame && _pushPacketProcessor && _pushPacketProcessor->ExecutePlainPacket(); ++i) {}
}

void OnlineManager::OnUpdate() { DrainPushes(); }

// The common end of a stopped login. The detailed reason goes to the log alone; the player sees
// just the general message, and only on the title scene. It does not retry or close the
// connection, so a caller has to return right after it.
void OnlineManager::FailLogin(std::string_view message, std::string_view why) {
    engine::Log::Error("OnlineManager: login stopped: " + std::string(why));
    if (OnlineNotices::Get().IsTitleScene()) OnlineNotices::Get().TitleLoginFailed(message);
}

void OnlineManager::LogOut() {
    // With no NetManager there is no connection to drop. The saved account is not touched here, so
    // a later connect can enter with it again.
    if (!NetManager::IsNull()) NetManager::Instance().RemoveNetClient();
}
