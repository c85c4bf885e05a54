// The engine log: levels, a console sink, and hooks that see main-thread messages.
#pragma once

#include <exception>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

namespace Log {

/// A hook receives each main-thread message: text, where it came from (the "stack trace"), and its type.
using Handler = std::function<void(std::string_view condition, std::string_view stackTrace, LogType type)>;

void Info(std::string_view message, std::source_location where = std::source_location::current());
void Warning(std::string_view message, std::source_location where = std::source_location::current());
void Error(std::string_view message, std::source_location where = std::source_location::current());
/// An exception caught at a callback boundary; `context` names the boundary (e.g. "OnUpdate of Player").
void Exception(const std::exception& error, std::string_view context);
void Exception(std::string_view what, std::string_view context);
/// Writes one message of any type, with an explicit stack-trace text.
void Write(LogType type, std::string_view message, std::string_view stackTrace);

/// Adds a hook; returns its id for RemoveHandler. Hooks only see messages written on the main thread.
int AddHandler(Handler handler);
void RemoveHandler(int id);

/// Declares the calling thread the main thread (the first thread that logs is taken otherwise).
void SetMainThread();
bool IsMainThread();

/// Console output: messages below `minimum` are not printed (hooks still see them). Default: Log.
void SetConsoleLevel(LogType minimum);
void SetConsoleEnabled(bool enabled);

} // namespace Log

/// Our own invariants only; never for outside input.
[[noreturn]] void AssertFailed(const char* expression, std::string_view message, std::source_location where);

} // namespace engine

#define ENGINE_ASSERT(cond, msg)                                                        \
    do {                                                                                \
        if (!(cond)) ::engine::AssertFailed(#cond, (msg), std::source_location::current()); \
    } while (0)
