// PushPacketProcessor: one row per push name: the payload keys read, in order, and the handler called.
#include "online/PushPacketProcessor.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "net/NetManager.h"
#include "net/NetPacket.h"
#include "records/json/NetValueRead.h"
#include "records/NetDataJson.h"
#include "records/NetInfoRecords.h"
#include "records/NetObjectDelta.h"
#include "records/NetSocialData.h"
#include "online/OnlineManager.h"

namespace {

/// Payload reading: integers by their text form (absent: 0), texts (absent: ""), records (absent: none). The
/// first value that cannot be read is kept as the push's error, and a row calls its handler only without one.
class Payload {
public:
    // Reads nothing yet. Each row pulls the keys it needs, and a key that no row asks for cannot
    // make the push fail.
    explicit Payload(NetValue push) : _push(push) {}

    int32_t I32(std::string_view key) { return Read(NetReadInt32(_push, key)); }
    int64_t I64(std::string_view key) { return Read(NetReadInt64(_push, key)); }
    std::string Text(std::string_view key) { return Read(NetReadText(_push, key)); }
    template <class R>
    std::optional<R> Record(std::string_view key) {
        const NetValue value = _push[key];
        // An absent key and an explicit null mean the same: no record and no error. The handler is
        // then still called and gets a null pointer.
        if (!value.Exists() || value.IsNull()) return std::nullopt;
        R record{};
        if (DecodeNetRecord(value, record)) return record;
        // A value that is present but does not decode is an error, unlike an absent one, and keeps
        // the handler from being called.
        Fail(std::string(key) + " holds no record");
        return std::nullopt;
    }
    template <class R>
    std::vector<R> List(std::string_view key) const {
        std::vector<R> list;
        // Lists are read without touching _status, so the handler gets whatever list the decoder
        // leaves, which is empty if nothing was added.
        DecodeNetRecordList(_push, key, list);
        return list;
    }
    NetDataList Objects(std::string_view key) const {
        NetDataList list;
        DecodeObjectDeltaList(_push, key, list);
        return list;
    }

    /// Calls `handler` of `online` with `arguments` (read before this call) unless a value could not be read.
    template <class Handler, class... Arguments>
    void Call(OnlineManager& online, Handler handler, Arguments&&... arguments) {
        // The arguments are evaluated before this body runs, so errors from reading them are
        // already in _status. If "pid" cannot be read in playerLeave, OnPlayerLeave is not called
        // at all, rather than being called with 0.
        if (_status.Ok()) (online.*handler)(std::forward<Arguments>(arguments)...);
    }
    /// Ok, or why the payload cannot be read.
    const engine::Result<void>& Status() const { return _status; }

private:
    template <class T>
    T Read(engine::Result<T> read) {
        if (read) return std::move(*read);
        Fail(read.Error());
        return T{};
    }
    void Fail(std::string why) {
        // Later errors are ignored, so the log names the first failure met.
        if (_status.Ok()) _status = engine::Error{std::move(why)};
    }

    NetValue _push;
    engine::Result<void> _status;
};

template <class R>
const R* Ptr(const std::optional<R>& record) {
    // The pointer refers into the optional and is valid only as long as that lives. A temporary
    // passed inside a Call expression lasts until the handler has returned, so a handler must copy
    // what it wants to keep.
    return record ? &*record : nullptr;
}

using Handler = void (*)(OnlineManager& online, Payload& p);

struct Row {
    std::string_view name;
    Handler handler;
};

using O = OnlineManager;
// The lambdas capture nothing, so they convert to plain function pointers and the table can be
// constexpr. A key must match the server's spelling exactly, and the argument order must match the
// handler's parameters: two integers swapped here would still compile.
constexpr Row kPushes[] = {
    {"playerEnter", [](O& o, Payload& p) { p.Call(o, &O::OnPlayerEnter, Ptr(p.Record<NetGamePlayerInfo>("playerData"))); }},
    {"playerLeave", [](O& o, Payload& p) { p.Call(o, &O::OnPlayerLeave, p.I64("pid"), p.I64("leaderPid")); }},
    {"playerMove",
     [](O& o, Payload& p) {
         p.Call(o, &O::OnPlayerMove, p.I64("pid"), p.I32("oldPosition"), p.I32("newPosition"), p.I32("moveType"));
     }},
    {"playerUpdate", [](O& o, Payload& p) { p.Call(o, &O::OnPlayerUpdate, Ptr(p.Record<NetGamePlayerInfo>("playerData"))); }},
    {"playerReady", [](O& o, Payload& p) { p.Call(o, &O::OnPlayerReady, p.I64("pid"), p.I32("ready")); }},
    {"raidPrepare",
     [](O& o, Payload& p) {
         const auto list = p.List<NetGamePlayerInfo>("playerInfoList");
         p.Call(o, &O::OnRaidPrepare, list, p.I64("randomSeed"), p.I32("raidAttrIdx"));
     }},
    {"raidRoomState",
     [](O& o, Payload& p) {
         const auto list = p.List<NetGamePlayerInfo>("playerInfoList");
         p.Call(o, &O::OnRaidRoomState, list, p.I32("raidAttrIdx"), p.I64("leaderPid"), p.Text("title"), p.Text("password"));
     }},
    {"raidStart", [](O& o, Payload& p) { p.Call(o, &O::OnRaidStart); }},
    {"raidClearReward",
     [](O& o, Payload& p) {
         const NetDataList inserted = p.Objects("insertedObjects");
         const NetDataList updated = p.Objects("updatedObjects");
         const auto properties = p.List<NetIntStringPairInfo>("updatedPlayerProperties");
         p.Call(o, &O::OnRaidClearReward, inserted, updated, properties);
     }},
    {"roomBan", [](O& o, Payload& p) { p.Call(o, &O::OnRoomBan, p.I32("resultCode")); }},
    {"roomChat", [](O& o, Payload& p) { p.Call(o, &O::OnRoomChat, p.I64("pid"), p.Text("message")); }},
    {"passwordChange", [](O& o, Payload& p) { p.Call(o, &O::OnPasswordChange, p.Text("password")); }},
    {"chat", [](O& o, Payload& p) { p.Call(o, &O::OnChat, Ptr(p.Record<NetChatInfo>("chatInfo"))); }},
    {"notice", [](O& o, Payload& p) { p.Call(o, &O::OnNotice, p.Text("name"), p.Text("message")); }},
    {"friendRequested", [](O& o, Payload& p) { p.Call(o, &O::OnFriendRequested, p.Text("name"), p.I64("pid")); }},
    {"friendAccepted", [](O& o, Payload& p) { p.Call(o, &O::OnFriendAccepted, p.Text("name"), p.I64("pid")); }},
    {"friendRejected", [](O& o, Payload& p) { p.Call(o, &O::OnFriendRejected, p.Text("name"), p.I64("pid")); }},
    {"applyResultFromGuild",
     [](O& o, Payload& p) {
         // Both records are named locals because the pointers below refer into them. Either may be
         // null on its own.
         const auto guild = p.Record<NetGuildData>("guild");
         const auto overview = p.Record<NetPlayerOverviewData>("playerOverview");
         p.Call(o, &O::OnApplyResultFromGuild, Ptr(guild), Ptr(overview));
     }},
    {"banResultFromGuild", [](O& o, Payload& p) { p.Call(o, &O::OnBanResultFromGuild, Ptr(p.Record<NetGuildData>("guild"))); }},
    {"recordResult",
     [](O& o, Payload& p) {
         const NetDataList inserted = p.Objects("insertedObjects");
         p.Call(o, &O::OnRecordResult, p.I32("resultCode"), p.I64("thisSaveCount"), p.I64("serverSaveCount"), inserted);
     }},
    {"dataRefresh", [](O& o, Payload& p) { p.Call(o, &O::OnDataRefresh); }},
    {"platformBindFinish",
     [](O& o, Payload& p) { p.Call(o, &O::OnPlatformBindFinish, p.I32("resultCode"), p.I32("platformType")); }},
    {"sanctionInfo", [](O& o, Payload& p) { p.Call(o, &O::OnSanctionInfo, Ptr(p.Record<NetSanctionData>("sanctionInfo"))); }},
};

// Makes a dropped or added row a compile error until this number is changed with it.
static_assert(std::size(kPushes) == 23, "one row per push");

} // namespace

// Returns whether the name has a row, not whether the handler ran: a push dropped for an
// unreadable payload still gives true.
bool PushPacketProcessor::Dispatch(const NET_PACKET& packet) {
    for (const Row& row : kPushes) {
        // Names are compared in full and in table order, and the first match ends the search.
        if (row.name != packet.Name) continue;
        // Made anew for each push, so an error in one does not carry over to the next.
        Payload payload(packet.Received.Root());
        engine::Log::Guarded([&] { return "push " + packet.Name; }, [&] { row.handler(_onlineManager, payload); });
        // Checked after the row has run, because only the row's reads can set an error.
        if (!payload.Status()) engine::Log::Warning("push " + packet.Name + " dropped: " + payload.Status().Error());
        return true;
    }
    return false;
}

bool PushPacketProcessor::ExecutePacket() {
    if (NetManager::IsNull()) return false;
    // Takes one packet per call. True means one was taken, so a caller can repeat until false to
    // empty the queue.
    std::optional<NET_PACKET> packet = NetManager::Instance().GetPacket();
    if (!packet) return false;
    // The result is not used: a push with an unknown name is consumed too, and does not hold up
    // the ones behind it.
    Dispatch(*packet);
    return true;
}

bool PushPacketProcessor::ExecutePlainPacket() {
    if (NetManager::IsNull()) return false;
    std::optional<NET_PLAIN_PACKET> packet = NetManager::Instance().GetPlainPacket();
    if (!packet) return false;
    // Only "command" has an effect here. Other plain packets are taken from the queue and dropped,
    // and still count as handled.
    if (packet->Name == "command") _onlineManager.OnCommand(packet->Plaintext);
    return true;
}
