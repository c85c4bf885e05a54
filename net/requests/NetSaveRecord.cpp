// NetSaveRecord: reply reading; the send itself arrives with the request family of the online facade.
#include "net/requests/NetSaveRecord.h"

#include <cstdint>
#include <optional>

void NetSaveRecord::Send(std::vector<uint8_t> message, Callback callback) {
    _callback = std::move(callback);
    // PENDING: hand `message` to NetManager::Send(Name, bytes, reply) on the "data.recordHandler." route and
    // call OnResponse with the reply on the main thread; until then the request answers at once without sending.
    (void)message;
    OnResponse(NetReply());
}

void NetSaveRecord::OnResponse(const NetReply& data) {
    const std::optional<int64_t> code = data["resultCode"].GetInt64();
    resultCode = code && *code >= INT32_MIN && *code <= INT32_MAX ? static_cast<int32_t>(*code) : 0;
    if (Callback callback = std::move(_callback)) callback(this);
}
