// EventManager: a connection's pending request callbacks and its JSON and binary push handlers.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "records/json/NetReply.h"

/// Every operation takes the connection lock (shared with the connection manager), so the receive thread
/// never sees a half-entered callback. Callbacks and handlers run under that lock, on the calling thread.
class EventManager {
public:
    /// The reply is handed over: a callback may keep its document.
    using ResponseCallback = std::function<void(NetReply&& data, uint32_t id)>;
    /// A push; a handler that keeps it copies the reply, which shares the document.
    using JsonHandler = std::function<void(const NetReply& data)>;
    using BytesHandler = std::function<void(const std::string& route, std::span<const uint8_t> bytes)>;

    explicit EventManager(std::shared_ptr<std::recursive_mutex> lock);

    /// Ignored for id 0 or an empty callback.
    void AddCallBack(uint32_t id, ResponseCallback callback);
    /// Calls and removes the callback of the id; nothing when none is registered.
    void InvokeCallBack(uint32_t id, NetReply&& data);
    bool HasCallBack(uint32_t id) const;
    /// Forgets the callback of a request that never left.
    void RemoveCallBack(uint32_t id);
    size_t CallBackCount() const;
    void AddOnEvent(const std::string& route, JsonHandler handler);
    void AddOnEvent(const std::string& route, BytesHandler handler);
    /// Calls every handler of the route in the order added.
    void InvokeOnEvent(const std::string& route, const NetReply& data);
    void InvokeOnEvent(const std::string& route, std::span<const uint8_t> bytes);
    /// Empties all maps and returns the callbacks that were still pending, so their owner can fail them.
    std::map<uint32_t, ResponseCallback> Dispose();

private:
    std::shared_ptr<std::recursive_mutex> _lock;
    std::map<uint32_t, ResponseCallback> _callBackMap;
    std::map<std::string, std::vector<JsonHandler>> _jsonObjectEventMap;
    std::map<std::string, std::vector<BytesHandler>> _bytesEventMap;
};
