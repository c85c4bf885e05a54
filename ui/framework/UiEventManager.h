// UiEventManager: the type-keyed bus of events that only concern screens (guild entry, chat channels).
#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/singleton/MonoSingleton.h"
#include "ui/framework/UiEvent.h"

/// One event object per event class, made on first use and reused. Main thread only.
class UiEventManager : public MonoSingleton<UiEventManager> {
public:
    /// The event object of T, made with its default constructor when missing.
    template <class T> T& GetUiEvent();
    /// Subscribes a callback (either form); an empty callback only makes the event.
    template <class T> void AddObserver(UiEventCallback<void(T&)> callback) { Subscribe<T>(std::move(callback)); }
    template <class T> void AddObserver(UiEventCallback<void()> callback) { Subscribe<T>(std::move(callback)); }
    /// Removes the first subscription holding an equal callback of that form; nothing when there is none.
    template <class T> void RemoveObserver(const UiEventCallback<void(T&)>& callback) { Unsubscribe<T>(callback); }
    template <class T> void RemoveObserver(const UiEventCallback<void()>& callback) { Unsubscribe<T>(callback); }
    /// Notify of T's event when it exists; makes nothing.
    template <class T> void SetUiEventNotify();
    /// Drops every event object and with them every subscription.
    void Clear();
    template <class T> bool HasEvent() const { return _events.contains(std::type_index(typeid(T))); }

private:
    template <class T, class Cb> void Subscribe(Cb callback);
    template <class T, class Cb> void Unsubscribe(const Cb& callback);
    template <class T> UiEventDelegator<T>* TakeDelegator();

    std::unordered_map<std::type_index, std::unique_ptr<UiEventBase>> _events;
    /// Events dropped by Clear, kept until the next Clear so that a notification running now stays valid.
    std::vector<std::unique_ptr<UiEventBase>> _retired;
    /// Every delegator ever made, by event type; the free ones are handed out again.
    std::unordered_map<std::type_index, std::vector<std::unique_ptr<void, void (*)(void*)>>> _pool;
    std::unordered_map<std::type_index, std::vector<void*>> _free;
};

template <class T>
T& UiEventManager::GetUiEvent() {
    auto& slot = _events[std::type_index(typeid(T))];
    if (!slot) slot = std::make_unique<T>();
    return static_cast<T&>(*slot);
}

template <class T>
UiEventDelegator<T>* UiEventManager::TakeDelegator() {
    auto& free = _free[std::type_index(typeid(T))];
    if (!free.empty()) {
        auto* d = static_cast<UiEventDelegator<T>*>(free.back());
        free.pop_back();
        return d;
    }
    auto* d = new UiEventDelegator<T>();
    _pool[std::type_index(typeid(T))].emplace_back(d, [](void* p) { delete static_cast<UiEventDelegator<T>*>(p); });
    return d;
}

template <class T, class Cb>
void UiEventManager::Subscribe(Cb callback) {
    T& event = GetUiEvent<T>();
    if (!callback) return;
    UiEventDelegator<T>* d = TakeDelegator<T>();
    d->Set(std::move(callback));
    event.Add(d);
}

template <class T, class Cb>
void UiEventManager::Unsubscribe(const Cb& callback) {
    auto it = _events.find(std::type_index(typeid(T)));
    if (it == _events.end() || !callback) return;
    T& event = static_cast<T&>(*it->second);
    UiEventDelegator<T>* d = event.Find(callback);
    if (!d) return;
    d->Reset();
    _free[std::type_index(typeid(T))].push_back(d);
    event.Remove(d);
}

template <class T>
void UiEventManager::SetUiEventNotify() {
    auto it = _events.find(std::type_index(typeid(T)));
    if (it != _events.end()) it->second->Notify();
}
