// EventManager: maps guarded by the connection lock; handler lists copied before the calls so a handler
// that adds another does not disturb the loop.
#include "net/client/EventManager.h"

// Keeps reply callbacks by request id, each used at most once, and push handlers by route, kept
// until Dispose. A callback entered with AddCallBack leaves through InvokeCallBack, RemoveCallBack
// or Dispose, whichever comes first. The shared lock is recursive, so a handler may call back into
// this class on its own thread while other threads wait.
EventManager::EventManager(std::shared_ptr<std::recursive_mutex> lock) : _lock(std::move(lock)) {}

void EventManager::AddCallBack(uint32_t id, ResponseCallback callback) {
    if (id == 0 || !callback) return;
    std::lock_guard guard(*_lock);
    // A second callback under the same id replaces the first, which is then never called.
    _callBackMap[id] = std::move(callback);
}

void EventManager::InvokeCallBack(uint32_t id, NetReply&& data) {
    std::lock_guard guard(*_lock);
    auto it = _callBackMap.find(id);
    if (it == _callBackMap.end()) return;
    ResponseCallback callback = std::move(it->second);
    // The entry goes before the call, so a callback may register the same id again without its own
    // function being replaced while it runs.
    _callBackMap.erase(it);
    callback(std::move(data), id);
}

bool EventManager::HasCallBack(uint32_t id) const {
    std::lock_guard guard(*_lock);
    return _callBackMap.count(id) != 0;
}

void EventManager::RemoveCallBack(uint32_t id) {
    std::lock_guard guard(*_lock);
    _callBackMap.erase(id);
}

size_t EventManager::CallBackCount() const {
    std::lock_guard guard(*_lock);
    return _callBackMap.size();
}

void EventManager::AddOnEvent(const std::string& route, JsonHandler handler) {
    if (!handler) return;
    std::lock_guard guard(*_lock);
    _jsonObjectEventMap[route].push_back(std::move(handler));
}

void EventManager::AddOnEvent(const std::string& route, BytesHandler handler) {
    if (!handler) return;
    std::lock_guard guard(*_lock);
    _bytesEventMap[route].push_back(std::move(handler));
}

void EventManager::InvokeOnEvent(const std::string& route, const NetReply& data) {
    std::lock_guard guard(*_lock);
    auto it = _jsonObjectEventMap.find(route);
    if (it == _jsonObjectEventMap.end()) return;
    // A handler added during this push first runs on the next one.
    const auto handlers = it->second;
    for (const auto& handler : handlers) handler(data);
}

void EventManager::InvokeOnEvent(const std::string& route, std::span<const uint8_t> bytes) {
    std::lock_guard guard(*_lock);
    auto it = _bytesEventMap.find(route);
    if (it == _bytesEventMap.end()) return;
    const auto handlers = it->second;
    for (const auto& handler : handlers) handler(route, bytes);
}

std::map<uint32_t, EventManager::ResponseCallback> EventManager::Dispose() {
    std::lock_guard guard(*_lock);
    std::map<uint32_t, ResponseCallback> pending;
    // The swap empties the map and hands the callbacks over uncalled.
    pending.swap(_callBackMap);
    _jsonObjectEventMap.clear();
    _bytesEventMap.clear();
    return pending;
}
