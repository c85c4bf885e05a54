// The mailbox, coupon, lost-reward and notification requests.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "records/NetInfoRecords.h"
#include "records/NetObjectDelta.h"
#include "records/NetSocialData.h"
#include "net/requests/NetDeltaReply.h"
#include "net/requests/NetRequest.h"

/// Takes one mail's attachment; the reply echoes which mail was taken.
class NetReceiveMail : public NetRequest<NetReceiveMail> {
public:
    static constexpr const char* Name = "receiveMail";
    static constexpr const char* RoutePrefix = "data.mailboxHandler.";

    int32_t resultCode = 0;
    NetDataList insertedObjects;
    NetDataList updatedObjects;
    std::vector<NetIntStringPairInfo> updatedPlayerProperties;
    int32_t mailTarget = 0;
    int64_t mailboxSerialCode = 0;

    /// Sends {"mailTarget", "mailboxSerialCode"}: the mail's `target` and `serial_code`.
    void Send(int32_t in_mailTarget, int64_t in_mailboxSerialCode, Callback callback) {
        SendBody(std::move(callback), {{"mailTarget", in_mailTarget}, {"mailboxSerialCode", in_mailboxSerialCode}});
    }
    template <class V>
    void Fields(V& v) {
        NetStrictDelta(v, "insertedObjects", insertedObjects);
        NetStrictDelta(v, "updatedObjects", updatedObjects);
        v.Properties("updatedPlayerProperties", updatedPlayerProperties);
        v.Int32("mailTarget", mailTarget);
        v.Int64("mailboxSerialCode", mailboxSerialCode);
    }
};

/// Takes every open mail's attachment; the serial codes of the personal and collective mails taken come back.
class NetReceiveAllMails : public NetRequest<NetReceiveAllMails> {
public:
    static constexpr const char* Name = "receiveAllMails";
    static constexpr const char* RoutePrefix = "data.mailboxHandler.";

    int32_t resultCode = 0;
    NetDataList insertedObjects;
    NetDataList updatedObjects;
    std::vector<NetIntStringPairInfo> updatedPlayerProperties;
    std::vector<int64_t> receivedMailSerialCodeList;
    std::vector<int64_t> receivedCollectiveMailSerialCodeList;

    /// Sends an empty body.
    void Send(Callback callback) { SendBody(std::move(callback)); }
    template <class V>
    void Fields(V& v) {
        NetStrictDelta(v, "insertedObjects", insertedObjects);
        NetStrictDelta(v, "updatedObjects", updatedObjects);
        v.Properties("updatedPlayerProperties", updatedPlayerProperties);
        v.Int64List("receivedMailSerialCodeList", receivedMailSerialCodeList);
        v.Int64List("receivedCollectiveMailSerialCodeList", receivedCollectiveMailSerialCodeList);
    }
};

/// How many mails arrived since the mailbox was last listed.
class NetCountNewMails : public NetRequest<NetCountNewMails> {
public:
    static constexpr const char* Name = "countNewMails";
    static constexpr const char* RoutePrefix = "data.mailboxHandler.";

    int32_t resultCode = 0;
    int32_t count = 0;

    /// Sends an empty body.
    void Send(Callback callback) { SendBody(std::move(callback)); }
    template <class V>
    void Fields(V& v) {
        v.Int32("count", count);
    }
};

/// The shape of the members whose reply is the result code alone.
template <class Self>
class NetResultOnlyRequest : public NetRequest<Self> {
public:
    int32_t resultCode = 0;

    template <class V>
    void Fields(V&) {}
};

/// Redeems a coupon code; its rewards arrive as mails.
class NetReceiveCouponReward : public NetResultOnlyRequest<NetReceiveCouponReward> {
public:
    static constexpr const char* Name = "receiveCouponReward";
    static constexpr const char* RoutePrefix = "data.couponRewardHandler.";

    /// Sends {"couponCode"}: the text the player typed.
    void Send(std::string_view in_couponCode, Callback callback) {
        SendBody(std::move(callback), {{"couponCode", in_couponCode}});
    }
};

/// The nine values that name a lost reward: the reward, then the entry attributes a bag entry carries.
struct NetLostReward {
    int32_t rewardType = 0;
    int32_t rewardAttrIdx = 0;
    int32_t rewardAmount = 0;
    int32_t level = 0;
    int32_t option_idx_0 = 0;
    int32_t option_idx_1 = 0;
    int32_t option_idx_2 = 0;
    int32_t option_idx_3 = 0;
    int32_t tradeable = 0;
};

/// The shape of the two recovery requests: the nine values in their order as the body.
template <class Self>
class NetLostRewardRequest : public NetRequest<Self> {
public:
    static constexpr const char* RoutePrefix = "data.inventoryHandler.";

    int32_t resultCode = 0;

    /// Sends {"rewardType", "rewardAttrIdx", "rewardAmount", "level", "option_idx_0" … "option_idx_3", "tradeable"}.
    void Send(const NetLostReward& in_reward, typename NetRequest<Self>::Callback callback) {
        const NetLostReward& r = in_reward;
        this->SendBody(std::move(callback),
                       {{"rewardType", r.rewardType}, {"rewardAttrIdx", r.rewardAttrIdx},
                        {"rewardAmount", r.rewardAmount}, {"level", r.level}, {"option_idx_0", r.option_idx_0},
                        {"option_idx_1", r.option_idx_1}, {"option_idx_2", r.option_idx_2},
                        {"option_idx_3", r.option_idx_3}, {"tradeable", r.tradeable}});
    }
};

/// Recovers a lost reward; the entries come as the three "…List" deltas.
class NetRecoverLostReward : public NetLostRewardRequest<NetRecoverLostReward>, public NetIdleDeltaReply {
public:
    static constexpr const char* Name = "recoverLostReward";

    template <class V>
    void Fields(V& v) {
        DeltaFields(v);
    }
};

/// Recovers a lost reward by hand; the server answers the result code and pushes a new snapshot.
class NetRecoverLostRewardManually : public NetLostRewardRequest<NetRecoverLostRewardManually> {
public:
    static constexpr const char* Name = "recoverLostRewardManually";

    template <class V>
    void Fields(V&) {}
};

/// The server-side notification counters (guest book, like) above 0.
class NetGetNotifications : public NetRequest<NetGetNotifications> {
public:
    static constexpr const char* Name = "getNotifications";
    static constexpr const char* RoutePrefix = "data.playerHandler.";

    int32_t resultCode = 0;
    std::vector<NetNotificationData> notificationList;

    /// Sends an empty body.
    void Send(Callback callback) { SendBody(std::move(callback)); }
    template <class V>
    void Fields(V& v) {
        v.List("notificationList", notificationList);
    }
};

/// Clears one notification counter (`type`: GUEST_BOOK 1, LIKE 2).
class NetRemoveNotification : public NetResultOnlyRequest<NetRemoveNotification> {
public:
    static constexpr const char* Name = "removeNotification";
    static constexpr const char* RoutePrefix = "data.playerHandler.";

    /// Sends {"type"}.
    void Send(int32_t in_type, Callback callback) { SendBody(std::move(callback), {{"type", in_type}}); }
};
