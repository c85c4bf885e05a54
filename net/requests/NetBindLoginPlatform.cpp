// NetBindLoginPlatform: the request fields and reply reading; the send arrives with the online facade's requests.
#include "net/requests/NetBindLoginPlatform.h"

#include <cstdint>
#include <optional>

#include "net/client/NetJson.h"

namespace {
NetBindLoginPlatform::StandInServer& StandIn() {
    static NetBindLoginPlatform::StandInServer server;
    return server;
}

int32_t IntField(const NetReply& data, const char* key) {
    const std::optional<int64_t> v = data[key].GetInt64();
    return v && *v >= INT32_MIN && *v <= INT32_MAX ? static_cast<int32_t>(*v) : 0;
}
} // namespace

void NetBindLoginPlatform::Reuse() {
    sentPlatformType = 0;
    platformToken.clear();
    platformUserId.clear();
    resultCode = 0;
    platformType = 0;
    _callback = nullptr;
}

void NetBindLoginPlatform::SetStandInServer(StandInServer server) { StandIn() = std::move(server); }

void NetBindLoginPlatform::Send(int32_t type, std::string token, std::string userId, Callback callback) {
    sentPlatformType = type;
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

void NetBindLoginPlatform::OnResponse(const NetReply& data) {
    resultCode = IntField(data, "resultCode");
    platformType = resultCode == 1 ? IntField(data, "platformType") : 0;
    if (Callback callback = std::move(_callback)) callback(this);
}
