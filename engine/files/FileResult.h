// The outcome of a file reader or writer: a value, or an error message fit to show a developer.
#pragma once

#include <string>
#include <utility>
#include <variant>

#include "engine/base/Log.h"

namespace engine {

/// Why a file operation failed, in words that name the file or entry at fault.
struct FileError {
    std::string message;
};

/// A value or a FileError; readers of outside files return these instead of throwing.
template <class T>
class FileResult {
public:
    FileResult(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    FileResult(FileError error) : state_(std::in_place_index<1>, std::move(error)) {}

    /// True when a value is held.
    bool Ok() const { return state_.index() == 0; }
    explicit operator bool() const { return Ok(); }

    /// The value; only after Ok() said true.
    T& Value() {
        ENGINE_ASSERT(Ok(), "FileResult::Value on an error");
        return std::get<0>(state_);
    }
    const T& Value() const {
        ENGINE_ASSERT(Ok(), "FileResult::Value on an error");
        return std::get<0>(state_);
    }
    /// The error message; empty when a value is held.
    const std::string& Error() const {
        static const std::string none;
        return Ok() ? none : std::get<1>(state_).message;
    }

private:
    std::variant<T, FileError> state_;
};

/// Success or a FileError, for operations that produce nothing.
template <>
class FileResult<void> {
public:
    FileResult() = default;
    FileResult(FileError error) : error_(std::move(error.message)), failed_(true) {}

    bool Ok() const { return !failed_; }
    explicit operator bool() const { return Ok(); }
    const std::string& Error() const { return error_; }

private:
    std::string error_;
    bool failed_ = false;
};

} // namespace engine
