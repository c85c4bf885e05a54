// OnlineManager: the online facade through which the rest of the client talks to the game server.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/singleton/MonoSingleton.h"
#include "data/enums/GenderType.h"
#include "data/enums/GuildType.h"
#include "data/enums/JobType.h"
#include "data/enums/ResultCode.h"
#include "engine/routine/Routine.h"
#include "online/ServerState.h"

class IRandomSource;
class NetChangePlayerName;
class NetCreatePlayer;
class NetEnter;
class NetGetFreeGachaCount;
class NetGetFullPlayerData;
class NetListMyPlayers;
class NetListPlatformBindType;
class NetLoadPlayer;
class PushPacketProcessor;
struct NetChatInfo;
struct NetData;
struct NetGamePlayerInfo;
struct NetGuildData;
struct NetIntStringPairInfo;
struct NetPlayerOverviewData;
struct NetSanctionData;

/// The connection context: the account and the chosen game server.
struct NetContextData {
    int64_t MyUid = 0;
    int64_t UniqueDeviceIdentifier = 0;
    std::string MyPw;
    /// Written into the login token; always GUEST (5).
    uint32_t PlatformType = 5;
    std::string ServerHost;
    int32_t ServerPort = 0;
};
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

// The economy's request objects.
class NetBlessEquipment;
class NetBuyShopProduct;
class NetCountNewMails;
class NetGacha;
class NetGetNotifications;
class NetMixCostumeMultiple;
class NetReceiveAllMails;
class NetReceiveCouponReward;
class NetReceiveDailyFreeReward;
class NetReceiveMail;

/// One for the run; main thread only. Replies are applied to the player data store and the shared social state
/// before a caller's callback runs; a request object passed to a callback returns to its pool right after the call.
class OnlineManager : public MonoSingleton<OnlineManager> {
public:
    template <class T>
    using OnReceivePacket = std::function<void(T&)>;

    /// Texts the chain shows.
    static constexpr const char* ErrorTitle = "Error";
    static constexpr const char* UpdateRequiredMessage = "애플리케이션 업데이트가 필요합니다.";
    static constexpr const char* PlatformBindFailedMessage = "계정연동에 실패하였습니다.";
    static constexpr const char* GuildBannedMessage = "길드에서 강퇴되었습니다.";
    /// Shown on the title, with a retry, where the login chain stops: the connect failed, or a step of the login
    /// (enter, the player list, creation, loading, the snapshot) was refused or came back unreadable.
    static constexpr std::string_view ConnectFailedMessage = ServerState::FetchFailedMessage;
    static constexpr const char* LoginFailedMessage = "로그인에 실패했습니다.";
    /// Shown where the server refused an action record (the refusal is also posted to the web log).
    static constexpr const char* RecordRefusedMessage = "서버가 기록을 거부했습니다. 서버의 정보로 다시 불러옵니다.";
    /// The fixed "enter" and "createPlayer" values.
    static constexpr int32_t EnterVersion = 100;
    static constexpr int32_t EnterOsType = 2;
    static constexpr int32_t EnterStore = 12;
    static constexpr int32_t EnterPushAlarm = 1;
    static constexpr const char* NewPlayerName = "무명의용사";
    static constexpr int32_t PingValue = 10000;
    static constexpr float PingFirstWaitSeconds = 10.0f;
    static constexpr float PingIntervalSeconds = 300.0f;
    /// Name of the ping task on the task runner.
    static constexpr const char* PingTaskName = "SendPingLoop";
    /// Pushes of each kind dispatched per frame.
    static constexpr int32_t PushesPerFrame = 10;

    OnlineManager();
    ~OnlineManager() override;

    // The connection and login chain.

    /// The connect task: server-state document, checks, server choice, connection and "enter".
    engine::Routine ConnectServer();
    /// Fetches the server-state document into ServerStateData(); a failed fetch or a document that cannot be
    /// read gives the fallback document (service stopped with the connection-failure text).
    engine::Routine TryConnectCdnServer();
    /// True when the service is up; otherwise shows the document's message (the button quits).
    bool CheckServerState();
    /// Stores the server version and compares the client with "MinVersion"; an older client (or a document
    /// without usable versions) gets the update message (the button opens the store page).
    bool CheckClientMinVersion();
    /// `text` read as the document (tests and tools; TryConnectCdnServer uses it on the body it fetched).
    void SetServerState(std::string_view text);
    const ServerState& ServerStateData() const { return _serverState; }
    const NetInfo& SelectedServerInfo() const { return _selectedServerInfo; }
    const NetContextData& ContextData() const { return _netContextData; }
    /// Chooses the game server by the platform, makes the push dispatcher and starts a connect attempt; false
    /// (the connection-failure message shown) when the document lists no server for the platform.
    bool ChooseServerAndConnect();
    /// The connect callback handed to the server client.
    void OnConnectSever(bool result);
    /// "platform|pw|uid|udid" enciphered with the login-token key (Base64).
    static std::string CreateLoginToken(uint32_t platformType, std::string_view pw, int64_t uid, int64_t udid);
    void OnNetEnter(NetEnter& ev);
    void SendListMyPlayers();
    void OnListMyPlayers(NetListMyPlayers& ev);
    void SendLoadPlayer(int64_t myPid);
    void OnLoadPlayer(NetLoadPlayer& ev);
    /// Asks for the full player snapshot (after the kept action records went out again).
    void SendGetFullPlayerData();
    /// Applies a snapshot: the store takes every list, derives, then the follow-ups are sent.
    void OnGetFullPlayerData(NetGetFullPlayerData& ev);
    void OnDataRefreshGetFullPlayerData(NetGetFullPlayerData& ev);
    void SendFreeGachaCount();
    void OnReceiveFreeGachaCount(NetGetFreeGachaCount& ev);
    void SendListPlatFormBindType();
    void OnListPlatformBindType(NetListPlatformBindType& ev);
    /// The ping task: waits 10 s, then notifies "ping" every 300 s, for the rest of the run.
    engine::Routine SendPingLoop();
    /// Waits the connect time-out of one attempt.
    engine::Routine WaitForConnectTimeOut();
    /// Whether the ping task was started.
    bool IsPingLoopRunning() const;
    /// The push draining of one frame: up to 10 JSON pushes, then up to 10 binary pushes.
    void DrainPushes();
    /// The random source of the server choice (tests give a seeded one).
    void SetRandomSource(std::unique_ptr<IRandomSource> random);
    /// The store page the update message opens.
    void SetStorePageUrl(std::string url) { _storePageUrl = std::move(url); }
    bool IsOnline() const { return false; }
    int64_t GetLastPlayPid() const { return 0; }
    int64_t GetPlayerRegDate(int32_t) const { return 0; }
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
    /// Where the login chain stops: logs `why` and, while the title is current, has it show `message` with a
    /// retry (elsewhere the world driver's reconnect sequence owns the retrying).
    void FailLogin(std::string_view message, std::string_view why);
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

    // Economy wrappers and reply handlers: gacha, shop, free rewards, mail, coupons, costume mix and bless. The
    // wrappers take their request objects with Take(), so each goes back to the pool once after its handler, on
    // every path (a missing table row included); a caller's callback travels with its own request, so it
    // answers that request only.

    /// Claims the free daily reward (the shop's free diamond button).
    void SendFreeDiamond();
    /// Adds the reply's rewards as the free daily reward.
    void OnReceiveDailyFreeReward(NetReceiveDailyFreeReward& request);
    /// Reply of the draw after a rewarded advert: as a single draw, without taking the banner's cost.
    void OnReceiveTryAdSingleGacha(NetGacha& request);
    /// Reply of a single draw: the cost taken, the cards added and shown, deleted objects before updated ones.
    void OnReceiveTrySingleGacha(NetGacha& request);
    /// Reply of a multiple draw (and the result window's retry): updated objects before deleted ones.
    void OnReceiveTryMultipleGacha(NetGacha& request);
    /// Buys shop product `tableId`; the network cover closes when the reply arrives.
    void SendBuyShopProduct(int32_t tableId);
    /// Shows the product's rewards, applies the reply and tells the shop window.
    void OnReceiveBuyShopProduct(NetBuyShopProduct& request);
    /// Takes one mail's attachment; `callback` gets this request's reply, refusals included.
    void SendReceiveMail(int32_t mailType, int64_t serialCode, OnReceivePacket<NetReceiveMail> callback);
    void OnReceiveMail(NetReceiveMail& request, const OnReceivePacket<NetReceiveMail>& callback);
    /// Takes every open mail's attachment; `callback` gets this request's reply.
    void SendReceiveAllMails(OnReceivePacket<NetReceiveAllMails> callback);
    void OnReceiveAllMails(NetReceiveAllMails& request, const OnReceivePacket<NetReceiveAllMails>& callback);
    /// Asks how many mails are new; a count above 0 goes to the mail badge.
    void SendCountNewMails();
    void OnReceiveCountNewMails(NetCountNewMails& request);
    /// Asks for the server-side notification counters.
    void SendGetNotificiation();
    void OnReceiveGetNotifications(NetGetNotifications& request);
    /// Redeems the coupon code the player typed; the reward arrives as mail.
    void SendReceiveCouponReward(std::string_view coupon);
    void OnReceiveReceiveCouponReward(NetReceiveCouponReward& request);
    /// Mixes costumes in pairs of the twenty slots (0: empty); `callback` gets this request's result code.
    void SendMixCostumeMultiple(std::span<const int64_t, 20> serialCodes, OnReceivePacket<RESULT_CODE> callback);
    void OnReceiveMixCostume(NetMixCostumeMultiple& request, const OnReceivePacket<RESULT_CODE>& callback);
    /// Blesses the equipment entry `serialcode` with the scroll of item table id `itemIdx`.
    void SendBlessEquipment(int64_t serialcode, int32_t itemIdx);
    void OnReceiveBlessEquipment(NetBlessEquipment& request);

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

    // Push handlers (the push dispatcher calls them; absent records arrive as null).

    void OnPlayerEnter(const NetGamePlayerInfo* playerData);
    void OnPlayerLeave(int64_t pid, int64_t leaderPid);
    void OnPlayerMove(int64_t pid, int32_t oldPosition, int32_t newPosition, int32_t moveType);
    void OnPlayerUpdate(const NetGamePlayerInfo* playerData);
    void OnPlayerReady(int64_t pid, int32_t ready);
    void OnRaidPrepare(const std::vector<NetGamePlayerInfo>& playerInfoList, int64_t randomSeed, int32_t raidAttrIdx);
    void OnRaidRoomState(const std::vector<NetGamePlayerInfo>& playerInfoList, int32_t raidAttrIdx, int64_t leaderPid,
                         std::string_view title, std::string_view password);
    void OnRaidStart();
    void OnRaidClearReward(const std::vector<std::unique_ptr<NetData>>& insertedObjects,
                           const std::vector<std::unique_ptr<NetData>>& updatedObjects,
                           const std::vector<NetIntStringPairInfo>& updatedPlayerProperties);
    void OnRoomBan(int32_t resultCode);
    void OnRoomChat(int64_t pid, std::string_view message);
    void OnPasswordChange(std::string_view password);
    void OnChat(const NetChatInfo* chatInfo);
    void OnNotice(std::string_view name, std::string_view message);
    void OnFriendRequested(std::string_view name, int64_t pid);
    void OnFriendAccepted(std::string_view name, int64_t pid);
    void OnFriendRejected(std::string_view name, int64_t pid);
    void OnApplyResultFromGuild(const NetGuildData* guild, const NetPlayerOverviewData* playerOverview);
    void OnBanResultFromGuild(const NetGuildData* guild);
    /// The server's verdict on one uploaded action record: OK drops it from the kept records (and gives new
    /// bag entries their serial codes); a refusal is posted to the web log, shown, dropped from the kept records,
    /// and the connection is closed so that the reconnect reloads the server's state.
    void OnRecordResult(int32_t resultCode, int64_t thisSaveCount, int64_t serverSaveCount,
                        const std::vector<std::unique_ptr<NetData>>& insertedObjects);
    /// Asks for a new full snapshot.
    void OnDataRefresh();
    void OnPlatformBindFinish(int32_t resultCode, int32_t platformType);
    void OnSanctionInfo(const NetSanctionData* sanctionInfo);
    void OnCommand(std::span<const uint8_t> bytes);

protected:
    void OnUpdate() override;

private:
    /// After a player load: the kept action records go out again in order; the snapshot is asked for once the
    /// server has answered each of them.
    void ResendRecordsThenSnapshot();

    bool _isLogin = false;
    NetContextData _netContextData;
    float _connectingTimeOutSecond = 10.0f;
    std::unique_ptr<PushPacketProcessor> _pushPacketProcessor;
    ServerState _serverState;
    NetInfo _selectedServerInfo;
    bool _pingStarted = false;
    std::unique_ptr<IRandomSource> _random;
    std::string _storePageUrl = "market://details?id=com.game.client";
    /// Counts sends of the snapshot gate, so a reconnect's gate ignores an older one's answers.
    uint64_t _snapshotGate = 0;
};
