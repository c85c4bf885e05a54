// InplaceFunction: a move-only callable stored inside the object itself, so keeping one never touches the heap.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

/// Holds any callable of signature R(Args...) whose size fits `Capacity` bytes; a larger one fails to compile
/// (capture less, or capture a pointer to the state). Empty when default-constructed.
template <class Signature, size_t Capacity = 48>
class InplaceFunction;

template <class R, class... Args, size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
public:
    InplaceFunction() = default;
    InplaceFunction(std::nullptr_t) {}

    // Excluding InplaceFunction itself leaves moves to the move constructor. The invocable test
    // lets overloads that differ only in signature, such as the two AddObserver callbacks, be
    // chosen by what the lambda accepts.
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InplaceFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    InplaceFunction(F&& f) {
        static_assert(sizeof(D) <= Capacity, "the callable captures too much for InplaceFunction");
        static_assert(alignof(D) <= alignof(std::max_align_t), "over-aligned callable");
        // Moving happens inside noexcept functions, where a throw would end the program.
        static_assert(std::is_nothrow_move_constructible_v<D>, "the callable must move without throwing");
        ::new (static_cast<void*>(_storage)) D(std::forward<F>(f));
        _ops = &OpsFor<D>::kOps;
    }

    InplaceFunction(InplaceFunction&& other) noexcept { MoveFrom(other); }
    InplaceFunction& operator=(InplaceFunction&& other) noexcept {
        // Without this test a self-move would destroy the callable and then find nothing to take.
        if (this != &other) {
            // Comes first because MoveFrom builds straight over the storage, and leaves _ops alone
            // when the source is empty.
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    InplaceFunction(const InplaceFunction&) = delete;
    InplaceFunction& operator=(const InplaceFunction&) = delete;
    ~InplaceFunction() { Reset(); }

    explicit operator bool() const { return _ops != nullptr; }
    // Precondition: not empty. Nothing is checked here, so callers test the bool first, as
    // ObserverDelegator does.
    R operator()(Args... args) { return _ops->invoke(_storage, std::forward<Args>(args)...); }
    void Reset() {
        if (_ops) _ops->destroy(_storage);
        _ops = nullptr;
    }

private:
    // One constant table per callable type replaces virtual calls; its address in _ops also marks
    // the object as full.
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*move)(void* from, void* to);
        void (*destroy)(void*);
    };
    template <class D>
    struct OpsFor {
        static R Invoke(void* p, Args&&... args) { return (*static_cast<D*>(p))(std::forward<Args>(args)...); }
        // Also ends the source's lifetime, so the source must not be destroyed again.
        static void Move(void* from, void* to) {
            ::new (to) D(std::move(*static_cast<D*>(from)));
            static_cast<D*>(from)->~D();
        }
        static void Destroy(void* p) { static_cast<D*>(p)->~D(); }
        static constexpr Ops kOps{&Invoke, &Move, &Destroy};
    };
    void MoveFrom(InplaceFunction& other) noexcept {
        if (other._ops) {
            other._ops->move(other._storage, _storage);
            // Nulling the source's _ops keeps its destructor from destroying the moved-out
            // callable a second time.
            _ops = std::exchange(other._ops, nullptr);
        }
    }

    // Raw bytes that hold a live object only while _ops is set.
    alignas(std::max_align_t) unsigned char _storage[Capacity];
    const Ops* _ops = nullptr;
};
