// GameEventManager: the game event bus: one reusable object per event type and the observers of each.
#pragma once

#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/singleton/MonoSingleton.h"
#include "world/ecs/GameEvent.h"

/// One for the run (MonoSingleton). Raise an event with `GetGameEvent<E>()`, its setters, then `Notify()`;
/// raising allocates nothing. The world driver clears the bus when a world goes, which drops every event and
/// observer (screens that stay open register again). Main thread only.
class GameEventManager : public MonoSingleton<GameEventManager> {
public:
    /// The event object of E, made on first request.
    template <class E>
    E& GetGameEvent();
    /// Registers a parameterless callback under `key`; an empty callback adds nothing (the event is made).
    template <class E>
    void AddObserver(ObserverKey key, typename E::NotifyCallback callback);
    /// Registers a callback taking the event under `key`.
    template <class E>
    void AddObserver(ObserverKey key, typename E::TypedNotifyCallback callback);
    /// Registers member function `Method` of `owner`, `void (T::*)(E&)` or `void (T::*)()`.
    template <class E, auto Method, class T>
    void AddObserver(T* owner);
    /// Removes the first callback registered under `key` (a key added twice needs two removals).
    template <class E>
    void RemoveObserver(ObserverKey key);
    template <class E, auto Method, class T>
    void RemoveObserver(T* owner) {
        RemoveObserver<E>(ObserverKey::Of<Method>(owner));
    }
    /// Notifies the event object of E if it exists.
    template <class E>
    void SetGameEventNotify();
    /// Forgets every observer and every event object.
    void Clear();
    /// Whether an event object of E exists.
    template <class E>
    bool HasGameEvent() const {
        return _events.count(TypeKey<E>()) != 0;
    }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    template <class E>
    static const void* TypeKey() {
        static const char key = 0;
        return &key;
    }
    template <class E>
    E* FindGameEvent() const;
    void SweepGraveyard();

    std::unordered_map<const void*, std::unique_ptr<IGenericObservable>> _events;
    /// Event objects forgotten while one of their notifications still runs.
    std::vector<std::unique_ptr<IGenericObservable>> _graveyard;
};

template <class E>
E* GameEventManager::FindGameEvent() const {
    auto it = _events.find(TypeKey<E>());
    return it == _events.end() ? nullptr : static_cast<E*>(it->second.get());
}

template <class E>
E& GameEventManager::GetGameEvent() {
    static_assert(std::is_base_of_v<GameEvent<E>, E>, "event classes derive from GameEvent<themselves>");
    if (E* found = FindGameEvent<E>()) return *found;
    if (!_graveyard.empty()) SweepGraveyard();
    auto made = std::make_unique<E>();
    E& event = *made;
    _events.emplace(TypeKey<E>(), std::move(made));
    return event;
}

template <class E>
void GameEventManager::AddObserver(ObserverKey key, typename E::NotifyCallback callback) {
    E& event = GetGameEvent<E>();
    if (!callback) return;
    ObserverDelegator<E>* delegator = event.TakeDelegator(key);
    delegator->Plain = std::move(callback);
    event.Add(delegator);
}

template <class E>
void GameEventManager::AddObserver(ObserverKey key, typename E::TypedNotifyCallback callback) {
    E& event = GetGameEvent<E>();
    if (!callback) return;
    ObserverDelegator<E>* delegator = event.TakeDelegator(key);
    delegator->Typed = std::move(callback);
    event.Add(delegator);
}

template <class E, auto Method, class T>
void GameEventManager::AddObserver(T* owner) {
    const ObserverKey key = ObserverKey::Of<Method>(owner);
    if constexpr (std::is_invocable_v<decltype(Method), T*, E&>)
        AddObserver<E>(key, typename E::TypedNotifyCallback([owner](E& event) { (owner->*Method)(event); }));
    else
        AddObserver<E>(key, typename E::NotifyCallback([owner] { (owner->*Method)(); }));
}

template <class E>
void GameEventManager::RemoveObserver(ObserverKey key) {
    E* event = FindGameEvent<E>();
    if (!event) return;
    ObserverDelegator<E>* delegator = event->Find(key);
    if (!delegator) return;
    event->Remove(delegator);
    event->ReturnDelegator(delegator);
}

template <class E>
void GameEventManager::SetGameEventNotify() {
    if (E* event = FindGameEvent<E>()) event->Notify();
}
