// OnlineManager: the online facade through which the rest of the client talks to the game server.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/singleton/MonoSingleton.h"
#include "data/enums/GenderType.h"
#include "data/enums/JobType.h"
#include "data/enums/ResultCode.h"
#include "engine/routine/Routine.h"

class NetChangePlayerName;
class NetEnterChatChannel;
class NetGetGuildData;
class SystemEnvironment;

// The economy's request objects.
class NetBlessEquipment;
class NetBuyShopProduct;
class NetCountNewMails;
class NetGacha;
class NetGetFreeGachaCount;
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

    // Economy wrappers and reply handlers: gacha, shop, free rewards, mail, coupons, costume mix and bless. The
    // wrappers take their request objects with Take(), so each goes back to the pool once after its handler, on
    // every path (a missing table row included); a caller's callback travels with its own request, so it
    // answers that request only.

    /// Asks for the free draws left per gacha banner (after every applied snapshot).
    void SendFreeGachaCount();
    /// Replaces or appends the store's free-draw count of every banner in the reply.
    void OnReceiveFreeGachaCount(NetGetFreeGachaCount& request);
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

private:
    bool _isLogin = false;
};
