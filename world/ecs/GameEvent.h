// GameEvent<T>: one reusable game event object with its ordered observers; ObserverDelegator<T> wraps a callback.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "world/ecs/InplaceFunction.h"

/// Who observes, for removal: the observing object and which of its callbacks it is.
struct ObserverKey {
    const void* Owner = nullptr;
    uintptr_t Callback = 0;
    bool operator==(const ObserverKey&) const = default;

    /// The key of member function `Method` of `owner`.
    template <auto Method, class T>
    static ObserverKey Of(const T* owner) {
        return {owner, reinterpret_cast<uintptr_t>(&MethodTag<Method>::Tag)};
    }
    /// The key of callback number `id` of `owner` (the numbers are the owner's own).
    static ObserverKey Of(const void* owner, uint32_t id) { return {owner, id}; }

private:
    template <auto Method>
    struct MethodTag {
        static constexpr char Tag = 0;
    };
};

/// Anything that hears events of type T.
template <class T>
class IObserver {
public:
    virtual ~IObserver() = default;
    virtual void OnValueChange(T& event) = 0;
};

/// A registered event of any type, as the bus keeps it.
class IGenericObservable {
public:
    virtual ~IGenericObservable() = default;
    /// Forgets every observer.
    virtual void Clear() = 0;
    /// Notifications of this object under way (nested raises count each).
    virtual int32_t NotifyDepth() const = 0;
};

/// A pooled wrapper of one callback: parameterless, or taking the event. Owned by its event object.
template <class T>
class ObserverDelegator final : public IObserver<T> {
public:
    using NotifyCallback = InplaceFunction<void(), 32>;
    using TypedNotifyCallback = InplaceFunction<void(T&), 32>;

    ObserverKey Key;
    NotifyCallback Plain;
    TypedNotifyCallback Typed;

    void OnValueChange(T& event) override {
        if (Plain) Plain();
        if (Typed) Typed(event);
    }
};

/// Base of every event class `E : GameEvent<E>`. Observers run synchronously inside Notify, in the order they
/// were added; one added during a notification is called in it, and removing one moves the later ones a
/// place forward. Raising the event again from an observer refills the same object, so observers after the
/// inner raise see its values. Main thread only.
template <class T>
class GameEvent : public IGenericObservable {
public:
    using NotifyCallback = typename ObserverDelegator<T>::NotifyCallback;
    using TypedNotifyCallback = typename ObserverDelegator<T>::TypedNotifyCallback;

    GameEvent() = default;
    ~GameEvent() override {
        for (ObserverDelegator<T>* delegator : _made) delete delegator;
    }
    GameEvent(const GameEvent&) = delete;
    GameEvent& operator=(const GameEvent&) = delete;

    /// False for null or an observer already listed; otherwise appends it.
    bool Add(IObserver<T>* observer) {
        if (!observer || std::find(_observers.begin(), _observers.end(), observer) != _observers.end()) return false;
        _observers.push_back(observer);
        return true;
    }
    /// False for null or an observer not listed; otherwise removes it.
    bool Remove(IObserver<T>* observer) {
        auto it = std::find(_observers.begin(), _observers.end(), observer);
        if (!observer || it == _observers.end()) return false;
        _observers.erase(it);
        return true;
    }
    /// The first wrapped callback with that key, or nullptr.
    ObserverDelegator<T>* Find(ObserverKey key) const {
        for (IObserver<T>* observer : _observers)
            if (auto* delegator = dynamic_cast<ObserverDelegator<T>*>(observer); delegator && delegator->Key == key)
                return delegator;
        return nullptr;
    }
    /// Calls every observer, reading the list's length afresh at each step.
    virtual void Notify() {
        DepthGuard guard(*this);
        for (size_t i = 0; i < _observers.size(); ++i) _observers[i]->OnValueChange(static_cast<T&>(*this));
    }
    void Clear() override { _observers.clear(); }
    int32_t NotifyDepth() const override { return _depth; }
    size_t ObserverCount() const { return _observers.size(); }

    /// A wrapper from this event's own pool, holding `key` (used by the bus).
    ObserverDelegator<T>* TakeDelegator(ObserverKey key) {
        ObserverDelegator<T>* delegator;
        if (_free.empty()) {
            _made.reserve(_made.size() + 1);
            delegator = _made.emplace_back(new ObserverDelegator<T>());
            _free.reserve(_made.size());
            _retired.reserve(_made.size());
        } else {
            delegator = _free.back();
            _free.pop_back();
        }
        delegator->Key = key;
        return delegator;
    }
    /// Gives a wrapper back; one removed while a notification runs is reused only after it ended, since
    /// its callback may be the one running.
    void ReturnDelegator(ObserverDelegator<T>* delegator) {
        delegator->Plain.Reset();
        delegator->Typed.Reset();
        delegator->Key = {};
        (_depth > 0 ? _retired : _free).push_back(delegator);
    }

private:
    struct DepthGuard {
        explicit DepthGuard(GameEvent& e) : event(e) { ++event._depth; }
        ~DepthGuard() {
            if (--event._depth == 0 && !event._retired.empty()) {
                event._free.insert(event._free.end(), event._retired.begin(), event._retired.end());
                event._retired.clear();
            }
        }
        GameEvent& event;
    };

    std::vector<IObserver<T>*> _observers;
    /// Owned, destroyed with the event. Raw pointers: a std::unique_ptr named for every event class made a unit
    /// naming hundreds of them compile many times slower.
    std::vector<ObserverDelegator<T>*> _made;
    std::vector<ObserverDelegator<T>*> _free;
    std::vector<ObserverDelegator<T>*> _retired;
    int32_t _depth = 0;
};

/// Declares an event class with its payload fields and chained setters:
///   #define UI_REMAIN_TIME_EVENT_FIELDS(X) X(int32_t, RemainSecond)
///   GAME_EVENT_CLASS(UiRemainTimeEvent, UI_REMAIN_TIME_EVENT_FIELDS)
/// gives `int32_t RemainSecond` and `UiRemainTimeEvent& SetRemainSecond(const int32_t&)`.
#define GAME_EVENT_FIELD(Type, Name) \
    Type Name{};                     \
    Self& Set##Name(Type const& value) {   \
        Name = value;                \
        return *this;                \
    }
#define GAME_EVENT_CLASS(EventName, FIELDS)              \
    class EventName : public GameEvent<EventName> {      \
    public:                                              \
        using Self = EventName;                          \
        FIELDS(GAME_EVENT_FIELD)                         \
    };
