// PushPacketProcessor: one row per push name: the payload keys read, in order, and the handler called.
#include "online/PushPacketProcessor.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "net/NetManager.h"
#include "net/NetPacket.h"
#include "records/NetDataJson.h"
#include "records/NetInfoRecords.h"
#include "records/NetObjectDelta.h"
#include "records/NetSocialData.h"
#include "online/OnlineManager.h"

namespace {

/// Payload reading: integers by their text form (absent: 0), texts (absent: ""), records (absent: none).
struct Payload {
    NetValue push;

    int32_t I32(std::string_view key) const { return NetManager::GetInt32Value(push, key); }
    int64_t I64(std::string_view key) const { return NetManager::GetInt64Value(push, key); }
    std::string Text(std::string_view key) const { return NetManager::GetStringValue(push, key); }
    template <class R>
    std::optional<R> Record(std::string_view key) const {
        const NetValue value = push[key];
        if (!value.Exists() || value.IsNull()) return std::nullopt;
        R record{};
        if (!DecodeNetRecord(value, record)) throw std::invalid_argument(std::string(key) + " holds no record");
        return record;
    }
    template <class R>
    std::vector<R> List(std::string_view key) const {
        std::vector<R> list;
        DecodeNetRecordList(push, key, list);
        return list;
    }
    NetDataList Objects(std::string_view key) const {
        NetDataList list;
        DecodeObjectDeltaList(push, key, list);
        return list;
    }
};

template <class R>
const R* Ptr(const std::optional<R>& record) {
    return record ? &*record : nullptr;
}

using Handler = void (*)(OnlineManager& online, const Payload& p);

struct Row {
    std::string_view name;
    Handler handler;
};

using O = OnlineManager;
constexpr Row kPushes[] = {
    {"playerEnter", [](O& o, const Payload& p) { o.OnPlayerEnter(Ptr(p.Record<NetGamePlayerInfo>("playerData"))); }},
    {"playerLeave", [](O& o, const Payload& p) { o.OnPlayerLeave(p.I64("pid"), p.I64("leaderPid")); }},
    {"playerMove",
     [](O& o, const Payload& p) {
         o.OnPlayerMove(p.I64("pid"), p.I32("oldPosition"), p.I32("newPosition"), p.I32("moveType"));
     }},
    {"playerUpdate", [](O& o, const Payload& p) { o.OnPlayerUpdate(Ptr(p.Record<NetGamePlayerInfo>("playerData"))); }},
    {"playerReady", [](O& o, const Payload& p) { o.OnPlayerReady(p.I64("pid"), p.I32("ready")); }},
    {"raidPrepare",
     [](O& o, const Payload& p) {
         const auto list = p.List<NetGamePlayerInfo>("playerInfoList");
         o.OnRaidPrepare(list, p.I64("randomSeed"), p.I32("raidAttrIdx"));
     }},
    {"raidRoomState",
     [](O& o, const Payload& p) {
         const auto list = p.List<NetGamePlayerInfo>("playerInfoList");
         o.OnRaidRoomState(list, p.I32("raidAttrIdx"), p.I64("leaderPid"), p.Text("title"), p.Text("password"));
     }},
    {"raidStart", [](O& o, const Payload&) { o.OnRaidStart(); }},
    {"raidClearReward",
     [](O& o, const Payload& p) {
         const NetDataList inserted = p.Objects("insertedObjects");
         const NetDataList updated = p.Objects("updatedObjects");
         const auto properties = p.List<NetIntStringPairInfo>("updatedPlayerProperties");
         o.OnRaidClearReward(inserted, updated, properties);
     }},
    {"roomBan", [](O& o, const Payload& p) { o.OnRoomBan(p.I32("resultCode")); }},
    {"roomChat", [](O& o, const Payload& p) { o.OnRoomChat(p.I64("pid"), p.Text("message")); }},
    {"passwordChange", [](O& o, const Payload& p) { o.OnPasswordChange(p.Text("password")); }},
    {"chat", [](O& o, const Payload& p) { o.OnChat(Ptr(p.Record<NetChatInfo>("chatInfo"))); }},
    {"notice", [](O& o, const Payload& p) { o.OnNotice(p.Text("name"), p.Text("message")); }},
    {"friendRequested", [](O& o, const Payload& p) { o.OnFriendRequested(p.Text("name"), p.I64("pid")); }},
    {"friendAccepted", [](O& o, const Payload& p) { o.OnFriendAccepted(p.Text("name"), p.I64("pid")); }},
    {"friendRejected", [](O& o, const Payload& p) { o.OnFriendRejected(p.Text("name"), p.I64("pid")); }},
    {"applyResultFromGuild",
     [](O& o, const Payload& p) {
         const auto guild = p.Record<NetGuildData>("guild");
         const auto overview = p.Record<NetPlayerOverviewData>("playerOverview");
         o.OnApplyResultFromGuild(Ptr(guild), Ptr(overview));
     }},
    {"banResultFromGuild", [](O& o, const Payload& p) { o.OnBanResultFromGuild(Ptr(p.Record<NetGuildData>("guild"))); }},
    {"recordResult",
     [](O& o, const Payload& p) {
         const NetDataList inserted = p.Objects("insertedObjects");
         o.OnRecordResult(p.I32("resultCode"), p.I64("thisSaveCount"), p.I64("serverSaveCount"), inserted);
     }},
    {"dataRefresh", [](O& o, const Payload&) { o.OnDataRefresh(); }},
    {"platformBindFinish",
     [](O& o, const Payload& p) { o.OnPlatformBindFinish(p.I32("resultCode"), p.I32("platformType")); }},
    {"sanctionInfo", [](O& o, const Payload& p) { o.OnSanctionInfo(Ptr(p.Record<NetSanctionData>("sanctionInfo"))); }},
};

static_assert(std::size(kPushes) == 23, "one row per push");

} // namespace

bool PushPacketProcessor::Dispatch(const NET_PACKET& packet) {
    for (const Row& row : kPushes) {
        if (row.name != packet.Name) continue;
        try {
            row.handler(_onlineManager, Payload{packet.Received.Root()});
        } catch (const std::exception& error) {
            engine::Log::Warning("push " + packet.Name + " dropped: " + error.what());
        }
        return true;
    }
    return false;
}

bool PushPacketProcessor::ExecutePacket() {
    if (NetManager::IsNull()) return false;
    std::optional<NET_PACKET> packet = NetManager::Instance().GetPacket();
    if (!packet) return false;
    Dispatch(*packet);
    return true;
}

bool PushPacketProcessor::ExecutePlainPacket() {
    if (NetManager::IsNull()) return false;
    std::optional<NET_PLAIN_PACKET> packet = NetManager::Instance().GetPlainPacket();
    if (!packet) return false;
    if (packet->Name == "command") _onlineManager.OnCommand(packet->Plaintext);
    return true;
}
