// EventManager: maps guarded by the connection lock; handler lists copied before the calls so a handler
// that adds another does not disturb the loop.
#include "net/client/EventManager.h"

#include "net/client/NetJson.h"

EventManager::EventManager(std::shared_ptr<std::recursive_mutex> lock) : lock_(std::move(lock)) {}

void EventManager::AddCallBack(uint32_t id, ResponseCallback callback) {
    if (id == 0 || !callback) return;
    std::lock_guard guard(*lock_);
    callBackMap_[id] = std::move(callback);
}

void EventManager::InvokeCallBack(uint32_t id, NetJson&& data) {
    std::lock_guard guard(*lock_);
    auto it = callBackMap_.find(id);
    if (it == callBackMap_.end()) return;
    ResponseCallback callback = std::move(it->second);
    callBackMap_.erase(it);
    callback(std::move(data), id);
}

bool EventManager::HasCallBack(uint32_t id) const {
    std::lock_guard guard(*lock_);
    return callBackMap_.count(id) != 0;
}

void EventManager::RemoveCallBack(uint32_t id) {
    std::lock_guard guard(*lock_);
    callBackMap_.erase(id);
}

size_t EventManager::CallBackCount() const {
    std::lock_guard guard(*lock_);
    return callBackMap_.size();
}

void EventManager::AddOnEvent(const std::string& route, JsonHandler handler) {
    if (!handler) return;
    std::lock_guard guard(*lock_);
    jsonObjectEventMap_[route].push_back(std::move(handler));
}

void EventManager::AddOnEvent(const std::string& route, BytesHandler handler) {
    if (!handler) return;
    std::lock_guard guard(*lock_);
    bytesEventMap_[route].push_back(std::move(handler));
}

void EventManager::InvokeOnEvent(const std::string& route, const NetJson& data) {
    std::lock_guard guard(*lock_);
    auto it = jsonObjectEventMap_.find(route);
    if (it == jsonObjectEventMap_.end()) return;
    const auto handlers = it->second;
    for (const auto& handler : handlers) handler(data);
}

void EventManager::InvokeOnEvent(const std::string& route, std::span<const uint8_t> bytes) {
    std::lock_guard guard(*lock_);
    auto it = bytesEventMap_.find(route);
    if (it == bytesEventMap_.end()) return;
    const auto handlers = it->second;
    for (const auto& handler : handlers) handler(route, bytes);
}

std::map<uint32_t, EventManager::ResponseCallback> EventManager::Dispose() {
    std::lock_guard guard(*lock_);
    std::map<uint32_t, ResponseCallback> pending;
    pending.swap(callBackMap_);
    jsonObjectEventMap_.clear();
    bytesEventMap_.clear();
    return pending;
}
