// NetSaveRecord: reply reading; the send itself arrives with the request family of the online facade.
#include "net/requests/NetSaveRecord.h"

#include "net/client/NetJson.h"

void NetSaveRecord::Send(std::vector<uint8_t> message, Callback callback) {
    _callback = std::move(callback);
    // PENDING: hand `message` to NetManager::Send(Name, bytes, reply) on the "data.recordHandler." route and
    // call OnResponse with the reply on the main thread; until then the request answers at once without sending.
    (void)message;
    OnResponse(NetJson::object());
}

void NetSaveRecord::OnResponse(const NetJson& data) {
    resultCode = 0;
    if (data.is_object()) {
        auto it = data.find("resultCode");
        if (it != data.end() && it->is_number_integer()) {
            const int64_t code = it->get<int64_t>();
            if (code >= INT32_MIN && code <= INT32_MAX) resultCode = static_cast<int32_t>(code);
        }
    }
    if (Callback callback = std::move(_callback)) callback(this);
}
