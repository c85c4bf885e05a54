// NetLoadLoginPlatformBind: the request fields and reply reading; the send arrives with the online facade's requests.
#include "net/requests/NetLoadLoginPlatformBind.h"

#include <limits>
#include <optional>

#include "net/client/NetJson.h"

namespace {
NetLoadLoginPlatformBind::StandInServer& StandIn() {
    static NetLoadLoginPlatformBind::StandInServer server;
    return server;
}

/// An integer field of `data`, or `fallback` when absent, not an integer or out of range.
template <class T>
T IntField(const NetReply& data, const char* key, T fallback) {
    const std::optional<int64_t> v = data[key].GetInt64();
    if (!v || *v < std::numeric_limits<T>::min() || *v > std::numeric_limits<T>::max()) return fallback;
    return static_cast<T>(*v);
}
} // namespace

void NetLoadLoginPlatformBind::Reuse() {
    platformType = 0;
    platformToken.clear();
    platformUserId.clear();
    resultCode = 0;
    bindUid = 0;
    guestPlatformId.clear();
    _callback = nullptr;
}

void NetLoadLoginPlatformBind::SetStandInServer(StandInServer server) { StandIn() = std::move(server); }

void NetLoadLoginPlatformBind::Send(int32_t type, std::string token, std::string userId, Callback callback) {
    platformType = type;
    platformToken = std::move(token);
    platformUserId = std::move(userId);
    _callback = std::move(callback);
    // PENDING: send {"platformType", "platformToken", "platformUserId"} through NetManager::Send(Name, msg, reply)
    // and call OnResponse with the reply on the main thread; until then the stand-in answers (an empty reply
    // without one).
    NetJson reply = NetJson::object();
    if (StandIn()) StandIn()(*this, reply);
    OnResponse(NetReply::FromJson(reply));
}

void NetLoadLoginPlatformBind::OnResponse(const NetReply& data) {
    resultCode = IntField<int32_t>(data, "resultCode", 0);
    bindUid = 0;
    guestPlatformId.clear();
    if (resultCode == 1) {
        bindUid = IntField<int64_t>(data, "bindUid", 0);
        guestPlatformId = data["guestPlatformId"].GetString().value_or("");
    }
    if (Callback callback = std::move(_callback)) callback(this);
}
