// UiEventCallback<Sig>: a callback with an identity, so the same handler subscribed again replaces itself.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <utility>

/// A callback with an identity: made from an object and a member function, two callbacks of the same object and
/// method are equal, so a newly made callback of a handler removes the earlier subscription of that handler.
/// Sig is void() or void(T&).
template <class Sig>
class UiEventCallback {
public:
    UiEventCallback() = default;
    /// Bound to `object`'s `method`.
    template <class C, class M>
    static UiEventCallback Of(C* object, M method) {
        UiEventCallback cb;
        cb._object = object;
        static_assert(sizeof(M) <= sizeof(cb._method));
        std::memcpy(cb._method.data(), &method, sizeof(M));
        cb._fn = [object, method](auto&&... args) { (object->*method)(std::forward<decltype(args)>(args)...); };
        return cb;
    }
    /// A free function or lambda; equal only to itself (the same `token`, when one is given).
    static UiEventCallback From(std::function<Sig> fn, const void* token = nullptr) {
        UiEventCallback cb;
        cb._fn = std::move(fn);
        cb._object = token;
        cb._lambda = true;
        return cb;
    }
    explicit operator bool() const { return static_cast<bool>(_fn); }
    bool operator==(const UiEventCallback& o) const {
        return _fn && o._fn && _object != nullptr && _object == o._object && _lambda == o._lambda && _method == o._method;
    }
    template <class... A> void operator()(A&&... args) const { _fn(std::forward<A>(args)...); }

private:
    std::function<Sig> _fn;
    const void* _object = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> _method{};
    bool _lambda = false;
};
