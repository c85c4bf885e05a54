// NetLoadLoginPlatformBind: the request fields, the send through the server client, and the reply reading.
#include "net/requests/NetLoadLoginPlatformBind.h"

#include <limits>
#include <optional>

#include "net/NetManager.h"
#include "records/json/NetJson.h"

namespace {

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

void NetLoadLoginPlatformBind::Send(int32_t type, std::string token, std::string userId, Callback callback) {
    platformType = type;
    platformToken = std::move(token);
    platformUserId = std::move(userId);
    _callback = std::move(callback);
    NetJson body = NetJson::object();
    body["platformType"] = type;
    body["platformToken"] = platformToken;
    body["platformUserId"] = platformUserId;
    if (NetManager::IsNull()) {
        NetJson refused = NetJson::object();
        refused["resultCode"] = NetManager::ERR_NOT_ONLINE;
        refused["netError"] = "no server client";
        OnResponse(NetReply::FromJson(refused));
        return;
    }
    // The reply (or the server client's refusal) comes back on the main thread at a fixed step.
    NetManager::Instance().Send(Name, body, [this](const NetReply& data) { OnResponse(data); });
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
