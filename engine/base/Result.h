// The outcome of decoding outside input: a value, or an error message fit to show a developer.
#pragma once

#include <string>
#include <utility>
#include <variant>

#include "engine/base/Log.h"

namespace engine {

/// Why an operation failed, in words that name the file, entry or field at fault.
struct Error {
    std::string message;
};

/// A value or an Error. Every decoder of outside input returns one of these instead of throwing.
template <class T>
class Result {
public:
    Result(T value) : _state(std::in_place_index<0>, std::move(value)) {}
    Result(engine::Error error) : _state(std::in_place_index<1>, std::move(error)) {}

    /// True when a value is held.
    bool Ok() const { return _state.index() == 0; }
    explicit operator bool() const { return Ok(); }

    /// The value; only after Ok() said true.
    T& Value() {
        ENGINE_ASSERT(Ok(), "Result::Value on an error");
        return std::get<0>(_state);
    }
    const T& Value() const {
        ENGINE_ASSERT(Ok(), "Result::Value on an error");
        return std::get<0>(_state);
    }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }
    T& operator*() { return Value(); }
    const T& operator*() const { return Value(); }

    /// The error message; empty when a value is held.
    const std::string& Error() const {
        static const std::string none;
        return Ok() ? none : std::get<1>(_state).message;
    }

private:
    std::variant<T, engine::Error> _state;
};

/// Success or an Error, for operations that produce nothing.
template <>
class Result<void> {
public:
    Result() = default;
    Result(engine::Error error) : _error(std::move(error.message)), _failed(true) {}

    bool Ok() const { return !_failed; }
    explicit operator bool() const { return Ok(); }
    const std::string& Error() const { return _error; }

private:
    std::string _error;
    bool _failed = false;
};

} // namespace engine

#define ENGINE_TRY_JOIN2(a, b) a##b
#define ENGINE_TRY_JOIN(a, b) ENGINE_TRY_JOIN2(a, b)

/// Inside a function that returns an engine::Result: evaluates `expression` (a Result) and returns its error
/// from the enclosing function when it holds one.
#define ENGINE_TRY(expression)                                                       \
    do {                                                                             \
        if (auto&& engineTryResult = (expression); !engineTryResult.Ok())            \
            return ::engine::Error{engineTryResult.Error()};                         \
    } while (0)

/// `ENGINE_TRY_ASSIGN(int32_t code, ReadCode(reply));` declares (or assigns) `code` with the value of the Result
/// `expression`, or returns its error from the enclosing function (which returns an engine::Result).
#define ENGINE_TRY_ASSIGN(target, expression)                                                  \
    auto ENGINE_TRY_JOIN(engineTryResult_, __LINE__) = (expression);                           \
    if (!ENGINE_TRY_JOIN(engineTryResult_, __LINE__).Ok())                                     \
        return ::engine::Error{ENGINE_TRY_JOIN(engineTryResult_, __LINE__).Error()};           \
    target = std::move(ENGINE_TRY_JOIN(engineTryResult_, __LINE__).Value())
