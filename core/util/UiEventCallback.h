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
        cb.object_ = object;
        static_assert(sizeof(M) <= sizeof(cb.method_));
        std::memcpy(cb.method_.data(), &method, sizeof(M));
        cb.fn_ = [object, method](auto&&... args) { (object->*method)(std::forward<decltype(args)>(args)...); };
        return cb;
    }
    /// A free function or lambda; equal only to itself (the same `token`, when one is given).
    static UiEventCallback From(std::function<Sig> fn, const void* token = nullptr) {
        UiEventCallback cb;
        cb.fn_ = std::move(fn);
        cb.object_ = token;
        cb.lambda_ = true;
        return cb;
    }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    bool operator==(const UiEventCallback& o) const {
        return fn_ && o.fn_ && object_ != nullptr && object_ == o.object_ && lambda_ == o.lambda_ && method_ == o.method_;
    }
    template <class... A> void operator()(A&&... args) const { fn_(std::forward<A>(args)...); }

private:
    std::function<Sig> fn_;
    const void* object_ = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method_{};
    bool lambda_ = false;
};
