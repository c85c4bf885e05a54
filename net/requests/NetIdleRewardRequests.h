// The idle-reward requests the stage tab sends: the look, the claim, the quick-battle and advert packs, and the
// free daily reward. Their replies carry reward lists, then the three "…List" object deltas.
#pragma once

#include <cstdint>
#include <vector>

#include "records/NetInfoRecords.h"
#include "net/requests/NetDeltaReply.h"
#include "net/requests/NetRequest.h"

/// The four reward lists of the idle claim and its look, in reply order.
struct NetIdleRewardLists {
    std::vector<NetRewardInfo> commonRewardInfoList;
    std::vector<NetRewardInfo> selectRewardInfoList;
    std::vector<NetRewardInfo> rareRewardInfoList;
    std::vector<NetRewardInfo> stagnantRewardInfoList;

    template <class V>
    void RewardFields(V& v) {
        v.List("commonRewardInfoList", commonRewardInfoList);
        v.List("selectRewardInfoList", selectRewardInfoList);
        v.List("rareRewardInfoList", rareRewardInfoList);
        v.List("stagnantRewardInfoList", stagnantRewardInfoList);
    }
};

/// What a claim now would give, without claiming it.
class NetGetIdleRewardInfo : public NetRequest<NetGetIdleRewardInfo>, public NetIdleRewardLists {
public:
    static constexpr const char* Name = "getIdleRewardInfo";
    static constexpr const char* RoutePrefix = "data.idleRewardHandler.";

    int32_t resultCode = 0;

    /// Sends an empty body.
    void Send(Callback callback) { SendBody(std::move(callback)); }
    template <class V>
    void Fields(V& v) {
        RewardFields(v);
    }
};

/// Claims the idle rewards built up since the last claim (`advertiseBonus` 1 after a rewarded advert).
class NetReceiveIdleReward : public NetRequest<NetReceiveIdleReward>, public NetIdleRewardLists, public NetIdleDeltaReply {
public:
    static constexpr const char* Name = "receiveIdleReward";
    static constexpr const char* RoutePrefix = "data.idleRewardHandler.";

    int32_t resultCode = 0;

    /// Sends {"advertiseBonus"}.
    void Send(int32_t in_advertiseBonus, Callback callback) {
        SendBody(std::move(callback), {{"advertiseBonus", in_advertiseBonus}});
    }
    template <class V>
    void Fields(V& v) {
        RewardFields(v);
        DeltaFields(v);
    }
};

/// The shape of the three one-list claims: "rewardInfoList", then the deltas.
template <class Self>
class NetRewardListRequest : public NetRequest<Self>, public NetIdleDeltaReply {
public:
    static constexpr const char* RoutePrefix = "data.idleRewardHandler.";

    int32_t resultCode = 0;
    std::vector<NetRewardInfo> rewardInfoList;

    template <class V>
    void Fields(V& v) {
        v.List("rewardInfoList", rewardInfoList);
        DeltaFields(v);
    }
};

/// A quick-battle pack: `receiveCount` is today's count of packs + 1.
class NetReceiveIdleRewardPack : public NetRewardListRequest<NetReceiveIdleRewardPack> {
public:
    static constexpr const char* Name = "receiveIdleRewardPack";

    /// Sends {"receiveCount"}.
    void Send(int32_t in_receiveCount, Callback callback) {
        SendBody(std::move(callback), {{"receiveCount", in_receiveCount}});
    }
};

/// The day's advert pack.
class NetReceiveIdleRewardDailyPack : public NetRewardListRequest<NetReceiveIdleRewardDailyPack> {
public:
    static constexpr const char* Name = "receiveIdleRewardDailyPack";

    /// Sends an empty body.
    void Send(Callback callback) { SendBody(std::move(callback)); }
};

/// The free daily reward (the shop's free diamond); the facade's OnReceiveDailyFreeReward applies it.
class NetReceiveDailyFreeReward : public NetRewardListRequest<NetReceiveDailyFreeReward> {
public:
    static constexpr const char* Name = "receiveDailyFreeReward";

    /// Sends an empty body.
    void Send(Callback callback) { SendBody(std::move(callback)); }
};
