// UiEvent<T>: an event of the UI event bus with its ordered observer list (the callbacks observers wrap are
// UiEventCallback, core/util).
#pragma once

#include <memory>
#include <vector>

#include "core/util/UiEventCallback.h"

/// What an event calls, in list order.
template <class T>
class IUiEventObserver {
public:
    virtual ~IUiEventObserver() = default;
    virtual void OnValueChange(T& event) = 0;
};

/// A pooled observer wrapping exactly one callback, without arguments or taking the event.
template <class T>
class UiEventDelegator final : public IUiEventObserver<T> {
public:
    void OnValueChange(T& event) override {
        // Copies: the callback may unsubscribe itself, which empties this delegator while it runs.
        if (auto plain = _plain) plain();
        else if (auto typed = _typed) typed(event);
    }
    void Set(UiEventCallback<void()> cb) { _plain = std::move(cb); _typed = {}; }
    void Set(UiEventCallback<void(T&)> cb) { _typed = std::move(cb); _plain = {}; }
    void Reset() { _plain = {}; _typed = {}; }
    bool Holds(const UiEventCallback<void()>& cb) const { return _plain == cb; }
    bool Holds(const UiEventCallback<void(T&)>& cb) const { return _typed == cb; }

private:
    UiEventCallback<void()> _plain;
    UiEventCallback<void(T&)> _typed;
};

/// Type-erased base so the bus can hold events of every type.
class UiEventBase {
public:
    virtual ~UiEventBase() = default;
    virtual void Notify() = 0;
    virtual void Clear() = 0;
};

/// Base of every UI event class; T is the event class itself. The observer list is non-owning.
template <class T>
class UiEvent : public UiEventBase {
public:
    using Observer = IUiEventObserver<T>;

    /// false when null or already listed; else appended.
    bool Add(Observer* observer) {
        if (!observer || Contains(observer)) return false;
        _observers.push_back(observer);
        return true;
    }
    /// false when null or not listed; else removed.
    bool Remove(Observer* observer) {
        for (auto it = _observers.begin(); it != _observers.end(); ++it) {
            if (*it != observer) continue;
            _observers.erase(it);
            return true;
        }
        return false;
    }
    /// The first delegator, in list order, holding an equal callback of that form; other observers are skipped.
    UiEventDelegator<T>* Find(const UiEventCallback<void()>& cb) const { return FindHolding(cb); }
    UiEventDelegator<T>* Find(const UiEventCallback<void(T&)>& cb) const { return FindHolding(cb); }
    void Clear() override { _observers.clear(); }
    const std::vector<Observer*>& Observers() const { return _observers; }

protected:
    /// OnValueChange(this) on each observer by position, re-reading the length each step: observers added during
    /// the pass are called in it; removing the current or an earlier one skips the one after it.
    void NotifyObservers() {
        for (size_t i = 0; i < _observers.size(); ++i) _observers[i]->OnValueChange(static_cast<T&>(*this));
    }

private:
    bool Contains(const Observer* o) const {
        for (const Observer* x : _observers)
            if (x == o) return true;
        return false;
    }
    template <class Cb>
    UiEventDelegator<T>* FindHolding(const Cb& cb) const {
        for (Observer* o : _observers)
            if (auto* d = dynamic_cast<UiEventDelegator<T>*>(o); d && d->Holds(cb)) return d;
        return nullptr;
    }
    std::vector<Observer*> _observers;
};
