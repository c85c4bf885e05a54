// GameEventManager: the game event bus: one reusable object per event type and the observers of each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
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
        return Find(TypeKey<E>()) != nullptr;
    }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    static constexpr uint32_t kInitialBits = 8;
    static constexpr size_t kInitialSlots = size_t{1} << kInitialBits;

    template <class E>
    static const void* TypeKey() {
        static const char key = 0;
        return &key;
    }
    template <class E>
    E* FindGameEvent() const {
        return static_cast<E*>(Find(TypeKey<E>()));
    }
    /// The event object under a type key, or nullptr.
    IGenericObservable* Find(const void* key) const {
        for (size_t i = Home(key);; i = (i + 1) & (_slots.size() - 1)) {
            if (_slots[i].key == key) return _slots[i].event;
            if (!_slots[i].key) return nullptr;
        }
    }
    size_t Home(const void* key) const {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >> _shift);
    }
    /// One slot of the type-key table.
    struct Slot {
        const void* key = nullptr;
        IGenericObservable* event = nullptr;
    };
    /// Takes ownership of a new event object and lists its key, doubling the table past half full.
    void Insert(const void* key, std::unique_ptr<IGenericObservable> event);
    void Place(Slot slot);
    void SweepGraveyard();

    /// Every raise looks its type key up, many times a tick (each overlap the physics reports raises one), so the
    /// keys sit in a small open-addressing table, never more than half full: a lookup is one multiply and one or
    /// two reads of adjacent slots.
    std::vector<Slot> _slots = std::vector<Slot>(kInitialSlots);
    /// 64 minus the table's bit count: the top bits of the multiplied key pick the slot.
    uint32_t _shift = 64 - kInitialBits;
    /// The event objects, in the order they were made.
    std::vector<std::unique_ptr<IGenericObservable>> _events;
    /// Event objects forgotten while one of their notifications still runs.
    std::vector<std::unique_ptr<IGenericObservable>> _graveyard;
};

template <class E>
E& GameEventManager::GetGameEvent() {
    static_assert(std::is_base_of_v<GameEvent<E>, E>, "event classes derive from GameEvent<themselves>");
    if (E* found = FindGameEvent<E>()) return *found;
    if (!_graveyard.empty()) SweepGraveyard();
    // Held as the interface at once: naming a smart pointer of every event class made a unit naming hundreds of
    // them compile many times slower.
    E* event = new E();
    Insert(TypeKey<E>(), std::unique_ptr<IGenericObservable>(event));
    return *event;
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
